#pragma once
// Small models for the stochastic growth tests: a 4-stage life cycle with two survivals from
// stage 3 (so pooling and negative correlation of survivals have something to act on), and
// a prepared model built around any stage matrix with standard deviations a fixed share of it.

#include <memory>
#include <vector>

#include "engine/preparation/preparation.h"
#include "engine_prep/prep_test_support.h"

namespace vostrel::test {

inline const Rows kFourStages = {
    {0.0, 0.0, 1.2, 2.5}, {0.4, 0.0, 0.0, 0.0}, {0.0, 0.6, 0.5, 0.0}, {0.0, 0.0, 0.3, 0.85}};

// One exponential population with stage matrix a and standard deviations cv x a; `change`
// sets the model's switches before preparation.
inline std::unique_ptr<TVostrel> GrowthModel(const Rows& a, double cv, const std::function<void(TVostrel&)>& change = {},
                                             const std::string& folder = "/tmp/") {
  const int n = int(a.size());
  auto model = MakeModel(n, 1, folder);
  TVostrel& m = *model;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const double v = a[std::size_t(i - 1)][std::size_t(j - 1)];
      m.StMat[1](std::size_t(i), std::size_t(j)) = v;
      m.SDevMat[1](std::size_t(i), std::size_t(j)) = cv * v;
    }
  if (change) change(m);
  Messages quiet;
  Convert(m, m.Filename());
  EXPECT_EQ(m.State, StateType::InputD) << quiet.All();
  return model;
}

}  // namespace vostrel::test
