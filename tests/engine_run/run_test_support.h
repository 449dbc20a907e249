#pragma once
// Small models built in code for whole-run tests, and a run helper that captures every
// message the run gives.

#include <memory>
#include <string>
#include <vector>

#include "engine/simulation.h"
#include "model/vostrel.h"
#include "util/output.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {

// Boxes and run warnings, all in `messages`.
struct RunCapture : MessageCapture {
  std::vector<std::string>& messages = all;
};

// A model with `stages` stages and `pops` populations, one stage matrix given row by row
// (constraints: first row 0, other rows 1), exponential growth, no stochasticity unless set.
inline std::unique_ptr<TVostrel> MakeModel(const std::vector<std::vector<double>>& matrix, int pops,
                                           const std::vector<double>& initial, int maxDur, int maxRep) {
  const CapacityLimits cap = TestCapacity(25, 6, 3, 200, 3000);
  auto model = std::make_unique<TVostrel>(cap);
  TVostrel& M = *model;
  const int n = int(matrix.size());
  M.SetStages(n);
  M.Pops = pops;
  M.MaxDur = maxDur;
  M.MaxRep = maxRep;
  M.Demog_Stoch = false;
  M.SetFilename("/nonexistent/test-model.mp");
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      M.StMat[1][i][j] = matrix[std::size_t(i - 1)][std::size_t(j - 1)];
      M.ConstraintsMatrix.SetRCCells(uint32_t(i), uint32_t(j), i == 1 && n > 1 ? 0.0 : 1.0);
    }
  for (int m = 1; m <= pops; ++m) {
    TPopulation& pop = M.PopList.Items(m);
    double total = 0;
    for (int i = 1; i <= n; ++i) {
      M.StInit[m][i] = initial[std::size_t(i - 1)];
      total += initial[std::size_t(i - 1)];
    }
    pop.InitAbund = std::to_string(int64_t(total));
    pop.DensDep = DDType::Exponential;
    pop.K = "0";
  }
  M.SetAllMatrixChanged(true);
  M.SetAllVitalChange(true);
  return model;
}

// Runs the model with a fixed seed; popSums of the last replication.
inline bool RunModel(TVostrel& model, const std::string& seed = "12345", TProgressEvent progress = nullptr) {
  TRunOptions options;
  options.RandSeed = seed;
  Vec1<float> popSums(std::size_t(model.MaxDur) + 1);
  return Execute(model, options, popSums, progress);
}

}  // namespace vostrel::test
