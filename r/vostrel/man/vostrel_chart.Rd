\name{vostrel_chart}
\alias{vostrel_chart}
\alias{vostrel_chart_kinds}
\alias{print.vostrel_chart}
\alias{knit_print.vostrel_chart}
\title{The program's chart of a result or display kind}
\description{
The chart the program draws for a kind, as the SVG document \code{vostrel --chart KIND
MODEL.mp --out FILE.svg} writes, byte for byte. It shows in RStudio's viewer (or the web
browser) when printed interactively, inline in knitr and R Markdown documents, and saves with
\code{vostrel_save(chart, "chart.svg")} or \code{"chart.png"}.
}
\usage{
vostrel_chart(x, kind, index = NULL, stage = NULL, element = NULL)
vostrel_chart_kinds()
\method{print}{vostrel_chart}(x, ...)
\method{knit_print}{vostrel_chart}(x, ...)
}
\arguments{
  \item{x}{results from \code{\link{vostrel_run}} (the charts of the model that ran them, of the
    results it holds now: those of its latest run), or
    a model from \code{\link{vostrel_load}} (its displays; its results' charts when it holds
    results); for the methods, a chart.}
  \item{kind}{a kind's code, as \code{vostrel_chart_kinds()} lists them (\code{"Trajectory"},
    \code{"IntervalExtinctionRisk"}, \code{"StableDistribution"}, ...), or its number.}
  \item{index}{the population, time step or steps to pool, where the kind has one;
    \code{NULL}: the kind's default.}
  \item{stage}{the stage of \code{"VitalRates"} and \code{"AverageStageAbundances"}.}
  \item{element}{\code{c(row, column)}, the element of \code{"DensityDependenceInVitalRates"}.}
  \item{...}{not used.}
}
\value{
\code{vostrel_chart}: an object of class \code{"vostrel_chart"}, a list of \code{svg} (the
document), \code{kind}, \code{index}, \code{stage} and \code{element}. An unknown kind, index
or stage signals a \code{vostrel_value_error}; a kind that cannot be shown (a result kind of a
model without results) a \code{vostrel_run_error}. \code{vostrel_chart_kinds}: a data frame of
\code{kind}, \code{title} and \code{needs_results}. Printed outside an interactive session a
chart describes itself in one line.
}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_set(model, "replications", value = 100)
r <- vostrel_run(model, seed = 1, workers = 1)
chart <- vostrel_chart(r, "IntervalExtinctionRisk")
vostrel_save(chart, file.path(tempdir(), "risk.svg"))
head(vostrel_chart_kinds())
}
