// Model preparation, stages: default names, unique names, and the numeric relative dispersal
// and weight of every stage.

#include "engine/preparation/preparation_run.h"
#include "util/strutil.h"

namespace vostrel::preparation_detail {

namespace {

// The value of a stage text that is a number in 0..kMaxValue; otherwise the text becomes "1"
// and the value 1.
float StageValue(ShortString<10>& text) {
  double v = 0.0;
  if (!text.empty() && ParseValue(text, v) && v >= 0.0 && v <= kMaxValue) return float(v);
  text = "1";
  return 1.0f;
}

}  // namespace

void TConvertRun::CheckStages() {
  const int n = m.Stages();
  // Default names first, so that a default name is compared like any other.
  for (int s = 1; s <= n; ++s) {
    StagePropType& stage = m.StProp[std::size_t(s)];
    if (stage.StName.empty()) stage.StName = "Stage " + std::to_string(s);
  }
  for (int s = 1; s <= n; ++s) {
    const StagePropType& stage = m.StProp[std::size_t(s)];
    for (int t = s + 1; t <= n; ++t)
      if (m.StProp[std::size_t(t)].StName == stage.StName) InputError("Please supply a unique name for stage", s);
  }
  for (int s = 1; s <= n; ++s) {
    StagePropType& stage = m.StProp[std::size_t(s)];
    m.StMig(1, std::size_t(s)) = StageValue(stage.StMigStr);
    m.StWeight[std::size_t(s)] = StageValue(stage.WeightStr);
  }
}

}  // namespace vostrel::preparation_detail
