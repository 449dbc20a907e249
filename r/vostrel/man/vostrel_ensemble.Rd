\name{vostrel_ensemble}
\alias{vostrel_ensemble}
\title{Run an ensemble study: global sensitivity and calibration}
\description{
Runs an ensemble study description (a JSON file naming the model, the parameters with
their distributions, the design, the measures and optionally observed counts; see the user
guide's chapter on studies) as \code{vostrel --ensemble} does, resuming a study that was
stopped, and returns its tables.
}
\usage{
vostrel_ensemble(study, out = NULL, progress = NULL)
}
\arguments{
  \item{study}{the path of the study description.}
  \item{out}{the folder of the study's files (default: STUDY-Ensemble beside it).}
  \item{progress}{\code{NULL} or a function of one line of text, called after each sample
    with a line about it; returning \code{FALSE} stops the study after that sample with a
    \code{vostrel_run_error}.}
}
\details{
An interrupt (Ctrl-C, or \code{SIGINT}) stops the study after the sample in progress and
signals an \code{interrupt} condition. Either way the samples done stay in the folder, and
calling \code{vostrel_ensemble} again resumes the study.
}
\value{
A list of \code{folder} (where the files, charts and report.htm are) and data frames:
\code{samples}, \code{measures}, \code{sensitivity}, and where the study has them
\code{sobol} (Saltelli design), \code{accepted}, \code{posterior} and
\code{posterior_histograms} (with observations).
}
\examples{
model <- system.file("examples", "single_population.mp", package = "vostrel")
study <- tempfile(fileext = ".json")
writeLines(sprintf('{"model": "\%s", "samples": 4, "replications": 10, "workers": 1,
  "parameters": [{"name": "K@1", "distribution": "uniform",
                  "min": 200, "max": 600}]}', model), study)
r <- vostrel_ensemble(study, out = tempfile())
r$sensitivity
}
