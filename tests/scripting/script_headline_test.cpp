// The headline numbers of a run for a notebook: the risks at the quasi-extinction threshold,
// the expected minimum and the final abundance, worked out again here from every
// replication's own abundances.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "scripting/script_error.h"
#include "scripting/script_headline.h"
#include "scripting/script_model.h"
#include "scripting/script_parameters.h"
#include "scripting/script_run.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

using test::ExamplePath;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(ScriptHeadline, TheRisksAndAbundancesOfTheReplications) {
  TempDir dir;
  const std::string path = dir.file("fen_skink.mp");
  WriteFileBytes(path, ReadFileBytes(ExamplePath("fen_skink.mp")));
  auto model = TScriptModel::Load(path, false);
  for (const double threshold : {150.0, 250.0}) {  // few and many replications below it
    SetScriptParameter(*model, "replications", {}, 50.0);
    SetScriptParameter(*model, "quasi_extinction_threshold", {}, threshold);
    TScriptRunOptions options;
    options.Seed = 11;
    options.Abundances = true;
    const TScriptAbundances a = RunScriptModel(*model, options).Abundances;
    ASSERT_EQ(a.Replications, 50);
    // Totals per replication: the smallest over the simulated steps (1 on) and the last.
    int below = 0, belowAtEnd = 0;
    double minimumSum = 0, finalSum = 0, finalSquares = 0;
    for (int r = 0; r < a.Replications; ++r) {
      double smallest = 1e300, last = 0;
      for (int t = 1; t < a.Steps; ++t) {
        double total = 0;
        for (int p = 0; p < a.Populations; ++p)
          total += a.Values[(std::size_t(r) * a.Populations + std::size_t(p)) * a.Steps + std::size_t(t)];
        smallest = std::min(smallest, total);
        last = total;
      }
      below += smallest <= threshold;
      belowAtEnd += last <= threshold;
      minimumSum += smallest;
      finalSum += last;
      finalSquares += last * last;
    }
    const double n = a.Replications, mean = finalSum / n;
    const double sd = std::sqrt((finalSquares - n * mean * mean) / (n - 1));
    const TScriptHeadline h = ScriptHeadline(*model);
    EXPECT_EQ(h.Threshold, threshold);
    EXPECT_DOUBLE_EQ(h.IntervalRisk, below / n) << threshold;
    EXPECT_DOUBLE_EQ(h.TerminalRisk, belowAtEnd / n) << threshold;
    EXPECT_NEAR(h.ExpectedMinimum, minimumSum / n, 1e-9 * minimumSum) << threshold;
    // The summary is held in single precision.
    EXPECT_NEAR(h.FinalMean, mean, 1e-5 * mean);
    EXPECT_NEAR(h.FinalHigh - h.FinalMean, 1.96 * sd / std::sqrt(n), 1e-4 * sd);
    for (const auto& [risk, low, high] : {std::tuple{h.IntervalRisk, h.IntervalLow, h.IntervalHigh},
                                          std::tuple{h.TerminalRisk, h.TerminalLow, h.TerminalHigh}}) {
      // Above 20 replications the 95% band of a cumulative curve is 0.886 / sqrt(R) either side.
      const double d = 0.886 / std::sqrt(n);
      EXPECT_NEAR(high, std::min(1.0, risk + d), 1e-12) << threshold;
      EXPECT_NEAR(low, std::max(0.0, risk - d), 1e-12) << threshold;
    }
  }
}

TEST(ScriptHeadline, AModelWithoutResultsHasNone) {
  TempDir dir;
  const std::string path = dir.file("fen_skink.mp");
  WriteFileBytes(path, ReadFileBytes(ExamplePath("fen_skink.mp")));
  auto model = TScriptModel::Load(path, false);
  EXPECT_THROW(ScriptHeadline(*model), EScriptError);
}

}  // namespace
}  // namespace vostrel
