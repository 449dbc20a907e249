// The risks a study reads at the quasi-extinction threshold, for thresholds on the risk curve's
// points and between them, against shares counted by hand.
#include <gtest/gtest.h>

#include "engine_run/run_test_support.h"
#include "model/vostrel.h"
#include "results/scale_info.h"
#include "scenario/scenario_measures.h"

namespace vostrel {
namespace {

TEST(ScenarioMeasures, RisksAtTheThresholdCountReplicationsAtOrBelowIt) {
  // Four replications: minima 0, 0, 5, 10 (the interval curve is 0.5, 0.5, 0.75, 1 at 0, 3.33,
  // 6.67, 10) and final totals 0, 4, 5, 12.
  auto made = test::MakeModel({{0.5}}, 1, {10}, 10, 4);
  TVostrel& model = *made;
  model.Replication = 4;
  model.State = StateType::SimResult;
  const float minima[] = {0, 0, 5, 10}, finals[] = {0, 4, 5, 12};
  for (std::size_t r = 1; r <= 4; ++r) {
    model.PopMinima[r] = minima[r - 1];
    model.PopTermina[r] = finals[r - 1];
  }
  struct Case {
    float threshold;
    double interval, terminal;
  };
  for (const Case& c : {Case{0, 0.5, 0.25}, Case{1, 0.5, 0.25}, Case{10.0f / 3, 0.5, 0.25}, Case{4, 0.5, 0.5},
                        Case{4.99f, 0.5, 0.5}, Case{5, 0.75, 0.75}, Case{6, 0.75, 0.75},
                        Case{20.0f / 3, 0.75, 0.75}, Case{9.99f, 0.75, 0.75}, Case{10, 1, 0.75},
                        Case{11, 1, 0.75}, Case{12, 1, 1}}) {
    model.DnLevel = c.threshold;
    const TScenarioMeasures m = MeasureResults(model, TPlotSettings());
    EXPECT_DOUBLE_EQ(m.IntervalRisk, c.interval) << c.threshold;
    EXPECT_DOUBLE_EQ(m.TerminalRisk, c.terminal) << c.threshold;
    EXPECT_DOUBLE_EQ(m.ExpectedMinimum, 3.75);
  }
}

}  // namespace
}  // namespace vostrel
