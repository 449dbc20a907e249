/*
 * Runs the stochastic growth analysis of one population from the command line and formats its
 * result. StochasticGrowthTool reads and prepares the model, checks the options and runs
 * StochasticGrowth. It then streams the lines built by StochasticGrowthReport to `out`. The report
 * is either a header line and one data line of comma-separated values, or a text block with both
 * estimates, the doubling texts, the simulation's draw counts and the warnings the result flags.
 * Numbers go through Num, so infinite values print as words instead of the C library's spelling.
 */
#include "app/tool_stochastic_growth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/tool_check.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/result_codes.h"
#include "util/errors.h"
#include "util/output.h"

namespace vostrel {

namespace {

// Infinity is caught before snprintf, so it prints as "infinity" or "-infinity". `format` must
// take exactly one double, and the output is cut at 63 characters.
std::string Num(const char* format, double value) {
  if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// "14.47 time steps to double", "8.20 time steps to halve" or "no change".
std::string DoublingText(double r) {
  // A zero rate reads "no change", and an infinite one reads "extinct". Otherwise DoublingTime
  // gives the count of steps, and the sign of r picks "double" or "halve".
  if (r == 0.0) return "no change";
  if (std::isinf(r)) return "extinct";
  return Num("%.2f", DoublingTime(r)) + (r > 0.0 ? " time steps to double" : " time steps to halve");
}

const char* const kWarning =
    "WARNING: the small-noise approximation lies outside the simulation's 95% interval and differs "
    "from it by more than 0.005 (half a percent of lambda_s); the variation is too large for it.";

// The divisor is at least 1, so a part of 0 out of 0 drawn prints "0.0%" instead of dividing by
// zero. For example, 12 of 200 gives "6.0%".
std::string Percent(int part, int whole) { return Num("%.1f", 100.0 * part / std::max(whole, 1)) + "%"; }

}  // namespace

std::vector<std::string> StochasticGrowthReport(const TVostrel& model, const TStochasticGrowth& r,
                                                const TStochasticGrowthOptions& options, bool csv) {
  const TGrowthSimulation& s = r.Simulation;
  std::vector<std::string> lines;
  if (csv) {
    lines.push_back(
        "Population,Lambda1,LogLambda1,Tau2,LogLambdaSApprox,LogLambdaS,Low95,High95,LambdaS,Difference,"
        "DoublingTime,Steps,Drawn,BurnIn,Seed,TruncatedSteps,Disagree,FrequentTruncation");
    // Positive: time steps to double; negative: to halve; empty when the population went to 0.
    const double doubling = s.LogLambdaS < 0.0 ? -DoublingTime(s.LogLambdaS) : DoublingTime(s.LogLambdaS);
    // A non-finite simulation rate, as when the population went to zero, leaves the doubling cell
    // empty.
    const std::string doublingCell = std::isfinite(s.LogLambdaS) ? Num("%.6g", doubling) : std::string();
    lines.push_back(std::to_string(r.Pop) + "," + Num("%.9g", r.Lambda1) + "," + Num("%.9g", r.LogLambda1) + "," +
                    Num("%.9g", r.Tau2) + "," + Num("%.9g", r.LogLambdaSApprox) + "," + Num("%.9g", s.LogLambdaS) +
                    "," + Num("%.9g", s.Low) + "," + Num("%.9g", s.High) + "," + Num("%.9g", r.LambdaS) + "," +
                    Num("%.9g", r.Difference) + "," + doublingCell + "," + std::to_string(s.Steps) + "," +
                    std::to_string(s.Drawn) + "," + std::to_string(s.BurnIn) + "," + std::to_string(options.Seed) +
                    "," + std::to_string(s.TruncatedSteps) + "," + (r.Disagree ? "1" : "0") + "," +
                    (r.FrequentTruncation ? "1" : "0"));
    // The comma-separated form is always exactly these two lines, with no title and no warning
    // lines. The flags travel as 0 or 1 columns instead.
    return lines;
  }

  // r.Pop is used directly as an index; the tool checks it through StochasticGrowthOptionsError
  // before the analysis runs.
  const TPopulation& pop = model.PopList.Item(r.Pop);
  std::string title = "Stochastic growth rate of population " + std::to_string(r.Pop);
  if (!pop.Name.empty()) title += " ('" + pop.Name.str() + "')";
  lines.push_back(title);
  lines.emplace_back();
  lines.push_back("Mean matrix:                 lambda1 = " + Num("%.6f", r.Lambda1) +
                  "     log lambda1 = " + Num("%.6f", r.LogLambda1));
  lines.push_back("Small-noise approximation:   log lambda_s = " + Num("%.6f", r.LogLambdaSApprox) +
                  "   (tau^2 = " + Num("%.6g", r.Tau2) + ")");
  lines.push_back("Simulation:                  log lambda_s = " + Num("%.6f", s.LogLambdaS) + "   95% interval " +
                  Num("%.6f", s.Low) + " to " + Num("%.6f", s.High));
  lines.push_back("                             lambda_s = " + Num("%.6f", r.LambdaS));
  lines.push_back("log lambda1 - log lambda_s:  " + Num("%.6f", r.Difference));
  lines.push_back("Growth at lambda_s:          " + DoublingText(s.LogLambdaS) + " (at lambda1: " +
                  DoublingText(r.LogLambda1) + ")");
  lines.emplace_back();
  // A positive ZeroStep means a drawn matrix projected the population to zero. Fewer matrices than
  // asked for were then drawn, and no burn-in or batch counts are given.
  if (s.ZeroStep > 0) {
    lines.push_back("The simulation drew " + std::to_string(s.Drawn) + " of the " + std::to_string(s.Steps) +
                    " matrices asked for, with seed " + std::to_string(options.Seed) + ": matrix " +
                    std::to_string(s.ZeroStep) + " projected the population to zero, which ended it;");
  } else {
    lines.push_back("The simulation drew " + std::to_string(s.Drawn) + " matrices with seed " +
                    std::to_string(options.Seed) + " (the first " + std::to_string(s.BurnIn) + " as burn-in, then " +
                    std::to_string(s.Batches) + " batches of " + std::to_string(s.BatchLength) + ");");
  }
  // The share of truncated draws is taken over the matrices actually drawn, not over the steps
  // asked for.
  lines.push_back(Percent(s.TruncatedSteps, s.Drawn) + " of them had a vital rate truncated.");
  lines.push_back("Not included: demographic stochasticity, density dependence, catastrophes, temporal change,");
  lines.push_back("dispersal and management.");
  if (r.Disagree) {
    lines.emplace_back();
    lines.push_back(kWarning);
  }
  if (r.FrequentTruncation) {
    lines.emplace_back();
    lines.push_back("WARNING: " + Percent(s.TruncatedSteps, s.Drawn) +
                    " of the drawn matrices had a vital rate truncated (more than 5%); the small-noise");
    lines.push_back("approximation knows nothing of truncation. Trust the simulation estimate.");
  }
  return lines;
}

int StochasticGrowthTool(const std::string& modelFile, const TStochasticGrowthOptions& options, bool csv,
                         std::ostream& out) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TVostrel& m = *model;
  if (const int code = ReadModelReadyToRun(m, modelFile); code != kReadOk) return code;
  // Bad options return 2 before any simulation runs.
  if (const std::string error = StochasticGrowthOptionsError(m, options); !error.empty()) {
    ErrorMsg(error);
    return 2;
  }
  TStochasticGrowth result;
  // Only the program's Exception is caught here, giving 1; any other exception leaves the
  // function.
  try {
    result = StochasticGrowth(m, options);
  } catch (const Exception& e) {
    ErrorMsg(e.what());
    return 1;
  }
  for (const std::string& line : StochasticGrowthReport(m, result, options, csv)) out << line << '\n';
  return 0;
}

}  // namespace vostrel
