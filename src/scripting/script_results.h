#pragma once
// The results of a run as plain arrays for a script: the model's stored results (of a run
// just made, or read from a model file) computed into series by the result kinds, exactly as
// the result windows and the text result files show them. Nothing here accumulates: the
// numbers are the program's own, so a script and a batch run of the same model and seed see
// the same values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scripting/script_abundances.h"

namespace vostrel {

class TVostrel;

// Mean, standard deviation, minimum and maximum at each X (a time step, or a stage).
struct TScriptSummary {
  std::vector<double> X, Mean, SD, Minimum, Maximum;
};

// The probability of falling to or below (extinction), or rising to or above (explosion),
// each threshold, with the 95% confidence band of the Kolmogorov-Smirnov statistic.
struct TScriptRiskCurve {
  std::vector<double> Threshold, Probability, Lower, Upper;
};

// The first crossing of the quasi-extinction (quasi-explosion) level: the probability of
// crossing within each interval of time steps ending at Time, the cumulative probability
// and its 95% confidence band, and the median time to cross (0: fewer than half crossed).
struct TScriptTimeCurve {
  std::vector<double> Time, Probability, Cumulative, Lower, Upper;
  double Median = 0.0;
  double Level = 0.0;  // the abundance threshold of the curve
};

struct TScriptResults {
  int Replications = 0;  // replications the results hold
  int Duration = 0;
  uint32_t Seed = 0;          // the run seed (also of a clock-seeded run); 0 for results read from a file
  bool Interrupted = false;   // the run was stopped before all its replications
  TScriptSummary Trajectory;  // total abundance of the populations in the total, per time step
  TScriptSummary Occupancy;   // populations occupied, per time step
  TScriptSummary Harvest;     // total harvest, per time step
  // Total harvest over the whole run: mean, standard deviation, minimum, maximum.
  std::array<double, 4> TotalHarvest{};
  // The final total abundance at the 5, 25, 50, 75 and 95% levels (empty with fewer than 4
  // replications).
  std::vector<double> FinalAbundancePercentiles;
  // Risk curves and time to quasi-extinction need 4 replications; empty otherwise.
  TScriptRiskCurve IntervalExtinction, TerminalExtinction, IntervalExplosion, TerminalExplosion;
  TScriptTimeCurve QuasiExtinction, QuasiExplosion;
  // Per population (index 0 is population 1), the final abundance of every stage (X: stage
  // 1, 2, ...); empty for a model with one stage.
  std::vector<TScriptSummary> FinalStages;
  // Per population (index 0 is population 1), its abundance per time step.
  std::vector<TScriptSummary> PopulationTrajectories;
  // Per population (X: population 1, 2, ...): time steps it was occupied, and time steps it
  // spent extinct.
  TScriptSummary LocalOccupancy, LocalExtinctionDuration;
  // Per population (index 0 is population 1): the share of replications that ended with it at
  // or below its local threshold. Empty for results read from a model file, which do not hold it.
  std::vector<double> LocalExtinctionRisk;
  // The probability of a decline of the total by at least each percentage (Threshold: the
  // percent decline) from its initial value, at any time and at the end; and the probability
  // of a total harvest of at most each threshold. Need 4 replications; empty otherwise.
  TScriptRiskCurve IntervalDecline, TerminalDecline, HarvestRisk;
  // The mean over replications of the smallest total abundance; NaN with fewer than 4
  // replications (as the studies' table).
  double ExpectedMinimumAbundance = 0.0;
  // Every replication's abundances, when the run was asked for them (TScriptRunOptions).
  TScriptAbundances Abundances;
  std::vector<std::string> Messages;  // the run's warnings and diagnostics, as the program lists them
  // The Messages a binding raises as its language's warnings: all but the survival diagnostic
  // ("Avg(S1) = ..."), which every stochastic run reports and which warns of nothing.
  std::vector<std::string> Warnings;
};

// True when the model holds results.
bool HasScriptResults(const TVostrel& model);
// The results the model holds; raises EScriptError (Run) when it holds none.
TScriptResults ScriptResults(const TVostrel& model);

}  // namespace vostrel
