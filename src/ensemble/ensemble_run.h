#pragma once
// Runs an ensemble study into a folder of its own:
//   samples.csv       every sample's parameter values, written before any run
//   measures.csv      a row per sample as it finishes (its status, the measures asked for and,
//                     with observations, its distance from them); flushed row by row, so a study
//                     stopped at any moment resumes where it stopped, skipping the samples there
//   sensitivity.csv   standardised regression and partial rank correlation coefficients of
//                     every measure, with the regression's R^2 and a note on a measure that
//                     barely varies
//   sobol.csv         first-order and total Sobol indices with their intervals (Saltelli design),
//                     the bootstrap resamples dropped for want of variation, the same note
//   accepted.csv, posterior.csv, posterior_histograms.csv   the calibration (with observations)
//   report.htm        all of it on one page, numbers rounded for reading
// The tables hold the shortest text that reads back as each number.
// A sample whose model the parameters' values make unusable is recorded as refused (with the
// refusal) and the study goes on. The folder is never a symbolic link and is held open while
// the study writes into it; none of its files may be an input of the study (checked before
// anything runs). A resumed study says how many samples it takes from the tables it finds, and
// names and drops every row that cannot be its own (a sample outside the design, a row not of
// the heading's fields, a status or a value that is not one), so those samples run again.
//
// Spread over the ranks of an MPI job, rank 0 prepares the folder, every rank runs its share
// (the samples k with k % ranks == rank) into a part file of its own (measures.part-R.csv), and
// rank 0 folds the parts into measures.csv, in sample order, before the analyses: the files are
// those of a study run in one process. Parts left by a stopped job are folded in on the next.

#include <functional>
#include <string>

#include "ensemble/study.h"

namespace vostrel {

struct TEnsembleOptions {
  std::string Folder;                                 // empty: STUDY-Ensemble beside the study
  // A line after each sample, and "Samples done: N of M" when the samples of every rank are in.
  std::function<void(const std::string&)> Progress;
  // Asked after each sample; false stops the study there, with the error kEnsembleStopped
  // (the samples done stay in the folder, and running the study again resumes it).
  std::function<bool()> Going;
};

inline constexpr const char* kEnsembleStopped = "The study was stopped; the samples done are kept, and running it "
                                                "again resumes it";

// 0 when the study ran and its analyses were written; otherwise 1 with the message in `error`.
int RunEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error);

// The three steps of a study spread over ranks (each false with the message in `error`): the
// folder and samples.csv (rank 0, first), a rank's share, the parts folded in and the analyses
// (rank 0, after every share).
bool PrepareEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error);
bool RunEnsembleShare(const TStudy& study, const TEnsembleOptions& options, int rank, int ranks, std::string& error);
bool FinishEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error);

// The folder a study writes into by default.
std::string DefaultEnsembleFolder(const TStudy& study);

}  // namespace vostrel
