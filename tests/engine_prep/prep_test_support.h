#pragma once
// Helpers for the preparation and eigen tests: small models built in code, a capture of the
// messages the code under test gives, and an independent dominant eigenvalue.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/capacity.h"
#include "model/vostrel.h"
#include "util/output.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {

inline CapacityLimits PrepCapacity() {
  return TestCapacity(8, 8, 3, 60, 10, 10);
}

using Rows = std::vector<std::vector<double>>;

inline void SetMatrix(MatrixX& m, const Rows& rows) {
  std::size_t i = 1;
  for (const auto& row : rows) {
    std::size_t j = 1;
    for (double v : row) m(i, j++) = v;
    ++i;
  }
}

inline void SetConstraints(TVostrel& model, const Rows& rows) {
  uint32_t i = 1;
  for (const auto& row : rows) {
    uint32_t j = 1;
    for (double v : row) model.ConstraintsMatrix.SetRCCells(i, j++, v);
    ++i;
  }
}

// Row 1 fecundities (constraint 0), every other cell survival (constraint 1).
inline void DefaultConstraints(TVostrel& model) {
  const int n = model.Stages();
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) model.ConstraintsMatrix.SetRCCells(uint32_t(i), uint32_t(j), i == 1 ? 0.0 : 1.0);
}

// The 2 x 2 example: fecundity 1.2 at (1, 2), survivals 0.5 at (2, 1) and 0.7 at (2, 2);
// lambda 1.2, stable distribution 0.5 : 0.5, reproductive values 1 : 2.4.
inline void SetTwoStageExample(MatrixX& m) { SetMatrix(m, {{0.0, 1.2}, {0.5, 0.7}}); }

// A model of `pops` exponential populations sharing stage matrix 1 (the 2 x 2 example when
// stages is 2), each with 100 individuals spread equally, and default constraints. The
// model file lives in `folder`.
inline std::unique_ptr<TVostrel> MakeModel(int stages, int pops, const std::string& folder = "/tmp/") {
  auto model = std::make_unique<TVostrel>(PrepCapacity());
  TVostrel& m = *model;
  m.SetFilename(folder + "model.mp");
  m.SetStages(stages);
  DefaultConstraints(m);
  m.MaxDur = 50;
  m.MaxRep = 10;
  if (stages == 2) SetTwoStageExample(m.StMat[1]);
  m.Pops = pops;
  for (int i = 1; i <= pops; ++i) {
    TPopulation& p = m.PopList.Items(i);
    p.InitAbund = "100";
    p.MaxR = "1.5";
    p.K = "1000";
    for (int s = 1; s <= stages; ++s) m.StInit(std::size_t(i), std::size_t(s)) = 1.0;
  }
  m.SetAllMatrixChanged(true);
  m.SetAllVitalChange(true);
  return model;
}

using Messages = MessageCapture;

// The dominant eigenvalue by normalised power iteration in long double: a computation
// independent of the library's QR routines. The matrix is given row by row, 0-based.
inline long double PowerLambda(const std::vector<std::vector<double>>& a, int iterations = 20000) {
  const std::size_t n = a.size();
  std::vector<long double> w(n, 1.0L), next(n);
  long double lambda = 0.0L;
  for (int it = 0; it < iterations; ++it) {
    long double sum = 0.0L;
    for (std::size_t i = 0; i < n; ++i) {
      next[i] = 0.0L;
      for (std::size_t j = 0; j < n; ++j) next[i] += a[i][j] * w[j];
      sum += next[i];
    }
    lambda = sum;
    for (std::size_t i = 0; i < n; ++i) w[i] = next[i] / sum;
  }
  return lambda;
}

}  // namespace vostrel::test
