// The headline numbers of the results a model holds, for summary(results): the same numbers the
// Python module's summary and the scenario tables give.

#include <Rcpp.h>

#include "failure_r.h"

#include "scripting/script_headline.h"
#include "scripting/script_model.h"

using namespace Rcpp;

// [[Rcpp::export(name = ".vs_headline")]]
SEXP vs_headline(SEXP model) {
  return vostrel_r::Guard([&]() -> SEXP {
    const vostrel::TScriptHeadline h = vostrel::ScriptHeadline(vostrel_r::Model(model));
    return List::create(_["threshold"] = h.Threshold, _["interval_risk"] = h.IntervalRisk,
                        _["interval_lower"] = h.IntervalLow, _["interval_upper"] = h.IntervalHigh,
                        _["terminal_risk"] = h.TerminalRisk, _["terminal_lower"] = h.TerminalLow,
                        _["terminal_upper"] = h.TerminalHigh, _["expected_minimum"] = h.ExpectedMinimum,
                        _["final_mean"] = h.FinalMean, _["final_lower"] = h.FinalLow, _["final_upper"] = h.FinalHigh,
                        _["median_time"] = h.MedianTime);
  });
}
