// The end-of-run conversion of the accumulated sums (TResultAccumulator::Finish) with known
// values per replication: means, standard deviations over R - 1, minima and maxima (the value
// itself for one replication), and the sorted per-replication lists, for 1, 2 and 3
// replications.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "model/vostrel.h"
#include "engine/accumulation/result_accumulator.h"
#include "results_test_support.h"

namespace vostrel::test {
namespace {

// Feed, the accumulator's Start and the model's sizes all use these three bounds. The loops in the
// test body visit exactly the cells Feed filled, so a change here has to reach every one of them.
constexpr int kPops = 2, kStages = 2, kDur = 20;
// Replication r adds D[r - 1] to every quantity's own base value; the number of occupied
// populations (at most kPops) is O[r - 1].
constexpr double D[] = {2, 6, 13};
// O holds the occupied-population counts. Its last entry lies below both earlier ones, so for R =
// 3 the minimum is not the first replication's value. That gives mean 1 and sd sqrt((0 + 1 + 1) /
// 2) = 1.
constexpr double O[] = {1, 2, 0};

// What one replication adds to the accumulator, as the time-step and replication summaries
// do: sums, sums of squares, minima and maxima.
void Feed(TResultAccumulator& a, int r) {
  // r is 1-based and must lie in 1..3, the length of D and O.
  const double d = D[r - 1];
  // Only running sums and sums of squares are kept. The test body expects Finish to turn each pair
  // into a mean and a standard deviation in place.
  auto add = [](double& sum, double& sum2, double x) {
    sum += x;
    sum2 += x * x;
  };
  for (int m = 1; m <= kPops; ++m) {
    for (int t = 1; t <= kDur; ++t) {
      // For example, m = 2 and t = 3 in replication 2 (d = 6) give 200 + 30 + 6 = 236. The test
      // body then passes 100 * m + 10 * t as the base, and D supplies the rest. The cast is needed
      // because std::min deduces one type for both arguments, so the trajectory extremes are
      // int32_t.
      const int32_t n = int32_t(100 * m + 10 * t + d);
      add(a.TotTime(m, t), a.TotTime2(m, t), n);
      // The minimum expected for one replication is that replication's value. This holds only if
      // Start leaves every minimum above, and every maximum below, any value fed here.
      a.MinTime(m, t) = std::min(a.MinTime(m, t), n);
      a.MaxTime(m, t) = std::max(a.MaxTime(m, t), n);
    }
    for (int i = 1; i <= kStages; ++i) {
      const int32_t x = int32_t(10 * m + i + d);
      add(a.FinalSta(m, i), a.FinalSta2(m, i), x);
      a.FinalStaMin(m, i) = std::min(a.FinalStaMin(m, i), x);
      a.FinalStaMax(m, i) = std::max(a.FinalStaMax(m, i), x);
    }
    // These are doubles because the per-population extremes they meet in std::min and std::max are
    // doubles.
    const double occ = m + d, below = 2 * m + d;
    add(a.LocalOcc[m], a.LocalOcc2[m], occ);
    a.MinLocOcc[m] = std::min(a.MinLocOcc[m], occ);
    a.MaxLocOcc[m] = std::max(a.MaxLocOcc[m], occ);
    add(a.TotYrBelow[m], a.TotYrBelow2[m], below);
    a.MinYrBelow[m] = std::min(a.MinYrBelow[m], below);
    a.MaxYrBelow[m] = std::max(a.MaxYrBelow[m], below);
  }
  for (int t = 1; t <= kDur; ++t) {
    // occupied does not depend on t: every step of a replication gets the same O value.
    const double total = 1000 + t + d, occupied = O[r - 1], harvest = 0.5 * t + d;
    add(a.Tot0Time[t], a.Tot0Time2[t], total);
    a.Min0Time[t] = std::min(a.Min0Time[t], total);
    a.Max0Time[t] = std::max(a.Max0Time[t], total);
    add(a.TotOcc[t], a.TotOcc2[t], occupied);
    a.MinOcc[t] = std::min(a.MinOcc[t], occupied);
    a.MaxOcc[t] = std::max(a.MaxOcc[t], occupied);
    add(a.TotHarv[t], a.TotHarv2[t], harvest);
    a.MinHarv[t] = std::min(a.MinHarv[t], harvest);
    a.MaxHarv[t] = std::max(a.MaxHarv[t], harvest);
  }
  // Over replications 1 to 3 this gives 5, 9 and 16.
  const double wharv = 3 + d;
  add(a.SumHarv, a.SumHarv2, wharv);
  a.MinSumHarv = std::min(a.MinSumHarv, wharv);
  a.MaxSumHarv = std::max(a.MaxSumHarv, wharv);
  // Later replications give smaller minima and terminal totals: the lists must be sorted.
  a.RecordReplication(r, float(50 - d), float(60 + d), float(70 - d), float(80 - 2 * d));
}

// Mean, standard deviation, minimum and maximum of the first R values, as stored.
struct Expected {
  double mean, sd, min, max;
};
// Of rebuilds each stored value as base + values[r]. With R = 1 the sd is set to 0, because R - 1
// would divide by zero. For example, base 3 with R = 2 gives 5 and 9: mean 7, ss = 8, sd = sqrt(8)
// ≈ 2.83.
Expected Of(const double* values, double base, int R) {
  double mean = 0;
  for (int r = 0; r < R; ++r) mean += base + values[r];
  mean /= R;
  double ss = 0;
  for (int r = 0; r < R; ++r) ss += (base + values[r] - mean) * (base + values[r] - mean);
  return {mean, R < 2 ? 0.0 : std::sqrt(ss / (R - 1)), base + *std::min_element(values, values + R),
          base + *std::max_element(values, values + R)};
}

// Callers pass the sum field as mean and the sum-of-squares field as sd. The check therefore
// asserts that Finish overwrites those fields with the mean and the standard deviation.
void ExpectStats(const char* what, double base, int R, double mean, double sd, double min, double max,
                 const double* values = D) {
  const Expected e = Of(values, base, R);
  SCOPED_TRACE(std::string(what) + " with " + std::to_string(R) + " replication(s)");
  // The tolerance is relative, with an absolute floor of 1e-5 near zero. Extremes are compared
  // exactly: every fed value is a whole number or a half, which floats and doubles hold without
  // error.
  EXPECT_NEAR(mean, e.mean, 1e-5 * std::max(1.0, std::fabs(e.mean)));
  EXPECT_NEAR(sd, e.sd, 1e-5 * std::max(1.0, e.sd));
  EXPECT_EQ(min, e.min);
  EXPECT_EQ(max, e.max);
}

// Each R gets a fresh accumulator, so sums and extremes from a shorter run never leak into a
// longer one.
TEST(ResultFinish, MeansDeviationsAndExtremesOfOneTwoAndThreeReplications) {
  for (int R = 1; R <= 3; ++R) {
    TResultAccumulator acc;
    acc.Start(kPops, kStages, kDur, 3, 1, kPops);
    for (int r = 1; r <= R; ++r) Feed(acc, r);
    // The model gets the same counts as the accumulator, so every cell Finish writes exists in the
    // model.
    TVostrel model(ResultsCapacity());
    model.Pops = kPops;
    model.SetStages(kStages);
    model.MaxDur = kDur;
    EXPECT_FALSE(acc.Finish(model)) << "no round-off";
    // Replication must equal the number of Feed calls.
    EXPECT_EQ(model.Replication, R);

    for (int m = 1; m <= kPops; ++m) {
      for (int t = 1; t <= kDur; ++t)
        ExpectStats("population trajectory", 100 * m + 10 * t, R, model.TotTime(m, t), model.TotTime2(m, t),
                    model.MinTime(m, t), model.MaxTime(m, t));
      for (int i = 1; i <= kStages; ++i)
        ExpectStats("final stage abundance", 10 * m + i, R, model.FinalSta(m, i), model.FinalSta2(m, i),
                    model.FinalStaMin(m, i), model.FinalStaMax(m, i));
      // Occupancy and duration below the level are read from the population items, not from
      // model-level arrays.
      const TPopulation& pop = model.PopList.Item(m);
      ExpectStats("local occupancy", m, R, pop.LocalOcc, pop.LocalOcc2, pop.MinLocOcc, pop.MaxLocOcc);
      ExpectStats("local extinction duration", 2 * m, R, pop.TotYrBelow, pop.TotYrBelow2, pop.MinYrBelow,
                  pop.MaxYrBelow);
    }
    for (int t = 1; t <= kDur; ++t) {
      ExpectStats("total", 1000 + t, R, model.Tot0Time[t], model.Tot0Time2[t], model.Min0Time[t], model.Max0Time[t]);
      // Occupancy has base 0 and draws its per-replication values from O instead of D.
      ExpectStats("occupied populations", 0, R, model.TotOcc[t], model.TotOcc2[t], model.MinOcc[t], model.MaxOcc[t],
                  O);
      ExpectStats("harvest of a step", 0.5 * t, R, model.TotHarv[t], model.TotHarv2[t], model.MinHarv[t],
                  model.MaxHarv[t]);
    }
    ExpectStats("harvest of a replication", 3, R, model.SumHarv, model.SumHarv2, model.MinSumHarv, model.MaxSumHarv);

    // The per-replication lists, ascending.
    struct List {
      const char* what;
      // values refers to the model's own list, which is indexed from 1.
      const ArrayPtrR& values;
      std::function<float(double)> of;
    } lists[] = {{"minima", model.PopMinima, [](double d) { return float(50 - d); }},
                 {"maxima", model.PopMaxima, [](double d) { return float(60 + d); }},
                 {"terminal totals", model.PopTermina, [](double d) { return float(70 - d); }},
                 {"harvest minima", model.HarvMinima, [](double d) { return float(80 - 2 * d); }}};
    // got reads indices 1..R, and expected is sorted. For R = 3 the minima must read 37, 44, 48,
    // although Feed recorded them as 48, 44, 37.
    for (const List& l : lists) {
      std::vector<float> expected, got;
      for (int r = 1; r <= R; ++r) {
        expected.push_back(l.of(D[r - 1]));
        got.push_back(l.values[std::size_t(r)]);
      }
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(got, expected) << l.what << " with " << R << " replication(s)";
    }
  }
}

}  // namespace
}  // namespace vostrel::test
