\name{vostrel_run}
\alias{vostrel_run}
\alias{vostrel_results}
\title{Run the simulation of a model}
\description{
Runs the stochastic simulation of the model as it stands and returns its results;
they stay in the model, so \code{\link{vostrel_save}} saves them.
\code{vostrel_results} returns the results a model holds (of its last run, or read
from its file, e.g. after a batch run).
}
\usage{
vostrel_run(model, seed = NULL, workers = 1L, progress = NULL)
vostrel_results(model)
}
\arguments{
  \item{model}{a model from \code{\link{vostrel_load}}.}
  \item{seed}{the run seed, 1 to 2147483647; \code{NULL} or 0 takes one from the clock
    (returned as \code{seed}). The same seed gives the same numbers as a batch run.}
  \item{workers}{threads simulating replications (0: one per core); the results do not
    depend on it.}
  \item{progress}{\code{NULL} or a function of \code{(done, total)} replications, called
    about 20 times a second; returning \code{FALSE} stops the run at the end of the
    replication in progress.}
}
\details{
An interrupt (Ctrl-C, or \code{SIGINT}) stops the run at the end of the replication in
progress and signals an \code{interrupt} condition; the model then holds the results of
the replications done.
}
\value{
A list: \code{trajectory}, \code{occupancy} and \code{harvest}, data frames of
\code{time}, \code{mean}, \code{sd}, \code{minimum} and \code{maximum} per time step;
\code{interval_extinction}, \code{terminal_extinction}, \code{interval_explosion} and
\code{terminal_explosion}, data frames of \code{threshold}, \code{probability} and its
95\% \code{lower} and \code{upper} limits; \code{quasi_extinction_time} and
\code{quasi_explosion_time}, data frames of \code{time}, \code{probability},
\code{cumulative}, \code{lower} and \code{upper} with attributes \code{median} and
\code{level}; \code{final_stages}, a data frame of the final abundance by
\code{population} and \code{stage}; \code{total_harvest}; \code{final_abundance_percentiles}
(5, 25, 50, 75 and 95\%); \code{replications}, \code{duration}, \code{seed},
\code{interrupted} and the run's \code{messages}. A model that cannot be run signals a
\code{vostrel_run_error} with the run's messages.
}
\examples{
path <- system.file("examples", "single_population.mp", package = "vostrel")
model <- vostrel_load(path)
r <- vostrel_run(model, seed = 42)
plot(r$trajectory$time, r$trajectory$mean, type = "l")
}
