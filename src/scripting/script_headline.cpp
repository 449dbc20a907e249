#include "scripting/script_headline.h"

#include <algorithm>
#include <cmath>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "scenario/scenario_measures.h"
#include "scripting/script_model.h"
#include "scripting/script_results.h"

namespace vostrel {

namespace {

// The curve's band around `risk` at `threshold`: the half widths of its point at or below the
// threshold (the curve is a step function there), clipped to 0 and 1.
void Limits(const TScriptRiskCurve& curve, double threshold, double risk, double& low, double& high) {
  low = high = std::nan("");
  if (std::isnan(risk) || curve.Threshold.empty()) return;
  std::size_t at = 0;
  for (std::size_t i = 0; i < curve.Threshold.size(); ++i)
    if (curve.Threshold[i] <= threshold) at = i;
  low = std::max(0.0, risk - (curve.Probability[at] - curve.Lower[at]));
  high = std::min(1.0, risk + (curve.Upper[at] - curve.Probability[at]));
}

}  // namespace

TScriptHeadline ScriptHeadline(TScriptModel& model) {
  const TScriptResults results = ScriptResults(model.Model());  // raises without results
  const TScenarioMeasures m = MeasureResults(model.Model(), model.Document().PlotSettings());
  TScriptHeadline h;
  h.Threshold = m.Threshold;
  h.IntervalRisk = m.IntervalRisk;
  h.TerminalRisk = m.TerminalRisk;
  Limits(results.IntervalExtinction, m.Threshold, m.IntervalRisk, h.IntervalLow, h.IntervalHigh);
  Limits(results.TerminalExtinction, m.Threshold, m.TerminalRisk, h.TerminalLow, h.TerminalHigh);
  h.ExpectedMinimum = m.ExpectedMinimum;
  h.FinalMean = m.FinalMean;
  h.FinalLow = m.FinalLow;
  h.FinalHigh = m.FinalHigh;
  h.MedianTime = m.MedianTime;
  return h;
}

}  // namespace vostrel
