// Stage transition: the numbers moving from every source stage to every destination stage of
// one population in a time step, as binomial survivors and Poisson offspring with demographic
// stochasticity, or as rounded expected numbers without it. With both sexes modelled, the
// fecundities of the breeding sex are scaled by the share of its members that find mates.
//
// The loop orders (destination rows outside with one sex, source columns outside with two)
// fix the sequence of random numbers for a given seed.

#include <algorithm>

#include "engine/run/sim_worker.h"
#include "model/vostrel.h"

namespace vostrel {

namespace {

// Proportion of the limited sex that finds mates, at most 1.
double ProportionBreeding(const TVostrel& model, int32_t breedingFem, int32_t breedingMal) {
  double prop = 0.0;
  switch (model.MatingSystem) {
    case MatingSystemType::Monogamous:
      if (breedingFem >= 1) prop = double(breedingMal) / breedingFem;
      break;
    case MatingSystemType::Polygynous:
      if (breedingFem >= 1) {
        if (model.FemalesPerMale < 0 && breedingMal >= 1)
          prop = 1.0;
        else
          prop = breedingMal * double(model.FemalesPerMale) / breedingFem;
      }
      break;
    case MatingSystemType::Polyandrous:
      if (breedingMal >= 1) {
        if (model.MalesPerFemale < 0 && breedingFem >= 1)
          prop = 1.0;
        else
          prop = breedingFem * double(model.MalesPerFemale) / breedingMal;
      }
      break;
  }
  return std::min(prop, 1.0);
}

}  // namespace

void TSimWorker::StageTransition(int m) {
  const int St = S.Stages;
  const int32_t* N = Nst[m];
  const bool twoSexes = M.SexStructure == SexStructureType::TwoSexes;

  // Demographic stochasticity: binomial survivors (drawn first) and Poisson offspring, the
  // offspring scaled by PB.
  auto draw = [&](int32_t n, double a, double c, double PB) -> int32_t {
    if (!S.Override && c != 0.0) {
      if (c == 1.0) return rng.bnldev(n, a);
      const int32_t survivors = rng.bnldev(n, c * a);
      const int32_t offspring = rng.poidev(PB * (1.0 - c) * a * n);
      // Both parts may be near the 32-bit limit; their sum is capped like any abundance.
      return CapAbundance(double(survivors) + double(offspring));
    }
    return rng.poidev(PB * a * n);
  };

  if (!twoSexes) {
    for (int i = 1; i <= St; ++i) {
      const double* a = TMatr[i];
      const double* c = CurrentConstraints[i];
      int32_t* out = Nmig[i];
      for (int j = 1; j <= St; ++j)
        out[j] = S.DemogStochastic ? draw(N[j], a[j], c[j], 1.0) : RoundAbundance(double(N[j]) * a[j]);
    }
  } else {
    const int females = std::min(int(M.FemaleStages), St);
    double fem = 0.0, mal = 0.0;
    for (int j = 1; j <= St; ++j) (j <= females ? fem : mal) += N[j] * S.StageBreeding[j];
    const int32_t BreedingFem = RoundAbundance(fem);
    const int32_t BreedingMal = RoundAbundance(mal);
    const double PropBreed = ProportionBreeding(M, BreedingFem, BreedingMal);
    const bool femalesBreed = M.MatingSystem != MatingSystemType::Polyandrous;

    for (int j = 1; j <= St; ++j) {
      const bool breedingSex = (j <= females) == femalesBreed;
      const double PB = breedingSex ? PropBreed : 1.0;
      for (int i = 1; i <= St; ++i) {
        const double a = TMatr[i][j];
        const double c = CurrentConstraints[i][j];
        if (S.DemogStochastic) {
          Nmig[i][j] = draw(N[j], a, c, PB);
          continue;
        }
        double expected;
        if (!S.Override && c > 0.0 && c < 1.0)
          expected = c * a * N[j] + PB * (1.0 - c) * a * N[j];
        else if (!S.Override && c == 1.0)
          expected = N[j] * a;
        else
          expected = PB * a * N[j];
        Nmig[i][j] = RoundAbundance(expected);
      }
    }
  }

  // A deviate capped at the 32-bit range counts as an overflow of the run.
  if (rng.Overflow) {
    Diag.Overflow = true;
    rng.Overflow = false;
  }
}

}  // namespace vostrel
