\name{vostrel_get}
\alias{vostrel_get}
\alias{vostrel_set}
\alias{vostrel_parameters}
\alias{vostrel_matrix}
\title{Read and change model parameters}
\description{
Reads or changes one of the parameters a scenario or sensitivity study varies,
by name and 1-based indices, given by position or by name. A change is checked by the
rules of the sweep and sensitivity tools and then as model preparation checks it: a value
refused signals a \code{vostrel_value_error} whose message names the parameter, its index
and the rule, and the model keeps its old value; an index that does not exist signals a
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
    (matrix, row, column); \code{"dispersal"} (\code{source}, \code{target}: the share
    of population source that moves to population target in a time step; by name only);
    \code{"correlation"} (two populations).}
  \item{...}{the indices the parameter takes, by position or by name
    (\code{source = 1, target = 3}).}
  \item{value}{the new value: a number, or a character string for a data file.}
  \item{which}{the matrix to return whole.}
  \item{matrix}{the number of the stage or standard-deviation matrix.}
}
\value{
\code{vostrel_get}: the value. \code{vostrel_set}: the model, invisibly.
\code{vostrel_parameters}: a data frame of the parameters, their indices and whether
they are read only. \code{vostrel_matrix}: a numeric matrix with named axes:
\code{to_stage} and \code{from_stage} for the stage and standard-deviation matrices,
\code{target} (rows) and \code{source} (columns) for dispersal, labelled with the
populations' names.
}
\examples{
path <- system.file("examples", "metapopulation_dispersal.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_get(model, "carrying_capacity", 2)
vostrel_set(model, "carrying_capacity", 2, value = 400)
vostrel_set(model, "stage_matrix", 1, 2, 1, value = 0.45)
vostrel_set(model, "dispersal", source = 1, target = 3, value = 0.05)
vostrel_matrix(model, "dispersal")["South", "North"]   # 0.05
}
