\name{vostrel_get}
\alias{vostrel_get}
\alias{vostrel_set}
\alias{vostrel_parameters}
\alias{vostrel_matrix}
\title{Read and change model parameters}
\description{
Reads or changes one of the parameters a scenario or sensitivity study varies,
by name and 1-based indices. A change is checked as model preparation checks it:
a value it refuses signals a \code{vostrel_value_error} with the program's message
and the model keeps its old value; an index that does not exist signals a
\code{vostrel_index_error}.
}
\usage{
vostrel_get(model, name, ...)
vostrel_set(model, name, ..., value)
vostrel_parameters()
vostrel_matrix(model, which = c("stage", "sd", "dispersal", "correlation"), matrix = 1)
}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
  \item{name}{the parameter: \code{"replications"}, \code{"duration"};
    per population \code{"population_name"} (read only), \code{"initial_abundance"},
    \code{"carrying_capacity"}, \code{"relative_fecundity"}, \code{"relative_survival"}
    (a number, or the name of a data file); per management action
    \code{"management_kind"} (read only) and \code{"management_amount"} (individuals or a
    proportion, as the action is defined); \code{"stage_matrix"} and \code{"sd_matrix"}
    (matrix, row, column); \code{"dispersal"} (from, to); \code{"correlation"} (two
    populations).}
  \item{...}{the indices the parameter takes.}
  \item{value}{the new value: a number, or a character string for a data file.}
  \item{which}{the matrix to return whole.}
  \item{matrix}{the number of the stage or standard-deviation matrix.}
}
\value{
\code{vostrel_get}: the value. \code{vostrel_set}: the model, invisibly.
\code{vostrel_parameters}: a data frame of the parameters, their indices and whether
they are read only. \code{vostrel_matrix}: a numeric matrix.
}
\examples{
\dontrun{
model <- vostrel_load("examples/metapopulation_dispersal.mp")
vostrel_get(model, "carrying_capacity", 2)
vostrel_set(model, "carrying_capacity", 2, value = 400)
vostrel_set(model, "stage_matrix", 1, 2, 1, value = 0.45)
vostrel_matrix(model, "dispersal")
}
}
