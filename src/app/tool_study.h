#pragma once
// The study tools of the program: --sweep runs a model for every combination of the values of
// the parameters named NAME=FROM:TO:COUNT, --sensitivity scales each named parameter (or the
// main ones the model uses) down and up by a relative change. Both check every scenario before
// the first run (a bad name, value or population is refused with a message and exit code 2),
// print a text table (or comma-separated lines with --csv), write the comma-separated table to
// a file (--out, default beside the model), with CHARTS=svg the charts beside it, and with
// --keep-models each scenario's model with its results. On a terminal a line shows the
// scenarios done; Ctrl-C ends the study after the scenario in progress, keeping the rows done.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "report/chart/chart_palette.h"

namespace vostrel {

struct TStudyToolOptions {
  bool Sensitivity = false;
  std::vector<std::string> Parameters;  // NAME=FROM:TO:COUNT (sweep) or NAME (sensitivity)
  double Change = 0.1;                  // of the sensitivity analysis, as a fraction
  uint32_t Workers = 1;
  bool KeepModels = false;
  bool Csv = false;
  std::string Out;                      // the CSV file; empty: MODEL-Sweep.csv or MODEL-Sensitivity.csv
  std::string Seed = "1";
  bool Charts = false;
  TChartColors Colors;
};

// 0 when every scenario ran; 2 when a parameter was refused; the reader's code when the model
// cannot be read, 1 when it cannot be simulated or a run failed; 130 when interrupted (the
// rows done are written).
int StudyTool(const std::string& modelFile, const TStudyToolOptions& options, std::ostream& out);

// Prints the table of the parameters a study can vary.
int ParametersTool(std::ostream& out);

}  // namespace vostrel
