#pragma once
// The two studies over a model: a sweep (every combination of the values of one or more
// parameters, each given as NAME=FROM:TO:COUNT or NAME=V1,V2,...) and a sensitivity analysis (each parameter
// scaled down and up by a relative change, one at a time, ranked by its effect on the expected
// minimum abundance, then on the extinction risk). Every scenario is checked before the first
// one runs, and a parameter the model does not use is named in a notice; the runs go one after another, and the caller's progress callback, called after
// each, may end the study early, keeping the scenarios finished.

#include <functional>
#include <string>
#include <vector>

#include "scenario/scenario_measures.h"
#include "scenario/scenario_parameter.h"

namespace vostrel {

class TScenarioRunner;

struct TSweepAxis {
  TScenarioParameter Parameter;
  double From = 0, To = 0;
  int Count = 1;
  std::vector<double> Listed;  // values given one by one (NAME=V1,V2,...); then Count is their number
  // The listed values, or Count values evenly from From to To (From alone when Count is 1):
  // From + i x step, rounded to the decimals of From, To and the step, so that 0.1:0.5:5 gives
  // 0.3 and not 0.30000000000000004.
  std::vector<double> Values() const;
};

// Parses NAME=FROM:TO:COUNT (a range) or NAME=V1,V2,... (the values themselves) against the
// model; false with the message.
bool ParseSweepAxis(const std::string& text, const TVostrel& model, TSweepAxis& axis, std::string& error);
// Each of `texts` as ParseSweepAxis parses it; false with the first refusal.
bool ParseSweepAxes(const std::vector<std::string>& texts, const TVostrel& model, std::vector<TSweepAxis>& axes,
                    std::string& error);

struct TScenarioRow {
  std::vector<double> Values;  // of the parameters, in axis order
  TScenarioMeasures Measures;
};

struct TStudyProgress {
  // Called after every scenario with (done, total, what ran); returning false ends the study.
  std::function<bool(int done, int total, const std::string& scenario)> Step;
  // With a folder: each scenario's model is saved there with its results (NAME-S1.mp, ...).
  std::string KeepFolder, KeepBase;
};

// The models a sweep of `total` scenarios keeps with `progress` (none without a KeepFolder).
std::vector<std::string> SweepKeptModels(const TStudyProgress& progress, int total);

struct TSweepResult {
  std::vector<TScenarioRow> Rows;  // the first axis varies slowest
  int Total = 0;                   // scenarios asked for
  std::string Error;               // a refusal before the runs, or a failed run
  bool Refused = false;            // Error is a refusal: nothing ran
  std::vector<std::string> Notices;  // parameters the model does not use
};

// The most scenarios one sweep runs.
inline constexpr int kMaxScenarios = 10000;

// Refuses (Refused, nothing run) a parameter swept twice, more than kMaxScenarios scenarios,
// and any value or combination of values that model preparation refuses.
TSweepResult RunSweep(TScenarioRunner& runner, const std::vector<TSweepAxis>& axes, const TStudyProgress& progress);

struct TSensitivityRow {
  TScenarioParameter Parameter;
  TScenarioMeasures Low, High;  // scaled by 1 - change and 1 + change
  double MinimumEffect = 0;     // High.ExpectedMinimum - Low.ExpectedMinimum
  double RiskEffect = 0;        // High.IntervalRisk - Low.IntervalRisk
};

struct TSensitivityResult {
  double Change = 0.1;
  TScenarioMeasures Base;
  std::vector<TSensitivityRow> Rows;  // ranked, largest effect first
  bool Complete = false;              // every parameter ran
  std::string Error;                  // a refusal before the runs, or a failed run
  bool Refused = false;               // Error is a refusal: nothing ran
  // Parameters left out because a scaled value is refused, and parameters the model does not
  // use.
  std::vector<std::string> Notices;
};

// The parameters a sensitivity analysis varies when none are named: those the model uses.
std::vector<std::string> DefaultSensitivityParameters(const TVostrel& model);
// The parameters named NAME@WHERE, or with no names the defaults above; false with the first
// refusal, or when there is no parameter to vary.
bool ParseSensitivityParameters(const std::vector<std::string>& names, const TVostrel& model,
                                std::vector<TScenarioParameter>& parameters, std::string& error);

// Every model a sensitivity analysis of `parameters` may keep with `progress`.
std::vector<std::string> SensitivityKeptModels(const TStudyProgress& progress,
                                               const std::vector<TScenarioParameter>& parameters);

// A parameter that cannot take the change (its scaled value is refused) is left out with a
// notice; the study is refused only when no parameter is left. Each kept model is named after
// its parameter and side (NAME-K@all-Low.mp), as the table's rows are.
TSensitivityResult RunSensitivity(TScenarioRunner& runner, const std::vector<TScenarioParameter>& parameters,
                                  double change, const TStudyProgress& progress);

// Ranks rows by the size of their effect on the expected minimum abundance, then on the risk;
// equal effects keep their order.
void RankSensitivity(std::vector<TSensitivityRow>& rows);

}  // namespace vostrel
