#pragma once
// The analyses of a finished ensemble study, from the rows of its measures table (as measures.csv
// holds them, so that a study run in one go, resumed, or shared among MPI ranks gives the same
// files): the global sensitivity tables, the Sobol indices of a Saltelli design, the calibration
// against observations, and report.htm with all of them.

#include <map>
#include <string>
#include <vector>

#include "ensemble/ensemble_samples.h"
#include "ensemble/study.h"
#include "util/output_folder.h"

namespace vostrel {

// `head`: the table's heading; `rows`: its checked rows by sample number. False with the
// message when samples have not run yet, or a file cannot be written.
bool WriteEnsembleAnalyses(const TStudy& study, const TEnsembleSamples& samples, const std::string& head,
                           const std::map<int, std::string>& rows, const TOutputFolder& folder, std::string& error);

// Every file the analyses may write into the study's folder.
std::vector<std::string> EnsembleAnalysisNames(const TStudy& study);

}  // namespace vostrel
