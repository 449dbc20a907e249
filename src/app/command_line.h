#pragma once
// Splits the program's arguments into the tool options of this program (--help, --version,
// --show-config, --check, --eigen, --analyse, --analyse-matrix, --stochastic-growth, --save-as, --report, --chart, --summary,
// --sweep, --sensitivity, --parameters, --ensemble, --landscape, --risk-map, --allow-library and their values) and everything else, which goes to the configuration
// (options and the model file).

#include <cstdint>
#include <string>
#include <vector>

namespace vostrel {

enum class Tool {
  None, ShowConfig, Check, Eigen, Analyse, AnalyseMatrix, StochasticGrowth, SaveAs, Report, Chart, Summary, Sweep, Sensitivity, Parameters, Ensemble, Landscape, RiskMap
};

struct ToolOptions {
  bool help = false;
  bool version = false;
  Tool tool = Tool::None;
  std::string saveAs;      // --save-as OUT
  bool copyData = false;   // --copy-data: the save-as tool copies the model's data files along
  bool spatialOrder = false;  // --order spatial: the save-as tool numbers the populations along space
  std::string reportKind;  // --report KIND
  std::string chartKind;   // --chart KIND
  std::string out;         // --out FILE (the chart's or the summary's file)
  int pop = 1;             // --pop N
  int index = -1;          // --index N (-1: the kind's default)
  int stage = 0;           // --stage S (0: the kind's default)
  int elementRow = 0, elementColumn = 0;  // --element R,C (0: the kind's default)
  bool csv = false;        // --csv
  std::string matrixFile;     // --analyse-matrix FILE.csv
  std::string fecundityFile;  // --fecundity FILE.csv (with --analyse-matrix)
  std::string ltre;           // --ltre N (a population, with --analyse) or FILE.csv (with --analyse-matrix)
  std::string study;          // --ensemble STUDY.json
  std::string landscape;      // --landscape LANDSCAPE.json
  std::string patches;        // --patches PATCHES.tif (with --risk-map MODEL.mp)
  int step = 1;               // --step T (with --analyse)
  int ltreStep = 0;           // --ltre-step T (with --analyse)
  int steps = 100000;      // --steps T (the stochastic growth rate's simulation)
  uint32_t seed = 1;       // --seed S
  bool allowLibrary = false;  // --allow-library: a tool loads the model's user library untrusted
  // The studies: --sweep MODEL NAME=FROM:TO:COUNT ..., --sensitivity MODEL [NAME ...].
  std::vector<std::string> studyParameters;  // the bare arguments after the model
  double change = 0.1;        // --change P[%]: the sensitivity's relative change
  uint32_t workers = 0;       // --workers N: replication workers of each scenario (0: one per core)
  bool keepModels = false;    // --keep-models: each scenario's model saved with its results
  std::vector<std::string> configArgs;  // options and model file, in order
  std::string error;                    // a usage error, empty when none
};

ToolOptions ParseToolOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace vostrel
