\name{vostrel_save}
\alias{vostrel_save}
\title{Write a model file}
\description{Writes the model, with the results it holds unless \code{results = FALSE}.}
\usage{vostrel_save(model, path, results = TRUE, copy_data = FALSE)}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
  \item{path}{the file to write; an existing file is replaced only once the new one is complete.}
  \item{results}{save the results of the last run (or those read from the file) too.}
  \item{copy_data}{into another folder, copy the data files the model names along; without
    it such a save is refused with a \code{vostrel_save_error} (code 15) naming them, as the
    model would not find them there.}
}
\value{The model, invisibly. A file that cannot be written signals a \code{vostrel_save_error}.}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_set(model, "replications", value = 200)
vostrel_save(model, file.path(tempdir(), "scenario.mp"))
}
