/*
 * Fills a TScriptHeadline from the model's results. It takes the scenario measures, computed with
 * the document's plot settings, and adds a Kolmogorov-Smirnov band around each risk from the
 * model's replication count.
 */
#include "scripting/script_headline.h"

#include <algorithm>
#include <cmath>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "results/risk_measures.h"
#include "scenario/scenario_measures.h"
#include "scripting/script_error.h"
#include "scripting/script_model.h"
#include "scripting/script_results.h"

namespace vostrel {

namespace {

// The risk curves' 95% band around `risk`: the Kolmogorov-Smirnov bound of the replications on
// either side, clipped to 0 and 1.
void Limits(double risk, int replications, double& low, double& high) {
  // Both limits start as NaN, so a NaN risk or fewer than one replication leaves the band NaN.
  low = high = std::nan("");
  if (std::isnan(risk) || replications < 1) return;
  const double d = ksD95(replications);
  // If ksD95 gave 0.1, a risk of 0.05 would give limits 0 (clipped from -0.05) and 0.15.
  low = std::max(0.0, risk - d);
  high = std::min(1.0, risk + d);
}

}  // namespace

TScriptHeadline ScriptHeadline(TScriptModel& model) {
  // This throws before any measure is computed.
  if (!HasScriptResults(model.Model())) throw EScriptError(TScriptErrorKind::Run, "The model holds no results");
  const int replications = model.Model().Replication;  // as the risk curves count them
  const TScenarioMeasures m = MeasureResults(model.Model(), model.Document().PlotSettings());
  TScriptHeadline h;
  h.Threshold = m.Threshold;
  h.IntervalRisk = m.IntervalRisk;
  h.TerminalRisk = m.TerminalRisk;
  Limits(m.IntervalRisk, replications, h.IntervalLow, h.IntervalHigh);
  Limits(m.TerminalRisk, replications, h.TerminalLow, h.TerminalHigh);
  h.ExpectedMinimum = m.ExpectedMinimum;
  h.FinalMean = m.FinalMean;
  h.FinalLow = m.FinalLow;
  h.FinalHigh = m.FinalHigh;
  h.MedianTime = m.MedianTime;
  return h;
}

}  // namespace vostrel
