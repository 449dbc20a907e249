// Density dependence: the population's matrix of the time step scaled for its abundance by a
// scramble (logistic) or contest (Beverton-Holt) function, the Allee effect, and the ceiling
// that limits abundances after the stage transition. The user library's rule has its own file
// (user_density_dependence.cpp).

#include <cmath>

#include "engine/analysis/eigen_matrices.h"
#include "engine/run/sim_worker.h"
#include "model/vostrel.h"

namespace vostrel {

namespace {

// exp(x), with fixed values once the exponent is beyond +-60 instead of overflowing.
double BoundedExp(double x) {
  if (std::fabs(x) >= 60.0) return x > 0.0 ? 2.6e30 : 3.846153846153846e-31;
  return std::exp(x);
}

bool HasAlleeEffect(DDType type) {
  return type == DDType::ExAllee || type == DDType::LogAllee || type == DDType::BHAllee ||
         type == DDType::CeAllee;
}

}  // namespace

double TSimWorker::DDBasisAbundance(int m) const {
  const int St = S.Stages;
  const int32_t* N = Nst[m];
  switch (M.DDBasis) {
    case DDBasisType::AllStages:
      return Nwhat[m];
    case DDBasisType::SelectedStages: {
      double sum = 0.0;
      for (int j = 1; j <= St; ++j)
        if (S.StageBasisForDD[j]) sum += N[j];
      return sum;
    }
    case DDBasisType::FecWeighted: {
      // Every individual weighs the total fecundity of its stage.
      double sum = 0.0;
      for (int j = 1; j <= St; ++j) {
        double fecundity = 0.0;
        for (int i = 1; i <= St; ++i) fecundity += (1.0 - CurrentConstraints[i][j]) * TMatr[i][j];
        sum += N[j] * fecundity;
      }
      return sum;
    }
  }
  return Nwhat[m];
}

void TSimWorker::ScaleByDensity(double lMult, DDactionType acting) {
  const int St = S.Stages;
  for (int i = 1; i <= St; ++i) {
    double* a = TMatr[i];
    const double* c = CurrentConstraints[i];
    for (int j = 1; j <= St; ++j) {
      switch (acting) {
        case DDactionType::Both:
          a[j] = lMult * a[j];
          break;
        case DDactionType::Fec:
          a[j] = (1.0 - c[j]) * lMult * a[j] + c[j] * a[j];
          break;
        case DDactionType::Surv:
          a[j] = c[j] * lMult * a[j] + (1.0 - c[j]) * a[j];
          break;
        case DDactionType::NullAct:
          return;
      }
    }
  }
}

void TSimWorker::DensityDependence(int m) {
  const TPopulation& pop = M.PopList.Item(m);
  const DDType type = S.PopDDType[m];
  const double m1 = pop.Multiplier1;

  // The relative rates restart after a vital-rate catastrophe when the model asks for it.
  const int timeIndex = M.ResetVRateTrendAfterCat ? TimeSCat(TCatastropheEffect::Vital, m) : TimeStep;
  MakePopMatr(M, M.StMat[std::size_t(pop.Matrix)], TMatr, pop.RelFFileNo, pop.RelSFileNo, timeIndex,
              pop.RelFec, pop.RelSur);

  const double N = DDBasisAbundance(m);

  switch (type) {
    case DDType::Logistic:
    case DDType::Bevholt:
    case DDType::LogAllee:
    case DDType::BHAllee: {
      // R at N = 0 and m1 at N = K.
      const double K = KcapT[m];
      const double R = pop.R;
      double lMult;
      if (K <= 0.0)
        lMult = 0.0;
      else if (type == DDType::Bevholt || type == DDType::BHAllee)
        lMult = R * K / ((R / m1) * N - N + K);
      else
        lMult = R * BoundedExp(std::log(m1 / R) / K * N);
      ScaleByDensity(lMult, M.DDacting);
      break;
    }
    case DDType::UserDefined:
      UserDefinedDensityDependence(m);
      break;
    default:  // Exponential, Ceiling, ExAllee, CeAllee: no density multiplier on the matrix
      break;
  }

  ConsistencyCheck(false);

  if (HasAlleeEffect(type)) ScaleByDensity(N / (double(pop.R_Allee) + N), M.DDacting);
}

void TSimWorker::Ceiling(int m) {
  const double N = DDBasisAbundance(m);
  const double K = KcapT[m];
  // Rounded as reals (halves to even): a fecundity-weighted N may lie beyond any integer type.
  if (std::nearbyint(N) <= std::nearbyint(K)) return;

  const bool selectedOnly = M.DDBasis == DDBasisType::SelectedStages;
  const double factor = K / N;
  int32_t* Nm = Nst[m];
  double total = 0.0;
  for (int j = 1; j <= S.Stages; ++j) {
    if (!selectedOnly || S.StageBasisForDD[j]) Nm[j] = RoundAbundance(Nm[j] * factor);
    total += Nm[j];
  }
  Nwhat[m] = CapAbundance(total);
}

}  // namespace vostrel
