#pragma once
// The headline numbers of a run for a notebook's summary of its results: the risks at the
// model's quasi-extinction threshold with their 95% limits, the expected minimum abundance and
// the final abundance, as the scenario tables give them, so a notebook and a sweep agree.

namespace vostrel {

class TScriptModel;

struct TScriptHeadline {
  double Threshold = 0;  // the quasi-extinction threshold
  // The share of replications whose total fell to or below the threshold at any time
  // (interval) and at the end (terminal), with the limits of the risk curves' 95% band
  // (Kolmogorov-Smirnov) around them.
  double IntervalRisk = 0, IntervalLow = 0, IntervalHigh = 0;
  double TerminalRisk = 0, TerminalLow = 0, TerminalHigh = 0;
  double ExpectedMinimum = 0;
  double FinalMean = 0, FinalLow = 0, FinalHigh = 0;  // mean final total with its 95% limits
  double MedianTime = 0;                              // median time to quasi-extinction
};

// NaN for what the results cannot give (fewer than 4 replications). Raises EScriptError (Run)
// when the model holds no results.
TScriptHeadline ScriptHeadline(TScriptModel& model);

}  // namespace vostrel
