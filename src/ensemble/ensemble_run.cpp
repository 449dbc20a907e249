#include "ensemble/ensemble_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "ensemble/calibration.h"
#include "ensemble/ensemble_analysis.h"
#include "ensemble/ensemble_samples.h"
#include "model/vostrel.h"
#include "results/risk_measures.h"
#include "scenario/scenario_runner.h"
#include "util/file_safety.h"
#include "util/textfile.h"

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
  for (double t : thresholds) head += "," + std::string(kRiskColumn) + CsvNumber(t);
  return head;
}

std::string PartFile(const std::string& folder, int rank) {
  return (fs::path(folder) / ("measures.part-" + std::to_string(rank) + ".csv")).string();
}

// The rows of a measures table written whole (a row cut off by a stop is dropped), by sample.
void ReadFinishedRows(const std::string& file, const std::string& head, std::map<int, std::string>& rows) {
  std::string text, problem;
  if (!ReadRegularFile(file, text, problem)) return;
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // no line end: cut off
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      first = false;
      if (line != head) return;  // another study's table
      continue;
    }
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    try {
      rows[std::stoi(line.substr(0, comma))] = line;
    } catch (const std::exception&) {
    }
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
  if (study.Observed && !ReadObservations(study.Observed->File, work.Observations, error)) return false;
  const TVostrel& base = work.Runner->Base();
  for (const TObservation& o : work.Observations)
    if (o.Population > base.Pops || o.Time > base.MaxDur) {
      error = study.Observed->File + ": an observation at time " + std::to_string(o.Time) + " of population " +
              std::to_string(o.Population) + " lies outside the model (" + std::to_string(base.Pops) +
              " populations, " + std::to_string(base.MaxDur) + " time steps)";
      return false;
    }
  work.Samples = DrawSamples(study, whole);
  work.Thresholds = CurveThresholds(base);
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
      if (all[i] == m) row += "," + CsvNumber(values[i]);
  if (study.Observed) {
    const TVostrel& result = work.Runner->Result();
    row += "," + CsvNumber(TrajectoryDistance(work.Observations, [&result](int pop, int t) {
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
    row += "," + CsvNumber(result.Replication > 0 ? double(below) / result.Replication : std::nan(""));
  }
  return row;
}

// measures.csv with every whole row of it and of the ranks' parts, in sample order; the parts
// removed.
void FoldParts(const std::string& folder, const std::string& head) {
  const std::string file = (fs::path(folder) / "measures.csv").string();
  std::map<int, std::string> rows;
  ReadFinishedRows(file, head, rows);
  std::vector<fs::path> parts;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("measures.part-", 0) == 0) parts.push_back(e.path());
  for (const fs::path& part : parts) ReadFinishedRows(part.string(), head, rows);
  std::string text = head + "\n";
  for (const auto& [sample, row] : rows) text += row + "\n";
  SafeWriteFile(file, text);
  for (const fs::path& part : parts) fs::remove(part);
}

}  // namespace

std::string DefaultEnsembleFolder(const TStudy& study) {
  const fs::path file(study.File);
  return (file.parent_path() / (file.stem().string() + "-Ensemble")).string();
}

bool PrepareEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error) {
  TStudyWork work;
  if (!LoadWork(study, work, error)) return false;
  const std::string folder = Folder(study, options);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder + ": " + ec.message();
    return false;
  }
  // The samples are written before any run; a resumed study must continue the same ones.
  std::string samplesText;
  for (const std::string& line : SamplesCsv(study, work.Samples)) samplesText += line + "\n";
  const std::string samplesFile = (fs::path(folder) / "samples.csv").string();
  try {
    std::string old, problem;
    if (fs::exists(samplesFile)) {
      if (!ReadRegularFile(samplesFile, old, problem)) {
        error = "cannot read " + samplesFile + ": " + problem;
        return false;
      }
      if (old != samplesText) {
        error = samplesFile + " holds the samples of another study description (its parameters, design or seed "
                              "changed); remove the folder " + folder + " to start this study afresh";
        return false;
      }
    } else {
      SafeWriteFile(samplesFile, samplesText);
    }
    FoldParts(folder, MeasuresHead(study, work.Thresholds));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool RunEnsembleShare(const TStudy& study, const TEnsembleOptions& options, int rank, int ranks, std::string& error) {
  TStudyWork work;
  if (!LoadWork(study, work, error)) return false;
  const std::string folder = Folder(study, options), head = MeasuresHead(study, work.Thresholds);
  std::map<int, std::string> finished;
  ReadFinishedRows((fs::path(folder) / "measures.csv").string(), head, finished);
  // One process appends to the table itself; a rank to a part of its own.
  const std::string file = ranks == 1 ? (fs::path(folder) / "measures.csv").string() : PartFile(folder, rank);
  if (ranks > 1) {
    try {
      SafeWriteFile(file, head + "\n");
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }
  // Appended row by row, each flushed, so that a stop loses at most the row being written; never
  // through a symbolic link planted in the folder.
  std::string problem;
  const int fd = OpenOutputFile(file, true, problem);
  std::unique_ptr<FILE, int (*)(FILE*)> out(fd >= 0 ? ::fdopen(fd, "ab") : nullptr, &std::fclose);
  if (!out) {
    if (fd >= 0) ::close(fd);
    error = "cannot write " + file + (problem.empty() ? std::string() : ": " + problem);
    return false;
  }
  const int total = int(work.Samples.Values.size());
  int mine = 0, done = 0;
  for (int k = rank; k < total; k += ranks) mine += finished.count(k + 1) ? 0 : 1;
  const auto start = std::chrono::steady_clock::now();
  for (int k = rank; k < total; k += ranks) {
    if (finished.count(k + 1)) continue;
    const std::string row = SampleRow(study, work, k) + "\n";
    if (std::fputs(row.c_str(), out.get()) < 0 || std::fflush(out.get()) != 0) {
      error = "cannot write " + file;
      return false;
    }
    ++done;
    if (options.Progress) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double left = elapsed / done * (mine - done);
      options.Progress("Sample " + std::to_string(k + 1) + " of " + std::to_string(total) + " done (" +
                       std::to_string(mine - done) + " left" +
                       (mine > done ? ", about " + Duration(left) + " to go" : "") + ")");
    }
    if (options.Going && !options.Going()) {
      std::fclose(out.release());
      error = kEnsembleStopped;
      return false;
    }
  }
  if (std::fclose(out.release()) != 0) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

bool FinishEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error) {
  TStudyWork work;
  if (!LoadWork(study, work, error)) return false;
  const std::string folder = Folder(study, options);
  try {
    FoldParts(folder, MeasuresHead(study, work.Thresholds));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return WriteEnsembleAnalyses(study, work.Samples, folder, error);
}

int RunEnsemble(const TStudy& study, const TEnsembleOptions& options, std::string& error) {
  if (!PrepareEnsemble(study, options, error) || !RunEnsembleShare(study, options, 0, 1, error) ||
      !FinishEnsemble(study, options, error))
    return 1;
  return 0;
}

}  // namespace vostrel
