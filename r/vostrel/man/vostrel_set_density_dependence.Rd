\name{vostrel_set_density_dependence}
\alias{vostrel_set_density_dependence}
\title{Density dependence written in R}
\description{
Computes a population's density dependence with an R function instead of the model's own type
or user library. The function is called where a user library's \code{ComputeDensityDependence}
would be: once per population before the first replication (\code{replication} 0, the
consistency check), then at every time step of every replication.
}
\usage{
vostrel_set_density_dependence(model, population, fun)
}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
  \item{population}{the population's number.}
  \item{fun}{a function of one argument, or \code{NULL} to give the population its own density
    dependence back. Its argument is a list with the arguments a user library gets:
    \code{replication}, \code{replications}, \code{time_step}, \code{duration},
    \code{population}, \code{stages}, \code{sex_structure}, \code{female_stages},
    \code{mating_system}, \code{average_mates}, \code{stage_weights}, \code{stage_excluded},
    \code{stage_basis_for_dd}, \code{stage_breeding}, \code{dd_acting}, \code{dd_basis},
    \code{rmax}, \code{carrying_capacity}, \code{total_abundance}, \code{stage_abundances},
    \code{constraints}, \code{user_parameters}, and \code{matrix}, the population's stage matrix
    for the time step (\code{matrix[i, j]} the rate from stage j to stage i). It returns the
    density-dependent matrix (the same size), or \code{NULL} to leave the matrix as it was.}
}
\details{
The run then uses one worker, on R's thread. An error of the function ends the run and is
signalled by \code{\link{vostrel_run}}; a matrix holding \code{NaN} or an infinity is a
\code{vostrel_value_error} naming the population and the element, and the function cannot
change or run the model it belongs to (\code{vostrel_run_error}). Copies keep the function; \code{\link{vostrel_save}}
does not (the model file cannot hold it), and the studies refuse such a model. A call costs
about 2.5 microseconds beside the function's own time; the theta-Ricker rule written in R runs
about 30 times slower than the same rule in a user library (see the user guide).
}
\value{
The model, invisibly.
}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_set(model, "replications", value = 50)
# A ceiling at the carrying capacity: the vital rates scaled down when N is above K.
vostrel_set_density_dependence(model, 1, function(call) {
  if (call$total_abundance > call$carrying_capacity)
    call$matrix * call$carrying_capacity / call$total_abundance
  else
    NULL
})
results <- suppressWarnings(vostrel_run(model, seed = 1), classes = "vostrel_run_warning")
tail(results$trajectory$mean, 1)
}
