#pragma once
// The scenario studies for a script: a sweep and a sensitivity analysis of a model file, run
// by the same scenario code as the program's --sweep and --sensitivity tools with a seed and a
// number of workers, returning the table those tools write to their CSV file. A refusal (a bad
// name or value, found before any run) raises EScriptError (Value) with the tools' message; a
// file that cannot be read raises Read; a run that fails raises Run.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scenario/scenario_table.h"

namespace vostrel {

// One swept parameter, NAME@WHERE, with its values: the values themselves, or a range written
// as the command line writes it, "FROM:TO:COUNT". A range is only ever a text, so that no
// list of three values can be read as one.
struct TScriptSweepAxis {
  std::string Name;
  std::vector<double> Values;
  std::string Range;  // "FROM:TO:COUNT"; when not empty, Values is ignored
};

struct TScriptStudyOptions {
  uint32_t Seed = 1;     // the run seed of every scenario (1 to kMaxScriptSeed)
  uint32_t Workers = 0;  // replication workers of each run; 0: one per core
  // Called on the caller's thread after each scenario with (done, total); returning false ends
  // the study, keeping the scenarios finished.
  std::function<bool(int done, int total)> Progress;
};

struct TScriptStudy {
  TStudyTable Table;
  bool Interrupted = false;  // the progress callback ended it early
  // Parameters left out or not used by the model; the bindings raise them as warnings.
  std::vector<std::string> Notices;
};

// Every combination of the axes' values, the first axis varying slowest.
TScriptStudy ScriptSweep(const std::string& path, const std::vector<TScriptSweepAxis>& axes,
                         const TScriptStudyOptions& options);

// Each named parameter (none: the main ones the model uses) scaled by 1 - change and
// 1 + change, 0 < change < 1.
TScriptStudy ScriptSensitivity(const std::string& path, const std::vector<std::string>& names, double change,
                               const TScriptStudyOptions& options);

}  // namespace vostrel
