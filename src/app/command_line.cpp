/*
 * Turns the program's argument list into a ToolOptions record and supplies the usage text.
 * ParseToolOptions reads the arguments once, left to right: it records which single tool was
 * chosen, stores each option's value, and passes every other argument on through configArgs. After
 * that pass it checks that each option is paired with a tool it belongs to, and each check runs
 * only while no error has been recorded. Callers must look at the error field before using any
 * other field, because fields may already be filled when parsing fails. UsageText returns a fixed
 * help page describing both these tool options and the configuration options.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "config/config.h"

namespace vostrel {

namespace {

// Accepts only a count from 0 to 100000 that fills the whole text. For example, "12" gives 12,
// while "12x" stops after 2 of 3 characters and "-1" is below range, so both return false. If the
// text is not a number or overflows a long, std::stol throws, and the catch turns that into false;
// value is left untouched on every failure.
bool ParseCount(const std::string& text, int& value) {
  try {
    std::size_t used = 0;
    // used receives how many characters std::stol consumed, so trailing junk can be detected.
    long v = std::stol(text, &used);
    if (used != text.size() || v < 0 || v > 100000) return false;
    value = int(v);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A whole number in min..max, the whole text.
bool ParseWhole(const std::string& text, long long min, long long max, long long& value) {
  try {
    std::size_t used = 0;
    // Both bounds are inclusive. With --workers, 0..256 accepts "256" and rejects "257"; an empty
    // or non-numeric text makes std::stoll throw, and the catch below returns false.
    const long long v = std::stoll(text, &used);
    if (used != text.size() || v < min || v > max) return false;
    value = v;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Returns a ToolOptions whose error field is empty on success. If several problems occur inside
// the loop, a later message can replace an earlier one, because many branches assign error without
// checking whether one is already set.
ToolOptions ParseToolOptions(const std::vector<std::string>& args) {
  ToolOptions t;
  // Naming a second, different tool records an error but still switches to the new tool. Repeating
  // the same tool is allowed and raises no error.
  auto setTool = [&](Tool tool, const std::string& name) {
    if (t.tool != Tool::None && t.tool != tool) t.error = "only one tool option may be given (" + name + ")";
    t.tool = tool;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options that take the next argument as their value.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= args.size()) {
        t.error = std::string(name) + " needs a value";
        return {};
      }
      return args[++i];
    };
    // Help and version are plain flags that do not conflict with any tool.
    if (a == "--help" || a == "-h") {
      t.help = true;
    } else if (a == "--version") {
      t.version = true;
    } else if (a == "--show-config") {
      setTool(Tool::ShowConfig, a);
    } else if (a == "--check") {
      setTool(Tool::Check, a);
    } else if (a == "--eigen") {
      setTool(Tool::Eigen, a);
    } else if (a == "--analyse" || a == "--analyze") {
      setTool(Tool::Analyse, a);
    } else if (a == "--analyse-matrix" || a == "--analyze-matrix") {
      setTool(Tool::AnalyseMatrix, a);
      // The value is requested under the British spelling, so a missing file is reported as
      // "--analyse-matrix" even when "--analyze-matrix" was typed.
      t.matrixFile = value("--analyse-matrix");
    } else if (a == "--ensemble") {
      setTool(Tool::Ensemble, a);
      t.study = value("--ensemble");
    } else if (a == "--landscape") {
      setTool(Tool::Landscape, a);
      t.landscape = value("--landscape");
    } else if (a == "--risk-map") {
      setTool(Tool::RiskMap, a);
      const std::string model = value("--risk-map");
      // The model path joins configArgs, just like a bare model argument would. When the value is
      // missing, nothing is added.
      if (!model.empty()) t.configArgs.push_back(model);
    } else if (a == "--patches") {
      t.patches = value("--patches");
    } else if (a == "--fecundity") {
      t.fecundityFile = value("--fecundity");
    } else if (a == "--ltre") {
      // The text is stored unparsed because its meaning depends on the tool: a population number
      // with --analyse and a CSV path with --analyse-matrix. That check happens after the loop.
      t.ltre = value("--ltre");
    } else if (a == "--step" || a == "--ltre-step") {
      // The reference picks which field to fill, so both options share one parse. ParseCount
      // allows 0, so the extra step < 1 test is what enforces a minimum of 1.
      int& step = a == "--step" ? t.step : t.ltreStep;
      if (!ParseCount(value(a.c_str()), step) || step < 1) t.error = a + " needs a time step from 1";
    } else if (a == "--stochastic-growth") {
      setTool(Tool::StochasticGrowth, a);
    } else if (a == "--steps") {
      long long v = 0;
      // On failure v stays 0 and is still stored in steps, next to the error.
      if (!ParseWhole(value("--steps"), 1, 100000000, v)) t.error = "--steps needs a positive number of time steps";
      t.steps = int(v);
    } else if (a == "--seed") {
      long long v = 0;
      // UINT32_MAX fits in long long, so the cast that follows loses nothing for any accepted
      // value.
      if (!ParseWhole(value("--seed"), 0, UINT32_MAX, v)) t.error = "--seed needs a whole number from 0 to 4294967295";
      t.seed = uint32_t(v);
    } else if (a == "--save-as") {
      setTool(Tool::SaveAs, a);
      t.saveAs = value("--save-as");
    } else if (a == "--report") {
      setTool(Tool::Report, a);
      t.reportKind = value("--report");
    } else if (a == "--chart") {
      setTool(Tool::Chart, a);
      t.chartKind = value("--chart");
    } else if (a == "--summary") {
      setTool(Tool::Summary, a);
    } else if (a == "--sweep" || a == "--sensitivity") {
      // Both study tools take the model file as their value. Bare words that come later become
      // study parameters (see below).
      setTool(a == "--sweep" ? Tool::Sweep : Tool::Sensitivity, a);
      const std::string model = value(a.c_str());
      if (!model.empty()) t.configArgs.push_back(model);
    } else if (a == "--parameters") {
      setTool(Tool::Parameters, a);
    } else if (a == "--change") {
      std::string text = value("--change");
      // A single trailing percent sign is optional. For example, "10%" becomes "10", which parses
      // to 10 and is stored as a fraction of 0.1.
      if (!text.empty() && text.back() == '%') text.pop_back();
      try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        // The negated range test also rejects NaN (stod accepts "nan"), because every comparison
        // with NaN is false.
        if (used != text.size() || !(v > 0 && v < 100)) throw std::invalid_argument(text);
        t.change = v / 100;
      } catch (const std::exception&) {
        t.error = "--change needs a percentage above 0 and below 100 (for example 10%)";
      }
    } else if (a == "--workers") {
      long long v = 0;
      if (!ParseWhole(value("--workers"), 0, 256, v)) t.error = "--workers needs a whole number from 0 to 256";
      t.workers = uint32_t(v);
    } else if (a == "--keep-models") {
      t.keepModels = true;
    } else if ((t.tool == Tool::Sweep || t.tool == Tool::Sensitivity) && !a.empty() && a[0] != '-' && a[0] != '/') {
      t.studyParameters.push_back(a);
    } else if (a == "--out") {
      t.out = value("--out");
    } else if (a == "--pop") {
      // A population number must be at least 1. By contrast, --index below accepts 0.
      if (!ParseCount(value("--pop"), t.pop) || t.pop < 1) t.error = "--pop needs a population number";
    } else if (a == "--index") {
      if (!ParseCount(value("--index"), t.index)) t.error = "--index needs a whole number";
    } else if (a == "--stage") {
      if (!ParseCount(value("--stage"), t.stage) || t.stage < 1) t.error = "--stage needs a stage number";
    } else if (a == "--element") {
      const std::string text = value("--element");
      // The text is split at the first comma. For example, "2,1" gives row 2 and column 1; "2" has
      // no comma and is rejected, and "0,1" fails the check that both are at least 1.
      const std::size_t comma = text.find(',');
      if (comma == std::string::npos || !ParseCount(text.substr(0, comma), t.elementRow) ||
          !ParseCount(text.substr(comma + 1), t.elementColumn) || t.elementRow < 1 || t.elementColumn < 1)
        t.error = "--element needs ROW,COLUMN of the stage matrix (for example 2,1)";
    } else if (a == "--csv") {
      t.csv = true;
    } else if (a == "--copy-data") {
      t.copyData = true;
    } else if (a == "--order") {
      // The value is always consumed, and "spatial" is the only one accepted; the flag is set even
      // when the value is wrong. The error is written only if none exists yet, so an earlier
      // message survives.
      if (value("--order") != "spatial" && t.error.empty()) t.error = "--order takes spatial (numbers the populations along space)";
      t.spatialOrder = true;
    } else if (a == "--allow-library") {
      t.allowLibrary = true;
    } else if (!a.empty() && a[0] == '-' && !IsKnownOption(a.substr(a.rfind("--", 0) == 0 ? 2 : 1))) {
      // A typo must never start the desktop program (which needs a display) or a batch.
      if (t.error.empty()) t.error = "unknown option \"" + a + "\"";
    } else {
      // Whatever remains goes to configArgs: the model path and KEY=VALUE options. An argument
      // starting with "-" reaches this point only if IsKnownOption accepts its name after one or
      // two leading dashes are removed.
      t.configArgs.push_back(a);
    }
  }
  // The pairing checks start here. Each is guarded by an empty error, so the message reported is
  // the first failing rule in this order.
  if (t.error.empty() && t.tool == Tool::Chart && t.out.empty()) t.error = "--chart needs --out FILE.svg";
  const bool study = t.tool == Tool::Sweep || t.tool == Tool::Sensitivity;
  // --out is valid only for tools that write a file or folder of their own. Every other tool
  // rejects it.
  if (t.error.empty() && !t.out.empty() && t.tool != Tool::Chart && t.tool != Tool::Summary && !study &&
      t.tool != Tool::Ensemble && t.tool != Tool::Landscape && t.tool != Tool::RiskMap)
    t.error = "--out goes with --chart, --summary, --sweep, --sensitivity, --ensemble, --landscape or --risk-map";
  if (t.error.empty() && !t.patches.empty() && t.tool != Tool::RiskMap) t.error = "--patches goes with --risk-map";
  // Here, and in the checks that follow, presence is detected by searching the raw arguments for
  // an exact match. This is needed because a given value, such as --workers 0, cannot be told
  // apart from an option that was left unset.
  for (const char* option : {"--workers", "--keep-models"})
    if (t.error.empty() && std::find(args.begin(), args.end(), option) != args.end() && !study)
      t.error = std::string(option) + " goes with --sweep or --sensitivity";
  if (t.error.empty() && std::find(args.begin(), args.end(), "--change") != args.end() && t.tool != Tool::Sensitivity)
    t.error = "--change goes with --sensitivity";
  if (t.error.empty() && std::find(args.begin(), args.end(), "--steps") != args.end() && t.tool != Tool::StochasticGrowth)
    t.error = "--steps goes with --stochastic-growth";
  if (t.error.empty() && std::find(args.begin(), args.end(), "--seed") != args.end() && t.tool != Tool::StochasticGrowth)
    t.error = "--seed goes with --stochastic-growth";
  // --copy-data and --order only affect how --save-as writes the model.
  if (t.copyData && t.tool != Tool::SaveAs && t.error.empty()) t.error = "--copy-data goes with --save-as";
  if (t.spatialOrder && t.tool != Tool::SaveAs && t.error.empty()) t.error = "--order goes with --save-as";
  if (t.error.empty() && !t.fecundityFile.empty() && t.tool != Tool::AnalyseMatrix)
    t.error = "--fecundity goes with --analyse-matrix";
  // --ltre compares one matrix with another, and only the two analysis tools have a matrix to
  // compare.
  if (t.error.empty() && !t.ltre.empty() && t.tool != Tool::Analyse && t.tool != Tool::AnalyseMatrix)
    t.error = "--ltre goes with --analyse or --analyse-matrix";
  for (const char* option : {"--step", "--ltre-step"})
    if (t.error.empty() && std::find(args.begin(), args.end(), option) != args.end() && t.tool != Tool::Analyse)
      t.error = std::string(option) + " goes with --analyse";
  // Parsing rejects an --ltre-step value below 1, so a nonzero ltreStep here means the option was
  // given alongside --ltre.
  if (t.error.empty() && !t.ltre.empty() && t.ltreStep != 0) t.error = "--ltre and --ltre-step compare with one matrix: give one";
  // With --analyse, the stored --ltre text must name a population from 1 upward, for example "3".
  // With --analyse-matrix, it stays a CSV path and is not checked here.
  if (t.error.empty() && t.tool == Tool::Analyse && !t.ltre.empty()) {
    int other = 0;
    if (!ParseCount(t.ltre, other) || other < 1) t.error = "--ltre needs a population number with --analyse";
  }
  // Stage and element selections only shape a report or chart, so any other tool rejects them.
  for (const char* option : {"--stage", "--element"})
    if (t.error.empty() && std::find(args.begin(), args.end(), option) != args.end() && t.tool != Tool::Report &&
        t.tool != Tool::Chart)
      t.error = std::string(option) + " goes with --report or --chart";
  return t;
}

// Returns a fixed raw string literal, with no formatting applied. The tool options it describes
// are the ones ParseToolOptions handles; the KEY=VALUE options it lists reach the program through
// configArgs. Changing an option in the parser without updating this text leaves the two out of
// step.
std::string UsageText() {
  return R"(Usage: vostrel [MODEL.mp] [OPTIONS]

Stage-structured metapopulation viability analysis.

  vostrel MODEL.mp -RUN=YES [batch options]   run a batch: load, simulate, save with results
  vostrel [MODEL.mp]                          start the desktop program (when built with it)
  vostrel --show-config [options]             print the effective configuration
  vostrel MODEL.mp --check                    read and prepare a model, print every message
  vostrel MODEL.mp --eigen [--pop N] [--csv]  eigen analysis of population N (default 1)
  vostrel MODEL.mp --analyse [--pop N] [--step T] [--ltre M | --ltre-step U] [--csv]
                                              matrix analysis of population N's stage matrix
                                              at time step T (default 1): eigenvalues,
                                              sensitivities, elasticities, convergence, life
                                              history, transient indices; --ltre M compares it
                                              with population M's, --ltre-step U with its own
                                              at time step U
  vostrel --analyse-matrix A.csv [--fecundity F.csv] [--ltre B.csv] [--csv]
                                              the same for a matrix in a CSV file (F: its
                                              fecundity part; default: the first row)
  vostrel MODEL.mp --stochastic-growth [--pop N] [--steps T] [--seed S] [--csv]
                                              the stochastic growth rate of population N:
                                              the small-noise approximation and a simulation
                                              of T drawn matrices (default 100000, seed 1)
  vostrel MODEL.mp --save-as OUT.mp [--copy-data] [--order spatial]
                                              rewrite a model in the current format; into
                                              another folder, --copy-data copies the data
                                              files the model names along; --order spatial
                                              numbers the populations along space (a Hilbert
                                              curve over their coordinates)
  vostrel --report KIND MODEL.mp [--index N] [--stage S | --element R,C] [--csv]
                                              the report of a result or display kind of a model
  vostrel --chart KIND MODEL.mp [--index N] [--stage S | --element R,C] --out FILE.svg
                                              the chart of a result or display kind as SVG
  vostrel --summary MODEL.mp [--out FILE.htm] the model summary, an HTML page (default: beside
                                              the model, MODEL-Summary.htm)
  vostrel --sweep MODEL.mp NAME=FROM:TO:COUNT [NAME=FROM:TO:COUNT ...] [study options]
                                              run the model for every combination of the
                                              values (or NAME=V1,V2,... for those values)
                                              and write one table of risk measures
  vostrel --sensitivity MODEL.mp [NAME ...] [--change 10%] [study options]
                                              scale each parameter (default: the main ones the
                                              model uses) down and up, one at a time, and rank
                                              the effects on the expected minimum abundance
  vostrel --parameters                        the parameters a study can vary (NAME@WHERE)
  vostrel --ensemble STUDY.json [--out FOLDER]
                                              an ensemble study: samples of the parameters'
                                              distributions (Latin hypercube or Saltelli),
                                              each run, global sensitivity and calibration
                                              against observations; stopped, it resumes
  vostrel --landscape LANDSCAPE.json [--out FOLDER]
                                              a model from a habitat suitability raster: one
                                              population per patch, K and the initial
                                              abundance from the description's formulas, the
                                              rest from its template model; writes NAME.mp
                                              and NAME-patches.csv (default: beside the
                                              description)
  vostrel --risk-map MODEL.mp [--patches PATCHES.tif] [--out FOLDER]
                                              run a model made by --landscape (its seed and
                                              replications, all cores) and put the results
                                              on the map: MODEL-risk.gpkg (the patches'
                                              outlines with their local occupancy and
                                              extinction risk, final abundance and K) and
                                              GeoTIFFs of them on the patch raster's grid
                                              (default: beside the model; the patch raster
                                              is the one beside its landscape map file)
    study options: --out FILE.csv (default MODEL-Sweep.csv or MODEL-Sensitivity.csv),
      --csv (print the CSV), --keep-models (save each scenario with its results),
      --workers N (default 0: one per core), RAN=seed (default 1), CHARTS=svg (charts beside
      the table)
  vostrel --help | --version

A model may name a user density-dependence library (a shared library; loading it runs its
code). A batch run started with -RUN=YES on the command line loads it. The tools load it only
when it is trusted (it lies beside the program, or the desktop program was told to trust this
file) or with --allow-library; otherwise they say that it was not loaded and work without it.

KIND is a kind's code or number: the results Trajectory, Harvest, RiskOfLowHarvest, Structure,
AverageStageAbundances, Stages, Occupancy, LocalOccupancy, YearBelow, IntervalExtinctionRisk,
TerminalExtinctionRisk, IntervalExplosionRisk, TerminalExplosionRisk, IntervalPercentDecline,
TerminalPercentDecline, TimeToExtinction, TimeToExplosion; the displays DensityDependenceInR,
ReplacementCurve, Dispersal, DensityDependenceInVitalRates, HabitatChange, VitalRates,
Catastrophe, MigrationDistance, CorrelationDistance, Catastrophe1ProbabilityDistance,
Catastrophe2ProbabilityDistance, RateOfIncrease, ReproductiveValue, InitialDistribution,
StableDistribution, AverageResidence, SensitivityAndElasticity, ...; and for --chart
SimulationTrajectories. --index N: the population, time step or steps to pool of the kind.
--stage S: the stage of VitalRates (its fecundity and survival) and AverageStageAbundances.
--element R,C: the element of DensityDependenceInVitalRates, row R (to) and column C (from);
without it the first element that is not 0 in the population's matrix.

Options are written -KEY=VALUE, --KEY=VALUE or /KEY=VALUE and may also stand, one per line,
in the configuration file QUARNGIS.CFG (looked for beside the model file, in the data folder,
in the current folder and in the program folder; the command line overrides it). A file beside
the model (without a model, in the current folder) comes with the model: its RUN, DAT and RAW
(outside the model's folder and the data folder) are ignored. Three-letter options match any word beginning
with the same three letters (DURATION=50 is DUR=50); any other argument that starts with "-" is
an error. See SECURITY.md.

Capacity limits (fixed for the whole run):
  POP=n   populations (default 500, at most 8004)      STA=n  stages (20, at most 50)
  MAT=n   stage matrices (20, at most 100)             DUR=n  time steps (1001, at most 500 when given)
  REP=n   replications (10000, at most 10000)
  KCH=n, FCH=n, SCH=n   change files (80)

Folders and files:
  DAT=folder   data folder (default: Documents/QUARN Model Files/; "." = current folder)
  DIR=folder   program folder (last place searched for QUARNGIS.CFG)
  RAW[=file]   write the raw data file of every time step (default MODEL.RAW)
  LOA=No       do not load the chart scale file with a model

Simulation:
  RAN=n        initial random seed (0 = from the clock)
  DEL=x        delay of the simulation display, 0..10
  DIS=Map|Trajectories|Text   initial display of the simulation window

Batch runs:
  RUN=YES                  run the model named on the command line and end
  TEX, TEXTRESULTS         also save the text result files
  CHARTS=svg               also save SVG charts of the main results beside them
  SUMMARY[=Yes|No]         also save the model summary beside the model (MODEL-Summary.htm)
  RESULTS=Yes|No           store the results in the saved model (default Yes)
  TIME=Yes|No              record the elapsed time
  DELETE_POPULATION=n      delete population n before the run
  COMPUTE_CONTRIBUTION=Yes also run the model once without each population
  THREADS=n                threads simulating replications (0: one per core; the results
                           never depend on it)

Coupling to a modifier program:
  RPC=name                 socket of the modifier program (a name with "/" is a path,
                           otherwise $XDG_RUNTIME_DIR/name)
  RpcID=n                  identifier passed to the modifier program
  RpcConnectTimeout=s, RpcResponseTimeout=s   time-outs in seconds (10 each)

Display colours: WIN=b x l a w m v e h (nine colour indices 0..15).
Accepted for compatibility with sibling programs, without effect here:
  LIS, MAP, ROW, COL, HAB, FIL, RET, GRA, ADD, PTS, PSH, DRW, TIG, MIG, OUT, PRI, REM,
  EXPORT_VOSTREL, EXPORT_HS_MAP, EXPORT_PATCH_MAP.

More in "man vostrel" and in the user guide (/usr/share/doc/vostrel/index.html when installed
from the packages; the desktop program's Help opens it).
)";
}

}  // namespace vostrel
