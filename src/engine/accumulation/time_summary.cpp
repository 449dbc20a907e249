// The results of a time step and of a replication: what the worker adds to its accumulator.

#include <algorithm>

#include "engine/run/raw_data.h"
#include "engine/run/sim_worker.h"
#include "model/vostrel.h"

namespace vostrel {

namespace {
int32_t AbundanceOverStages(const Mat1<int32_t>& Nst, int m, const TRunSetup& S) {
  double sum = 0;
  for (int i = 1; i <= S.Stages; ++i)
    if (!S.StageExclude[i]) sum += Nst[m][i];
  return sum > 2147480000.0 ? 2147479999 : int32_t(sum);
}
}  // namespace

void TSimWorker::TimeSumm() {
  const int t = TimeStep;
  oldNtot = Ntot;
  Ntot = 0;
  uint32_t nocc = 0;
  if (RawData) RawData->WriteTimeStep(*this);

  for (int m = 1; m <= S.Pops; ++m) {
    const TPopulation& pop = M.PopList.Item(m);
    int32_t Nm = AbundanceOverStages(Nst, m, S);
    if (Nm > S.LocThr[m]) {
      if (YrBelowThr[m] < CurrYrBelowThr[m]) YrBelowThr[m] = CurrYrBelowThr[m];
      CurrYrBelowThr[m] = 0;
      ++Occ[m];
      if (pop.Sum) {
        ++nocc;
        Ntot += Nm;
      }
    } else {
      ++CurrYrBelowThr[m];
      if (Nm > 0) {
        if (M.WhenBelow == WhenBelowKind::Count) {
          if (pop.Sum) Ntot += Nm;
        } else if (M.WhenBelow == WhenBelowKind::Dead) {
          // The population's total (Nwhat) is left for the all-extinct test below: the
          // replication goes on, and a later introduction can bring the population back.
          for (int i = 1; i <= S.Stages; ++i) Nst[m][i] = 0;
          Nm = 0;
        }
      }
    }
    if (t == S.MaxDur && YrBelowThr[m] < CurrYrBelowThr[m]) YrBelowThr[m] = CurrYrBelowThr[m];
    A.TotTime[m][t] += Nm;
    A.TotTime2[m][t] += double(Nm) * Nm;
    A.MinTime[m][t] = std::min(A.MinTime[m][t], Nm);
    A.MaxTime[m][t] = std::max(A.MaxTime[m][t], Nm);
  }

  if (t % S.StepSize == 0 && t / S.StepSize <= MaxASAtime) {
    const int bin = t / S.StepSize;
    for (int m = 1; m <= A.ASApops(); ++m)
      for (int i = 1; i <= S.Stages; ++i) A.AveStN(m, bin, i) += Nst[m][i];
  }

  A.Tot0Time[t] += Ntot;
  A.Tot0Time2[t] += Ntot * Ntot;
  if (t > M.FirstTforRisk) {
    Tmin = std::min(Tmin, Ntot);
    Tmax = std::max(Tmax, Ntot);
    Hmin = std::min(Hmin, WharvT);
  }
  A.Min0Time[t] = std::min(A.Min0Time[t], Ntot);
  A.Max0Time[t] = std::max(A.Max0Time[t], Ntot);
  A.TotOcc[t] += nocc;
  A.TotOcc2[t] += double(nocc) * nocc;
  A.MinOcc[t] = std::min(A.MinOcc[t], double(nocc));
  A.MaxOcc[t] = std::max(A.MaxOcc[t], double(nocc));
  A.TotHarv[t] += WharvT;
  A.TotHarv2[t] += WharvT * WharvT;
  A.MinHarv[t] = std::min(A.MinHarv[t], WharvT);
  A.MaxHarv[t] = std::max(A.MaxHarv[t], WharvT);
  WharvR += WharvT;

  const int add = S.StepSize - 1;
  if (!dncrossed && Ntot <= S.DnLevel) {
    dncrossed = true;
    ++A.ExtinctTime[std::min((t + add) / S.StepSize, 51)];
  }
  if (!upcrossed && Ntot >= S.UpLevel) {
    upcrossed = true;
    ++A.ExplodeTime[std::min((t + add) / S.StepSize, 51)];
  }

  // The whole metapopulation is extinct: the rest of the replication would add only zeros.
  double all = 0;
  for (int m = 1; m <= S.Pops; ++m) all += Nwhat[m];
  if (all <= 0) {
    Tmin = 0;
    if (t <= M.FirstTforRisk) Hmin = 0;
    for (int m = 1; m <= S.Pops; ++m) {
      uint32_t rest = CurrYrBelowThr[m] + uint32_t(S.MaxDur - t);
      if (YrBelowThr[m] < rest) YrBelowThr[m] = rest;
    }
    for (int tt = t; tt <= S.MaxDur; ++tt) {
      A.Min0Time[tt] = 0;
      A.MinHarv[tt] = 0;
      A.MinOcc[tt] = 0;
      for (int m = 1; m <= S.Pops; ++m) A.MinTime[m][tt] = 0;
    }
    jump = true;
  }

  Ntot = 0;
  for (int m = 1; m <= S.Pops; ++m)
    if (M.PopList.Item(m).Sum) Ntot += AbundanceOverStages(Nst, m, S);
}

void TSimWorker::ReplSumm() {
  A.RecordReplication(Replication, float(Tmin), float(Tmax), float(Ntot), float(Hmin));
  if (S.Stages > 1) {
    for (int m = 1; m <= S.Pops; ++m)
      for (int i = 1; i <= S.Stages; ++i) {
        int32_t x = Nst[m][i];
        A.FinalSta[m][i] += x;
        A.FinalSta2[m][i] += double(x) * x;
        A.FinalStaMin[m][i] = std::min(A.FinalStaMin[m][i], x);
        A.FinalStaMax[m][i] = std::max(A.FinalStaMax[m][i], x);
      }
  }
  A.SumHarv += WharvR;
  A.SumHarv2 += WharvR * WharvR;
  A.MinSumHarv = std::min(A.MinSumHarv, WharvR);
  A.MaxSumHarv = std::max(A.MaxSumHarv, WharvR);
  for (int m = 1; m <= S.Pops; ++m) {
    double o = Occ[m], y = YrBelowThr[m];
    A.LocalOcc[m] += o;
    A.LocalOcc2[m] += o * o;
    A.MinLocOcc[m] = std::min(A.MinLocOcc[m], o);
    A.MaxLocOcc[m] = std::max(A.MaxLocOcc[m], o);
    A.TotYrBelow[m] += y;
    A.TotYrBelow2[m] += y * y;
    A.MinYrBelow[m] = std::min(A.MinYrBelow[m], y);
    A.MaxYrBelow[m] = std::max(A.MaxYrBelow[m], y);
    // The last time step's abundance: a population the step declared dead has been emptied,
    // and after the whole metapopulation died out every population is empty.
    if (AbundanceOverStages(Nst, m, S) <= S.LocThr[m]) A.LocalExt[m] += 1;
  }
}

}  // namespace vostrel
