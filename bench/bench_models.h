#pragma once
// Models for the benchmarks, built in code: a Leslie-like stage matrix (fecundities in row 1,
// survivals on the subdiagonal, the last stage staying), standard deviations of 10% of the
// rates, demographic stochasticity, and populations on a grid 10 units apart.

#include <memory>
#include <string>

#include "model/vostrel.h"

namespace vostrel::bench {

struct TBenchModelShape {
  int pops = 1, stages = 3, reps = 10, duration = 100;
  DDType dd = DDType::Ceiling;
  std::string K = "5000", MaxR = "1.5";
  int initial = 2000;                       // initial abundance of every population
  double fecundity = 0.6, fecundityStep = 0.1;  // fecundity of stage j: fecundity + step * j
  std::string filename = "/nonexistent/bench.mp";
};

inline std::unique_ptr<TVostrel> LeslieBenchModel(const TBenchModelShape& s) {
  CapacityLimits cap;
  cap.MaxPops = s.pops;
  cap.MaxStages = s.stages;
  cap.MaxMats = 2;
  cap.MaxMaxDur = s.duration;
  cap.MaxMaxRep = std::max(s.reps, 1);
  auto model = std::make_unique<TVostrel>(cap);
  TVostrel& M = *model;
  M.SetStages(s.stages);
  M.Pops = s.pops;
  M.MaxDur = s.duration;
  M.MaxRep = s.reps;
  M.Demog_Stoch = true;
  M.SetFilename(s.filename);
  for (int j = 1; j <= s.stages; ++j) {
    if (j > 1) M.StMat[1][1][j] = s.fecundity + s.fecundityStep * j;
    if (j < s.stages) M.StMat[1][j + 1][j] = 0.7;
    else M.StMat[1][j][j] = 0.8;
  }
  for (int i = 1; i <= s.stages; ++i)
    for (int j = 1; j <= s.stages; ++j) {
      M.ConstraintsMatrix.SetRCCells(uint32_t(i), uint32_t(j), i == 1 ? 0.0 : 1.0);
      M.SDevMat[1][i][j] = 0.1 * M.StMat[1][i][j];
    }
  for (int m = 1; m <= s.pops; ++m) {
    TPopulation& pop = M.PopList.Items(m);
    pop.DensDep = s.dd;
    pop.MaxR = s.MaxR;
    pop.K = s.K;
    pop.InitAbund = std::to_string(s.initial);
    pop.X_coord = float(10 * ((m - 1) % 5));
    pop.Y_coord = float(10 * ((m - 1) / 5));
    for (int i = 1; i <= s.stages; ++i) M.StInit[m][i] = double(s.initial) / s.stages;
  }
  M.SetAllMatrixChanged(true);
  M.SetAllVitalChange(true);
  return model;
}

}  // namespace vostrel::bench
