\name{vostrel_save}
\alias{vostrel_save}
\title{Write a model file, or a chart}
\description{Writes the model, with the results it holds unless \code{results = FALSE}; or a
chart from \code{\link{vostrel_chart}} as SVG or PNG, by the file's extension.}
\usage{vostrel_save(model, path, results = TRUE, copy_data = FALSE, width = NULL)}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}, or a chart from \code{\link{vostrel_chart}}.}
  \item{path}{the file to write; an existing file is replaced only once the new one is complete.}
  \item{results}{save the results of the last run (or those read from the file) too.}
  \item{copy_data}{into another folder, copy the data files the model names along; without
    it such a save is refused with a \code{vostrel_save_error} (code 15) naming them, as the
    model would not find them there.}
  \item{width}{for a chart saved as PNG, its width in pixels (\code{NULL}: the SVG's own).
    PNG needs the R package rsvg; without it a \code{vostrel_missing_error} says what to
    install.}
}
\value{The model (or chart), invisibly. A file that cannot be written signals a \code{vostrel_save_error}.}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_set(model, "replications", value = 200)
vostrel_save(model, file.path(tempdir(), "scenario.mp"))
}
