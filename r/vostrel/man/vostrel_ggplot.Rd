\name{vostrel_ggplot}
\alias{vostrel_ggplot}
\alias{autoplot.vostrel_results}
\alias{autoplot.vostrel_ensemble}
\alias{autoplot.vostrel_analysis}
\title{Plot results with ggplot2}
\description{
The figures of \code{\link{vostrel_plot}} as ggplot objects, to be changed and combined with
ggplot2's own layers. \code{autoplot()} methods give them for results, ensemble studies and
matrix analyses. ggplot2 is needed; without it these signal a \code{vostrel_missing_error}
saying what to install.
}
\usage{
vostrel_ggplot(runs, kind = "trajectory", labels = NULL, main = NULL)
\method{autoplot}{vostrel_results}(object, kind = "trajectory", ...)
\method{autoplot}{vostrel_ensemble}(object, kind = c("risk", "prcc", "src", "posterior"), ...)
\method{autoplot}{vostrel_analysis}(object, kind = c("elasticities", "sensitivities", "transient"), ...)
}
\arguments{
  \item{runs}{results, or a list of results to overlay.}
  \item{object}{results, a study from \code{\link{vostrel_ensemble}} or an analysis from
    \code{\link{vostrel_analyse}}.}
  \item{kind}{what to draw, as for \code{\link{vostrel_plot}}.}
  \item{labels}{the runs' names in the legend.}
  \item{main}{a title instead of the kind's.}
  \item{...}{for results, \code{labels} and \code{main}; otherwise not used.}
}
\value{A ggplot object; its data are the table drawn.}
\examples{
if (requireNamespace("ggplot2", quietly = TRUE)) {
  path <- system.file("examples", "single_population.mp", package = "vostrel")
  model <- vostrel_load(path)
  vostrel_set(model, "replications", value = 100)
  r <- vostrel_run(model, seed = 1, workers = 1)
  print(ggplot2::autoplot(r, kind = "terminal_extinction"))
}
}
