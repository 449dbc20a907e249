\name{vostrel_eigen}
\alias{vostrel_eigen}
\alias{vostrel_stochastic_growth}
\title{Eigen analysis and stochastic growth rate of a population}
\description{
\code{vostrel_eigen} analyses a population's stage matrix (with its relative
fecundity and survival) as the program's \code{--eigen} report does.
\code{vostrel_stochastic_growth} gives the stochastic growth rate log lambda_s of a
population under the model's environmental stochasticity, as \code{--stochastic-growth}
does: the small-noise approximation and a simulation estimate with its 95\% interval.
}
\usage{
vostrel_eigen(model, population = 1)
vostrel_stochastic_growth(model, population = 1, steps = 100000, seed = 1)
}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
  \item{population}{the population, from 1.}
  \item{steps}{matrices drawn by the simulation estimate (at least 100).}
  \item{seed}{the seed of the simulation estimate.}
}
\value{
\code{vostrel_eigen}: a list of \code{lambda}, \code{stable_distribution},
\code{reproductive_values}, \code{initial_distribution}, \code{residence_times} (0 for
infinity), \code{matrix}, \code{sensitivities} and \code{elasticities}.
\code{vostrel_stochastic_growth}: a list of \code{lambda1}, \code{log_lambda1},
\code{tau2}, \code{log_lambda_s_approximation}, \code{log_lambda_s}, \code{low},
\code{high}, \code{lambda_s}, \code{difference}, \code{doubling_time} (negative: halving),
\code{disagree} (the approximation lies outside the interval and differs from the
estimate by more than 0.005), \code{steps} (asked for), \code{burn_in},
\code{truncated_steps}, \code{drawn} (the matrices drawn: fewer than \code{steps} when
the population went to zero) and \code{frequent_truncation} (more than 5\% truncated).
}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_eigen(model, 1)$lambda
vostrel_stochastic_growth(model, 1, steps = 10000)$log_lambda_s
}
