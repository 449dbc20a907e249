// Environmental stochasticity in the worker: the standard normal deviates of a time step, and
// the population's vital rates of the step drawn and corrected (vital_rate_draw.h) with the
// worker's deviates, catastrophes and truncation counters.

#include "engine/random/correlation.h"
#include "engine/analysis/eigen_matrices.h"
#include "engine/run/sim_worker.h"
#include "engine/run/vital_rate_draw.h"
#include "model/vostrel.h"

namespace vostrel {

void TSimWorker::DrawEnvironmentalDeviates() {
  const int P = S.Pops;
  // One cycle per independent group: F, S and K together; F and S apart from K; all apart.
  const int cycles = int(M.CorrWithin) + 1;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    if (S.Stochastic)
      CorrelatedDeviates(rng, S.corrtype, S.C, P, TempArray.data(), Rt1.data());
    else
      for (int m = 1; m <= P; ++m) Rt1[m] = 0.0;
    if (cycle == 1) Rt3 = Rt1;
    if ((cycle == 1 && M.CorrWithin == CorrWithinKind::FSK) || cycle == 2) Rt2 = Rt1;
  }

  // Correlated local catastrophes strike populations together through these deviates.
  if (M.Cat1().CatType() == CatKind::CatCorr && !M.Cat1().Effect().Empty())
    CorrelatedDeviates(rng, MEDCORR, S.C, P, TempArray.data(), Rt4.data());
  if (M.Cat2().CatType() == CatKind::CatCorr && !M.Cat2().Effect().Empty())
    CorrelatedDeviates(rng, MEDCORR, S.C, P, TempArray.data(), Rt5.data());
}

void TSimWorker::EnvStoch(int m) {
  const TPopulation& pop = M.PopList.Item(m);

  MakeSDMatr(M, M.SDevMat[std::size_t(pop.SDMatrix)], TSDMatr, pop.RelFVarFileNo, pop.RelSVarFileNo,
             TimeStep, pop.RelVarFec, pop.RelVarSur);
  const double Rtf = Rt1[m];
  const double Rts = SurvivalDeviate(M.CorrWithin, Rt1[m], Rt2[m]);

  VitalRateCatastrophe(m);

  const TVitalRateRules rules{M.Distrib, S.Override, M.NegSurvCorr, M.PoolVar};
  DrawVitalRates(rules, S.Stages, Rtf, Rts, TSDMatr, CurrentConstraints, TMatr);

  ConsistencyCheck(true);

  // Survival diagnostic, reported at the end of the run.
  const long double s11 = TMatr[1][1];
  Diag.MeanSurv += s11;
  Diag.VarSurv += s11 * s11;
  ++Diag.Nvar;
}

void TSimWorker::ConsistencyCheck(bool report) {
  const TConsistencyCounts counts = CorrectMatrix(S.Stages, S.Override, TMatr, CurrentConstraints);
  if (!report) {
    for (int k = 0; k < counts.Capped; ++k) Diag.TruncCountDD.Add();
    return;
  }
  for (int k = 0; k < counts.Zeroed; ++k) Diag.TruncCount0.Add();
  for (int k = 0; k < counts.Capped; ++k) Diag.TruncCount1.Add();
  for (int k = 0; k < counts.Columns; ++k) Diag.TruncCount.Add();
}

}  // namespace vostrel
