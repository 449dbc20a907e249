\name{vostrel_copy}
\alias{vostrel_copy}
\title{A copy of a model}
\description{
A model from \code{\link{vostrel_load}} is a reference: \code{b <- a} names the same model,
and a change made through either is seen by both. \code{vostrel_copy} gives a model of its
own, with the parameters and the results of the original, under the same file name (so that
it finds the same data files); changing the copy never changes the original. A user
library the model loaded is shared with the copy as it was loaded and checked, whatever its
file holds now.
}
\usage{
vostrel_copy(model)
}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
}
\value{
The copy. It holds the results as the model file holds them (the file rounds the means).
}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
risk <- sapply(c(200, 400), function(k) {
  scenario <- vostrel_copy(model)
  vostrel_set(scenario, "carrying_capacity", 1, value = k)
  vostrel_set(scenario, "replications", value = 100)
  tail(vostrel_run(scenario, seed = 1, workers = 2)$terminal_extinction$probability, 1)
})
vostrel_get(model, "carrying_capacity", 1)  # the original is as it was
}
