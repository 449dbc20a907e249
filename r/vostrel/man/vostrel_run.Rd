\name{vostrel_run}
\alias{vostrel_run}
\alias{vostrel_results}
\alias{print.vostrel_results}
\alias{summary.vostrel_results}
\alias{print.summary.vostrel_results}
\title{Run the simulation of a model}
\description{
Runs the stochastic simulation of the model as it stands and returns its results;
they stay in the model, so \code{\link{vostrel_save}} saves them.
\code{vostrel_results} returns the results a model holds (of its last run, or read
from its file, e.g. after a batch run).
}
\usage{
vostrel_run(model, seed = NULL, workers = 0L, progress = NULL, abundances = FALSE)
vostrel_results(model)
\method{print}{vostrel_results}(x, ...)
\method{summary}{vostrel_results}(object, ...)
\method{print}{summary.vostrel_results}(x, ...)
}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
  \item{x, object}{results (or their summary).}
  \item{...}{not used.}
  \item{seed}{the run seed, 1 to 2147483647; \code{NULL} or 0 takes one from the clock
    (returned as \code{seed}). The same seed gives the same numbers as a batch run.}
  \item{workers}{threads simulating replications (0, the default: one per core, as the
    studies); the results do not depend on it.}
  \item{progress}{\code{NULL} or a function of \code{(done, total)} replications, called
    about 20 times a second; returning \code{FALSE} stops the run at the end of the
    replication in progress.}
  \item{abundances}{\code{TRUE} keeps the abundance of every replication, population and
    time step as \code{abundances}, an integer array indexed
    \code{[replication, population, time]} (time steps 0 to the duration; 4 bytes a value,
    so 1000 replications of 10 populations over 100 time steps take 4 MB). The run then
    uses one worker; it is refused before it starts (\code{vostrel_value_error} saying the
    sizes) when the array would not fit in the memory free.}
}
\details{
An interrupt (Ctrl-C, or \code{SIGINT}) stops the run at the end of the replication in
progress and signals an \code{interrupt} condition; the model then holds the results of
the replications done. While the run lasts, the model refuses another run and every change
(a \code{vostrel_run_error}), from its density function say.
}
\value{
A list of class \code{"vostrel_results"} (\code{\link{vostrel_plot}} draws its tables,
\code{\link{vostrel_chart}} the program's charts of them): \code{trajectory}, \code{occupancy} and \code{harvest}, data frames of
\code{time}, \code{mean}, \code{sd}, \code{minimum} and \code{maximum} per time step;
\code{interval_extinction}, \code{terminal_extinction}, \code{interval_explosion} and
\code{terminal_explosion}, data frames of \code{threshold}, \code{probability} and its
95\% \code{lower} and \code{upper} limits; \code{quasi_extinction_time} and
\code{quasi_explosion_time}, data frames of \code{time}, \code{probability},
\code{cumulative}, \code{lower} and \code{upper} with attributes \code{median} and
\code{level}; \code{final_stages}, a data frame of the final abundance by
\code{population} and \code{stage}; \code{population_trajectories} (\code{population},
\code{time}, \code{mean}, \code{sd}, \code{minimum}, \code{maximum});
\code{local_occupancy} and \code{local_extinction_duration} (time steps, by
\code{population}); \code{interval_decline} and \code{terminal_decline}
(\code{percent_decline}, \code{probability}, \code{lower}, \code{upper});
\code{harvest_risk}; \code{expected_minimum_abundance}; \code{total_harvest};
\code{final_abundance_percentiles} (5, 25, 50, 75 and 95\%); \code{abundances} (or
\code{NULL}); \code{replications}, \code{duration}, \code{seed}, \code{interrupted} and the
run's \code{messages}. The data frames have the columns of the Python module's
\code{results.to_frame(kind)}; \code{time}, \code{population} and \code{stage} are integers.

\code{summary} gives the headline numbers, which \code{print} shows: the interval and
terminal extinction risks at the model's quasi-extinction threshold (the shares of replications
whose total fell to or below it at any time, or at the end) with the 95\% band of the risk
curves around them, as the sweeps' tables and the Python module give them, the expected
minimum abundance and the final abundance at the 5, 25, 50, 75 and 95\% levels.

Each warning of the run (an overflow, a truncation, inconsistent density dependence) is also
signalled as a warning condition of class \code{vostrel_run_warning}. A model that cannot be
run signals a \code{vostrel_run_error} with the run's messages.
}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
r <- vostrel_run(model, seed = 42, workers = 2)
plot(r$trajectory$time, r$trajectory$mean, type = "l")
head(r$interval_decline)
}
