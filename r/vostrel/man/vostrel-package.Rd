\name{vostrel-package}
\alias{vostrel-package}
\alias{vostrel}
\docType{package}
\title{Stage-Structured Metapopulation Viability Analysis}
\description{
Drives the Vostrel simulation engine from R: read a model file with
\code{\link{vostrel_load}}, copy it with \code{\link{vostrel_copy}} (a model is a
reference: \code{b <- a} names the same model), change parameters with
\code{\link{vostrel_set}} (\code{\link{vostrel_parameters}} lists them), run it with
\code{\link{vostrel_run}} and read the results as data frames, run studies of it with
\code{\link{vostrel_sweep}}, or
analyse a population's matrix with \code{\link{vostrel_eigen}} and
\code{\link{vostrel_stochastic_growth}}, or make a model of the patches of a habitat map with
\code{\link{vostrel_landscape}}. Populations, matrices, stages and
management actions are numbered from 1, as in the program. The names and checks
are those of the Python module of the same name, and the same seed gives the same
numbers as a batch run of the program (\code{vostrel MODEL -RUN=YES -RAN=SEED}).

Errors are conditions of class \code{vostrel_error} and one of
\code{vostrel_read_error}, \code{vostrel_save_error}, \code{vostrel_value_error},
\code{vostrel_index_error}, \code{vostrel_key_error} (a parameter name that does not
exist), \code{vostrel_type_error} (an argument of the wrong type or shape, such as
\code{NA}, \code{NULL} or a vector where one value is needed) or
\code{vostrel_run_error}, carrying the program's \code{messages} and, for files, the
reader's or writer's result \code{code}. A run's warnings are warning conditions of class
\code{vostrel_run_warning}.
}
\seealso{\code{\link{vostrel_load}}, \code{\link{vostrel_run}}}
