\name{vostrel_renumber}
\alias{vostrel_renumber}
\title{Number a model's populations along space}
\description{
Numbers the populations in the order of a Hilbert curve laid over their coordinates, so that
populations near each other have near numbers: a model of hundreds of populations listed in
another order prepares the correlation between them slowly. Everything that refers to a
population follows it (dispersal and correlation matrices, management actions, initial
abundances, every setting of the population). A run then gives each population other random
numbers, so the results the model holds are dropped. The desktop program's Model > Renumber
Populations does the same.
}
\usage{
vostrel_renumber(model, order = "spatial")
}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
  \item{order}{\code{"spatial"}, the only order.}
}
\value{
For each new number, the population's number before (\code{1:n} when the populations were
numbered along space already).
}
\details{
A model whose relative dispersal comes from a file (a column per target population), or whose
map file fills its polygons by population number, is refused with the reason.
}
\examples{
path <- system.file("examples", "metapopulation_dispersal.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_renumber(model)
}
