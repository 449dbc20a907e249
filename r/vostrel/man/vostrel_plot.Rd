\name{vostrel_plot}
\alias{vostrel_plot}
\alias{plot.vostrel_results}
\alias{plot.vostrel_ensemble}
\alias{plot.vostrel_analysis}
\title{Plot results, ensemble studies and matrix analyses}
\description{
Base-graphics plots of the results of a run (one run, or several overlaid with a legend), of an
ensemble study and of a matrix analysis. Each returns, invisibly, the data frame it drew, so
that the numbers behind a figure can be looked up.
}
\usage{
\method{plot}{vostrel_results}(x, kind = "trajectory", main = NULL, ...)
vostrel_plot(runs, kind = "trajectory", labels = NULL, main = NULL)
\method{plot}{vostrel_ensemble}(x, kind = c("risk", "prcc", "src", "posterior"), main = NULL, ...)
\method{plot}{vostrel_analysis}(x, kind = c("elasticities", "sensitivities", "transient"), main = NULL, ...)
}
\arguments{
  \item{x}{results from \code{\link{vostrel_run}} or \code{\link{vostrel_results}}, a study
    from \code{\link{vostrel_ensemble}}, or an analysis from \code{\link{vostrel_analyse}}.}
  \item{runs}{results, or a list of results to overlay (its names label the runs when
    \code{labels} is not given).}
  \item{kind}{for results, the name of one of their tables: \code{"trajectory"},
    \code{"occupancy"} and \code{"harvest"} (the mean with a band of one standard deviation
    either side and, dotted, the minimum and maximum); \code{"interval_extinction"},
    \code{"terminal_extinction"}, \code{"interval_explosion"}, \code{"terminal_explosion"},
    \code{"harvest_risk"}, \code{"interval_decline"}, \code{"terminal_decline"},
    \code{"quasi_extinction_time"} and \code{"quasi_explosion_time"} (the probability with a
    band between its 95\% confidence limits); \code{"final_stages"}, \code{"local_occupancy"}
    and \code{"local_extinction_duration"} (bars of the mean with whiskers of one standard
    deviation and triangles at the minimum and maximum); \code{"population_trajectories"} (the
    mean abundance of each population). For a study: \code{"risk"}, the study's interval extinction
    risk curve (over the accepted samples, weighted, where it is calibrated on observations):
    the mean with the range of 95\% of the samples; \code{"prcc"} and \code{"src"}, the parameters' partial rank correlation or
    standardised regression coefficients with each measure; \code{"posterior"}, the
    histograms of a calibration's posterior distributions. For an analysis: heat maps of the
    \code{"elasticities"} or \code{"sensitivities"} of the dominant eigenvalue, or the
    \code{"transient"} curve from the initial distribution with the bounds over all initial
    distributions.}
  \item{labels}{the runs' names in the legend, one for each run.}
  \item{main}{a title instead of the kind's.}
  \item{...}{not used.}
}
\value{
Invisibly, the data drawn: for results the kind's table with a first column \code{run}
naming the run of each row (the tables of several runs stacked); for a study the risk band
(\code{threshold}, \code{mean}, \code{lower}, \code{upper}), the coefficients or the
histograms' table; for an analysis the matrix's cells (\code{row}, \code{column},
\code{value}) or the transient curves. An unknown kind, or a table the results do not hold,
signals a \code{vostrel_value_error}.
}
\seealso{\code{\link{vostrel_ggplot}} for the same figures with ggplot2, \code{\link{vostrel_chart}}
  for the program's own charts.}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
vostrel_set(model, "replications", value = 100)
r <- vostrel_run(model, seed = 1, workers = 1)
plot(r)
drawn <- plot(r, kind = "interval_extinction")
head(drawn)
other <- vostrel_copy(model)
vostrel_set(other, "carrying_capacity", 1, value = 2 * vostrel_get(model, "carrying_capacity", 1))
doubled <- vostrel_run(other, seed = 1, workers = 1)
vostrel_plot(list(r, doubled), "trajectory", labels = c("K", "2 K"))
plot(vostrel_analyse(model), kind = "elasticities")
}
