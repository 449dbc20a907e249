#include "report/chart/density_dependence_curves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/analysis/eigen_matrices.h"
#include "engine/analysis/eigen_multiplier.h"
#include "engine/analysis/eigen_value.h"
#include "model/vostrel.h"
#include "results/plot_series.h"
#include "util/guide_pages.h"
#include "util/output.h"

namespace vostrel {

namespace {

constexpr int kPoints = 50;

bool IsScrambleOrContest(DDType t) {
  return t == DDType::Logistic || t == DDType::Bevholt || t == DDType::LogAllee || t == DDType::BHAllee;
}
bool IsContest(DDType t) { return t == DDType::Bevholt || t == DDType::BHAllee; }
bool HasAllee(DDType t) {
  return t == DDType::ExAllee || t == DDType::LogAllee || t == DDType::BHAllee || t == DDType::CeAllee;
}
bool IsCeiling(DDType t) { return t == DDType::Ceiling || t == DDType::CeAllee; }
// Types whose carrying capacity shapes the curve, so that a changing capacity gives a second one.
bool UsesCapacity(DDType t) { return t != DDType::Exponential && t != DDType::ExAllee; }

double Constraint(const TVostrel& model, int i, int j) { return model.ConstraintsMatrix.RCCells(uint32_t(i), uint32_t(j)); }

// exp(x), with fixed values once the exponent is beyond +-60 instead of overflowing.
double BoundedExp(double x) {
  if (std::fabs(x) >= 60.0) return x > 0.0 ? 2.6e30 : 3.846153846153846e-31;
  return std::exp(x);
}

// Scales the share of every element that density dependence acts on.
void Scale(const TVostrel& model, MatrixX& matr, double r) {
  const int n = model.Stages();
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double& a = matr[std::size_t(i)][std::size_t(j)];
      const double c = Constraint(model, i, j);
      switch (model.DDacting) {
        case DDactionType::Both: a = r * a; break;
        case DDactionType::Fec: a = (1 - c) * r * a + c * a; break;
        case DDactionType::Surv: a = c * r * a + (1 - c) * a; break;
        case DDactionType::NullAct: return;
      }
    }
}

// No negative element; unless constraints are overridden, no survival above 1 and no column
// of survivals summing above 1.
void CheckColumns(const TVostrel& model, MatrixX& matr) {
  const int n = model.Stages();
  for (int j = 1; j <= n; ++j) {
    double S = 0;
    for (int i = 1; i <= n; ++i) {
      double& a = matr[std::size_t(i)][std::size_t(j)];
      if (a < 0) a = 0;
      if (model.Override) continue;
      const double c = Constraint(model, i, j);
      if (c * a > 1) a = 0.9999 / c;
      S += c * a;
    }
    if (model.Override || S <= 1) continue;
    for (int i = 1; i <= n; ++i) {
      double& a = matr[std::size_t(i)][std::size_t(j)];
      const double c = Constraint(model, i, j);
      if (c > 0 && a > 0) a = (1 - c) * a + c * a / S;
    }
  }
}

void BuildMatrix(const TVostrel& model, const TPopulation& p, MatrixX& matr, int timeStep) {
  MakePopMatr(model, model.StMat[std::size_t(p.Matrix)], matr, p.RelFFileNo, p.RelSFileNo, timeStep, p.RelFec,
              p.RelSur);
}

// The initial abundance as density dependence counts it.
double BasisAbundance(const TVostrel& model, int pop, const MatrixX& matrAtStep1) {
  const TPopulation& p = model.PopList.Item(pop);
  const int n = model.Stages();
  double sum = 0;
  switch (model.DDBasis) {
    case DDBasisType::AllStages: return p.InitN;
    case DDBasisType::SelectedStages:
      for (int s = 1; s <= n; ++s)
        if (model.StProp[std::size_t(s)].BasisForDD) sum += model.StInit[std::size_t(pop)][std::size_t(s)];
      return sum;
    case DDBasisType::FecWeighted:
      for (int s = 1; s <= n; ++s) {
        double F = 0;
        for (int i = 1; i <= n; ++i) F += (1 - Constraint(model, i, s)) * matrAtStep1[std::size_t(i)][std::size_t(s)];
        sum += model.StInit[std::size_t(pop)][std::size_t(s)] * F;
      }
      return sum;
  }
  return p.InitN;
}

// The status line counts the points computed.
class TPleaseWait {
 public:
  TPleaseWait() { Display(FText); }
  void Dot() { Display(FText += "."); }

 private:
  std::string FText = "Please wait";
};

}  // namespace

float DD(TVostrel& model, MatrixX& matr, bool singleVR, int fromStage, int toStage, const TDDInput& in, double N) {
  if (N > 2147483647.0) N = 2147483648.0;
  const TPopulation& p = model.PopList.Item(in.Population);
  const double mR = in.MultiplierR, K = in.K, m1 = p.Multiplier1;
  if (IsScrambleOrContest(in.Type)) {
    double r = 0;
    if (K > 0) r = IsContest(in.Type) ? mR * K / (N * (mR / m1) - N + K) : mR * BoundedExp(std::log(m1 / mR) / K * N);
    Scale(model, matr, r);
  }
  CheckColumns(model, matr);
  if (HasAllee(in.Type)) Scale(model, matr, N / (N + in.AlleeA));
  double v = singleVR ? matr[std::size_t(toStage)][std::size_t(fromStage)] : double(EValue(matr, model.Stages()));
  if (IsCeiling(in.Type) && !singleVR && N * v > K) v = K / N;
  if (N * v >= 2147483647.0) v = 2147483646.0 / N;
  return float(v);
}

bool PrepDD(TVostrel& model, PlotKind kind, int pop, int stageA, int stageB, TPlotSeries& s, bool warn) {
  TPopulation& p = model.PopList.Items(pop);
  const DDType t = model.LocalDensityDependence(p.DensDep);
  const bool vital = kind == pDDvital;
  model.SMI = p.Matrix;
  TPleaseWait status;

  double Kref = p.KCap;
  s.RefLine = 1;
  if (UsesCapacity(t)) {
    if (p.KChange != 0) {
      Kref = double(p.KCap) + double(p.KChange) * model.MaxDur;
      s.RefLine = 3;
    } else if (p.KCapFileNo != 0) {
      Kref = model.KCapData.Items(p.KCapFileNo).GetTimeValue(uint32_t(std::max(model.MaxDur, 1)));
      s.RefLine = 3;
    }
  }
  const double step = 1.94 * std::max(double(p.KCap), Kref) / kPoints;

  MatrixX matr(std::size_t(model.Stages()), std::size_t(model.Stages()), 0.0);
  BuildMatrix(model, p, matr, 1);
  const double Vref =
      vital ? matr[std::size_t(stageB)][std::size_t(stageA)] : double(EValue(matr, model.Stages()));
  const double N0 = BasisAbundance(model, pop, matr);
  TDDInput in{pop, t, Multiplier(model, matr, true, model.Stages(), p.R), p.KCap, p.R_Allee};
  if (IsScrambleOrContest(t) && in.MultiplierR <= 0) {
    if (warn) Complain(std::string("Stage matrix is incompatible with this density dependence.  ") + kSeeRunWarningsPage);
    return false;
  }

  for (int j = 0; j < kPoints; ++j) {
    s.X[std::size_t(j)] = j == 0 ? 0.1 : j * step;
    if (t == DDType::Exponential) {
      s.YMid[std::size_t(j)] = Vref;
    } else {
      BuildMatrix(model, p, matr, 1);
      s.YMid[std::size_t(j)] = DD(model, matr, vital, stageA, stageB, in, s.X[std::size_t(j)]);
    }
    status.Dot();
  }

  if ((p.RelFFileNo != 0 || p.RelSFileNo != 0) &&
      (t == DDType::Exponential || t == DDType::Ceiling || t == DDType::ExAllee || t == DDType::CeAllee))
    s.RefLine = 3;
  if (s.RefLine == 3) {
    // The second curve: the end of the run, with its carrying capacity and vital rates.
    TDDInput end = in;
    end.K = Kref;
    BuildMatrix(model, p, matr, model.MaxDur);
    s.YTop[0] = DD(model, matr, vital, stageA, stageB, end, s.X[0]);
    for (int j = 1; j < kPoints; ++j) {
      double& y = s.YTop[std::size_t(j)];
      if (t == DDType::Exponential) {
        y = s.YTop[0];
      } else if (Kref > 0) {
        BuildMatrix(model, p, matr, model.MaxDur);
        y = DD(model, matr, vital, stageA, stageB, end, s.X[std::size_t(j)]);
      } else {
        y = 0;
      }
    }
  }

  s.YUpp[1] = N0;
  s.YUpp[0] = kind == pReplCurv ? Vref * N0 : Vref;
  if (kind == pReplCurv) {
    s.X[0] = 0;
    s.YMid[0] = 0;
    if (s.RefLine == 3) s.YTop[0] = 0;
    for (int j = 1; j < kPoints; ++j) {
      s.YMid[std::size_t(j)] *= s.X[std::size_t(j)];
      if (s.RefLine == 3) s.YTop[std::size_t(j)] *= s.X[std::size_t(j)];
    }
    ++s.RefLine;
  }
  s.Count = kPoints;
  return true;
}

}  // namespace vostrel
