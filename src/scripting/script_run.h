#pragma once
// A simulation run for a script: the model as it stands, with a seed, a number of workers and
// a progress callback, run headless exactly as a batch run runs it (the same seed gives the
// same results as a batch run of the same model, whatever the number of workers). The
// results stay in the model, so saving it afterwards saves them.
//
// The simulation runs on a thread of its own while the calling thread waits for it and calls
// the progress callback, so the callback always runs on the caller's thread: where an
// interpreter checks for an interrupt (Ctrl-C) only on its main thread, the callback can.
// A binding releases its interpreter lock around the run and takes it in the callback.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "scripting/script_results.h"

namespace vostrel {

class TScriptModel;
class TScriptRunMark;

// Called on the caller's thread about every `kScriptProgressInterval` while the run lasts,
// with the replications done and the replications of the run; returning false stops the run
// at the end of the replication in progress.
inline constexpr std::chrono::milliseconds kScriptProgressInterval{50};
using TScriptProgress = std::function<bool(int done, int total)>;

// The largest seed the configuration's seed option (RAN) takes, so that a batch run can repeat
// any seed a script used.
inline constexpr uint32_t kMaxScriptSeed = 2147483647;

struct TScriptRunOptions {
  // The run seed (1 to kMaxScriptSeed); none or 0: a seed from the clock, reported in the
  // results. Larger seeds raise EScriptError (Value).
  std::optional<uint32_t> Seed;
  uint32_t Workers = 1;  // threads simulating replications; 0: one per core
  TScriptProgress Progress;
  // Keep the abundance of every replication, population and time step (script_abundances.h):
  // the run then uses one worker, and is refused before it starts when the array would not fit.
  bool Abundances = false;
};

// Runs the model and returns its results; a run stopped by the callback returns the results
// of the replications done, marked Interrupted. Raises EScriptError (Run) with the run's
// messages when the model cannot be run (preparation failed, the user library refused), and
// when it is running already (TScriptRunMark). A density function that leaves a number that
// is not finite in its matrix ends the run with EScriptError (Value) naming the population and
// the element.
TScriptResults RunScriptModel(TScriptModel& model, const TScriptRunOptions& options);
// The same for a model marked as running by the caller.
TScriptResults RunScriptModel(const TScriptRunMark& running, const TScriptRunOptions& options);

// The results the model holds (ScriptResults), marked Interrupted when they hold fewer
// replications than their run was to make.
TScriptResults ScriptModelResults(const TScriptModel& model);

}  // namespace vostrel
