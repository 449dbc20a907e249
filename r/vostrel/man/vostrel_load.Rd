\name{vostrel_load}
\alias{vostrel_load}
\alias{print.vostrel_model}
\alias{summary.vostrel_model}
\alias{print.summary.vostrel_model}
\title{Read a Vostrel model file}
\description{
Reads a model file (\file{.mp}) as the program does. A user density-dependence
library the model names is loaded only when it is trusted (it lies beside the
program, or the user trusted this very file in the program) or with
\code{allow_library = TRUE}; without it the model is read but a run is refused.
}
\usage{
vostrel_load(path, allow_library = FALSE)
\method{print}{vostrel_model}(x, ...)
\method{summary}{vostrel_model}(object, ...)
}
\arguments{
  \item{path}{the model file.}
  \item{allow_library}{the user's consent to load an untrusted user library.}
  \item{x, object}{a model returned by \code{vostrel_load}.}
  \item{...}{ignored.}
}
\value{
A model object of class \code{vostrel_model} (a reference: changes made with
\code{\link{vostrel_set}} or a run change it in place). \code{print} shows its title, sizes
and the dominant eigenvalue (lambda) of each population's stage matrix. \code{summary} gives
its file name, title, sizes, readiness, the reader's messages and a table of its populations
(initial abundance, carrying capacity and lambda).
}
\section{Errors}{
A file that cannot be read signals a \code{vostrel_read_error} whose \code{code} is
the program's result code (2: cannot open, 3: not a model file, 5: an error in the
model) and whose \code{messages} are the reader's.
}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
summary(model)
}
\seealso{\code{\link{vostrel_save}}, \code{\link{vostrel_get}}, \code{\link{vostrel_run}}}
