#include "ensemble/ensemble_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "ensemble/calibration.h"
#include "ensemble/ensemble_analysis.h"
#include "ensemble/ensemble_samples.h"
#include "model/vostrel.h"
#include "results/risk_measures.h"
#include "scenario/command_inputs.h"
#include "scenario/scenario_runner.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/output_folder.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

namespace fs = std::filesystem;

std::string Folder(const TStudy& study, const TEnsembleOptions& options) {
  return options.Folder.empty() ? DefaultEnsembleFolder(study) : options.Folder;
}

// The thresholds at which each sample's interval extinction risk curve is kept: 21 from 0 to
// the model's initial total abundance.
std::vector<double> CurveThresholds(const TVostrel& base) {
  const double top = std::max(1.0, std::round(InitialTotalCounted(base)));
  std::vector<double> thresholds;
  for (int k = 0; k <= 20; ++k) thresholds.push_back(top * k / 20);
  return thresholds;
}

std::string MeasuresHead(const TStudy& study, const std::vector<double>& thresholds) {
  std::string head = "Sample,Status";
  for (const std::string& m : study.Measures) head += "," + m;
  if (study.Observed) head += ",Distance";
  for (double t : thresholds) head += "," + std::string(kRiskColumn) + TableNumberText(t);
  return head;
}

constexpr const char* kMeasuresFile = "measures.csv";
constexpr const char* kSamplesFile = "samples.csv";
constexpr const char* kPartPrefix = "measures.part-";

std::string PartFile(int rank) { return kPartPrefix + std::to_string(rank) + ".csv"; }
// A table of ten million samples with a long risk curve stays below this.
constexpr uint64_t kMaxTableBytes = uint64_t(4) << 30;

// The rows of a study's measures tables that a resumed study keeps, and why the others went.
struct TFoundRows {
  std::map<int, std::string> Rows;    // by sample
  std::vector<std::string> Dropped;   // "FILE, line N: why"
};

bool NumberOrEmpty(const std::string& text) {
  if (text.empty()) return true;
  char* end = nullptr;
  const double x = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(x);
}

// Why `f`, a row of a measures table with `columns` fields, cannot be a sample of this study's
// `total`, or empty with the sample's number in `sample`: its sample is one of the design's, it
// ran ("ok", numbers or nothing in every other field) or was refused (nothing there).
std::string RowProblem(const std::vector<std::string>& f, std::size_t columns, int total, int& sample) {
  if (f.size() != columns)
    return "it has " + std::to_string(f.size()) + " fields where the heading has " + std::to_string(columns);
  const std::string& number = f[0];
  // The digits are checked before they become a number: any length, any sign is refused here.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(number) < 1 || std::stoi(number) > total)
    return "sample \"" + number + "\" is not one of the design's 1 to " + std::to_string(total);
  sample = std::stoi(number);
  const bool ok = f[1] == "ok";
  if (!ok && f[1].rfind("refused: ", 0) != 0) return "its status \"" + f[1] + "\" is neither ok nor a refusal";
  for (std::size_t c = 2; c < f.size(); ++c) {
    if (!ok && !f[c].empty()) return "a refused sample has the value \"" + f[c] + "\"";
    if (!NumberOrEmpty(f[c])) return "\"" + f[c] + "\" is not a number";
  }
  return {};
}

// The rows of the table `name` written whole (a row cut off by a stop is dropped quietly, every
// other row that cannot be this study's with its reason), by sample.
void ReadFinishedRows(const TOutputFolder& folder, const std::string& name, const std::string& head, int total,
                      TFoundRows& found) {
  std::string text, problem;
  bool missing = false;
  if (!folder.ReadFile(name, text, problem, kMaxTableBytes, &missing)) {
    if (!missing)
      found.Dropped.push_back(folder.File(name) + " cannot be read (" + problem + "); its rows are not used");
    return;
  }
  const std::size_t columns = SplitCsvLine(head).size();
  std::size_t at = 0;
  int number = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // no line end: cut off
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    const std::string where = folder.File(name) + ", line " + std::to_string(number) + ": ";
    if (number == 1) {
      if (TidyCsvLine(line) == head) continue;
      found.Dropped.push_back(where + "the heading is not this study's; none of its rows is used");
      return;
    }
    int sample = 0;
    std::string why = RowProblem(SplitCsvLine(line), columns, total, sample);
    if (why.empty()) {
      const auto [it, added] = found.Rows.emplace(sample, TidyCsvLine(line));
      if (!added && it->second != TidyCsvLine(line)) why = "sample " + std::to_string(sample) + " has another row already";
    }
    if (!why.empty()) found.Dropped.push_back(where + why + "; the row is dropped");
  }
}

std::string Duration(double seconds) {
  char text[40];
  if (seconds < 90) std::snprintf(text, sizeof text, "%.0f s", seconds);
  else if (seconds < 5400) std::snprintf(text, sizeof text, "%.0f min", seconds / 60);
  else std::snprintf(text, sizeof text, "%.1f h", seconds / 3600);
  return text;
}

// The model's parameters for the study's names; whether each takes whole numbers.
bool ResolveParameters(const TStudy& study, const TScenarioRunner& runner, std::vector<TScenarioParameter>& parameters,
                       std::vector<bool>& whole, std::string& error) {
  parameters.assign(study.Parameters.size(), {});
  whole.clear();
  for (std::size_t p = 0; p < parameters.size(); ++p) {
    if (!ParseScenarioParameter(study.Parameters[p].Name, runner.Base(), parameters[p], error)) {
      error = study.File + ": parameters[" + std::to_string(p) + "]: " + error;
      return false;
    }
    whole.push_back(parameters[p].Spec->Whole);
  }
  std::vector<const TScenarioParameter*> given;
  std::vector<std::string> names;
  for (std::size_t p = 0; p < parameters.size(); ++p) {
    given.push_back(&parameters[p]);
    names.push_back("parameters[" + std::to_string(p) + "] \"" + study.Parameters[p].Name + "\"");
  }
  if (std::string shared = SharedValueError(given, "given", names); !shared.empty()) {
    error = study.File + ": " + shared;
    return false;
  }
  return true;
}

// Everything a share needs: the runner with the model, the parameters, the samples, the
// observations.
struct TStudyWork {
  std::unique_ptr<TScenarioRunner> Runner;
  std::vector<TScenarioParameter> Parameters;
  TEnsembleSamples Samples;
  std::vector<TObservation> Observations;
  std::vector<double> Thresholds;  // of the risk curve kept for every sample
  std::string Head;                // of the measures table
  TCommandInputs Inputs;           // the study, the model with its files, the observations
};

bool LoadWork(const TStudy& study, TStudyWork& work, std::string& error) {
  TScenarioOptions runOptions;
  runOptions.Seed = std::to_string(study.Seed);
  runOptions.Workers = study.Workers;
  runOptions.Replications = study.Replications;
  work.Runner = std::make_unique<TScenarioRunner>(study.Model, runOptions);
  if (!work.Runner->Load(error)) return false;
  std::vector<bool> whole;
  if (!ResolveParameters(study, *work.Runner, work.Parameters, whole, error)) return false;
  const TVostrel& base = work.Runner->Base();
  if (study.Observed &&
      !ReadObservations(study.Observed->File, {base.MaxDur, base.Pops}, work.Observations, error))
    return false;
  work.Samples = DrawSamples(study, whole);
  work.Thresholds = CurveThresholds(base);
  work.Head = MeasuresHead(study, work.Thresholds);
  work.Inputs.Add(study.File);
  work.Inputs.AddModel(study.Model, &base);
  if (study.Observed) work.Inputs.Add(study.Observed->File);
  return true;
}

// Sample k's row of the measures table.
std::string SampleRow(const TStudy& study, TStudyWork& work, int k) {
  std::vector<TScenarioChange> changes;
  for (std::size_t p = 0; p < work.Parameters.size(); ++p)
    changes.push_back({&work.Parameters[p], work.Samples.Values[std::size_t(k)][p], false});
  TScenarioMeasures measures;
  std::string refusal;
  std::string row = std::to_string(k + 1);
  if (!work.Runner->Run(changes, {}, measures, refusal)) {
    row += "," + CsvText("refused: " + refusal);
    for (std::size_t i = 0; i < study.Measures.size() + work.Thresholds.size(); ++i) row += ",";
    if (study.Observed) row += ",";
    return row;
  }
  row += ",ok";
  const std::vector<double> values = MeasureValues(measures);
  const std::vector<std::string>& all = MeasureNames();
  for (const std::string& m : study.Measures)
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == m) row += "," + TableNumberText(values[i]);
  if (study.Observed) {
    const TVostrel& result = work.Runner->Result();
    row += "," + TableNumberText(TrajectoryDistance(work.Observations, [&result](int pop, int t) {
             return pop == 0 ? double(result.Tot0Time[std::size_t(t)])
                             : double(result.TotTime(std::size_t(pop), std::size_t(t)));
           }));
  }
  // The interval extinction risk curve: the share of replications whose smallest total is at or
  // below each threshold.
  const TVostrel& result = work.Runner->Result();
  for (double t : work.Thresholds) {
    int below = 0;
    for (int r = 1; r <= result.Replication; ++r) below += double(result.PopMinima[std::size_t(r)]) <= t ? 1 : 0;
    row += "," + TableNumberText(result.Replication > 0 ? double(below) / result.Replication : std::nan(""));
  }
  return row;
}

// measures.csv with every checked row of it and of the ranks' parts, in sample order; the parts
// removed. The rows, and why the others were dropped.
TFoundRows FoldParts(const TOutputFolder& folder, const TStudyWork& work) {
  TFoundRows found;
  const int total = int(work.Samples.Values.size());
  ReadFinishedRows(folder, kMeasuresFile, work.Head, total, found);
  const std::vector<std::string> parts = folder.Names(kPartPrefix);
  for (const std::string& part : parts) ReadFinishedRows(folder, part, work.Head, total, found);
  std::string text = work.Head + "\n";
  for (const auto& [sample, row] : found.Rows) text += row + "\n";
  folder.WriteFile(kMeasuresFile, text);
  for (const std::string& part : parts) folder.RemoveFile(part);
  return found;
}

// Tells what a resumed study took from the tables it found, and what it dropped.
void ReportFound(const TFoundRows& found, const TOutputFolder& folder) {
  constexpr std::size_t kShown = 20;
  for (std::size_t i = 0; i < found.Dropped.size() && i < kShown; ++i)
    WarningMsg(found.Dropped[i]);
  if (found.Dropped.size() > kShown)
    WarningMsg(std::to_string(found.Dropped.size() - kShown) + " more rows or tables in " + folder.Path() +
               " are not used");
  if (!found.Rows.empty())
    InfoMsg(std::to_string(found.Rows.size()) + " samples are taken from the tables in " + folder.Path() +
            " and not run again");
}

// The folder of a study, checked (never a link) and held open.
TOutputFolder OpenFolder(const TStudy& study, const TEnsembleOptions& options, bool create) {
  return TOutputFolder::Open(Folder(study, options), create);
}

// Every file a study writes into `folder`, and those of `extra`: none may be an input.
std::string OutputProblem(const TStudy& study, const TStudyWork& work, const std::string& folder,
                          std::vector<std::string> extra) {
  std::vector<std::string> outputs{kSamplesFile, kMeasuresFile};
  for (std::string& name : EnsembleAnalysisNames(study)) outputs.push_back(std::move(name));
  outputs.insert(outputs.end(), extra.begin(), extra.end());
  for (std::string& name : outputs) name = AddDirectorySeparator(folder) + name;
  return work.Inputs.Problem(outputs, "study's output file");
}

bool Prepare(const TStudy& study, const TEnsembleOptions& options, const TStudyWork& work, std::string& error) {
  // Checked before the folder is made: an input there is never replaced or removed.
  if (error = OutputProblem(study, work, Folder(study, options), {}); !error.empty()) return false;
  const TOutputFolder folder = OpenFolder(study, options, true);
  // The parts of a stopped job are folded in and removed: they must not be inputs either.
  if (error = OutputProblem(study, work, folder.Path(), folder.Names(kPartPrefix)); !error.empty()) return false;
  // The samples are written before any run; a resumed study must continue the same ones.
  std::string samplesText;
  for (const std::string& line : SamplesCsv(study, work.Samples)) samplesText += line + "\n";
  std::string old, problem;
  bool missing = false;
  if (folder.ReadFile(kSamplesFile, old, problem, kMaxTableBytes, &missing)) {
    if (TidyCsvText(old) != samplesText) {
      error = folder.File(kSamplesFile) + " holds the samples of another study description (its parameters, design "
              "or seed changed); remove the folder " + folder.Path() + " to start this study afresh";
      return false;
    }
    if (old != samplesText) folder.WriteFile(kSamplesFile, samplesText);  // the same samples, written as now
  } else if (missing) {
    folder.WriteFile(kSamplesFile, samplesText);
  } else {
    error = "cannot read " + folder.File(kSamplesFile) + ": " + problem;
    return false;
  }
  ReportFound(FoldParts(folder, work), folder);
  return true;
}

bool RunShare(const TStudy& study, const TEnsembleOptions& options, TStudyWork& work, int rank, int ranks,
              std::string& error) {
  const TOutputFolder folder = OpenFolder(study, options, false);
  const int total = int(work.Samples.Values.size());
  TFoundRows finished;
  ReadFinishedRows(folder, kMeasuresFile, work.Head, total, finished);
  // One process appends to the table itself; a rank to a part of its own.
  const std::string file = ranks == 1 ? kMeasuresFile : PartFile(rank);
  if (ranks > 1) {
    if (error = OutputProblem(study, work, folder.Path(), {file}); !error.empty()) return false;
    folder.WriteFile(file, work.Head + "\n");
  }
  // Appended row by row, each flushed, so that a stop loses at most the row being written; never
  // through a symbolic link planted in the folder.
  std::string problem;
  const int fd = folder.OpenFile(file, true, problem);
  std::unique_ptr<FILE, int (*)(FILE*)> out(fd >= 0 ? ::fdopen(fd, "ab") : nullptr, &std::fclose);
  if (!out) {
    if (fd >= 0) ::close(fd);
    error = "cannot write " + folder.File(file) + (problem.empty() ? std::string() : ": " + problem);
    return false;
  }
  int mine = 0, done = 0;
  for (int k = rank; k < total; k += ranks) mine += finished.Rows.count(k + 1) ? 0 : 1;
  const auto start = std::chrono::steady_clock::now();
  for (int k = rank; k < total; k += ranks) {
    if (finished.Rows.count(k + 1)) continue;
    const std::string row = SampleRow(study, work, k) + "\n";
    if (std::fputs(row.c_str(), out.get()) < 0 || std::fflush(out.get()) != 0) {
      error = "cannot write " + folder.File(file);
      return false;
    }
    ++done;
    if (options.Progress) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double left = elapsed / done * (mine - done);
      // A rank runs every ranks-th sample: what is left is its own share's, not the study's.
      options.Progress("Sample " + std::to_string(k + 1) + " of " + std::to_string(total) + " done (" +
                       std::to_string(mine - done) + " left" + (ranks > 1 ? " on this rank" : "") +
                       (mine > done ? ", about " + Duration(left) + " to go" : "") + ")");
    }
    if (options.Going && !options.Going()) {
      std::fclose(out.release());
      error = kEnsembleStopped;
      return false;
    }
  }
  if (std::fclose(out.release()) != 0) {
    error = "cannot write " + folder.File(file);
    return false;
  }
  return true;
}

bool Finish(const TStudy& study, const TEnsembleOptions& options, const TStudyWork& work, std::string& error) {
  const TOutputFolder folder = OpenFolder(study, options, false);
  const TFoundRows found = FoldParts(folder, work);
  for (const std::string& dropped : found.Dropped) WarningMsg(dropped);
  // The samples of every rank are in the table now: the last line counts them all.
  if (options.Progress)
    options.Progress("Samples done: " + std::to_string(found.Rows.size()) + " of " +
                     std::to_string(work.Samples.Values.size()));
  return WriteEnsembleAnalyses(study, work.Samples, work.Head, found.Rows, folder, error);
}

// The step's result, a folder or file that cannot be used made its error.
bool Guarded(std::string& error, const std::function<bool()>& step) {
  try {
    return step();
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace

std::string DefaultEnsembleFolder(const TStudy& study) {
  const fs::path file(study.File);
  return (file.parent_path() / (file.stem().string() + "-Ensemble")).string();
}

bool PrepareEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error) {
  TStudyWork work;
  return LoadWork(study, work, error) && Guarded(error, [&] { return Prepare(study, options, work, error); });
}

bool RunEnsembleShare(const TStudy& study, const TEnsembleOptions& options, int rank, int ranks, std::string& error) {
  TStudyWork work;
  return LoadWork(study, work, error) &&
         Guarded(error, [&] { return RunShare(study, options, work, rank, ranks, error); });
}

bool FinishEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error) {
  TStudyWork work;
  return LoadWork(study, work, error) && Guarded(error, [&] { return Finish(study, options, work, error); });
}

int RunEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error) {
  // One process draws the design once for all three steps.
  TStudyWork work;
  const bool ok = LoadWork(study, work, error) && Guarded(error, [&] {
                    return Prepare(study, options, work, error) && RunShare(study, options, work, 0, 1, error) &&
                           Finish(study, options, work, error);
                  });
  return ok ? 0 : 1;
}

}  // namespace vostrel
