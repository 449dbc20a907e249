// Calibration by hand: the distance of a trajectory from observations on the log scale, with an
// observation's sd taken on that scale; which samples rejection keeps by share and by tolerance,
// the Epanechnikov weights of the farthest and nearest of them; weighted percentiles with ties,
// the posterior's mean, sd and histogram; a posterior whose answer symmetry gives.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "ensemble/calibration.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

const double nan = std::nan("");

TEST(CalibrationKnownAnswers, DistanceIsTheRootMeanSquareOfLogDifferences) {
  // Simulated abundance of each (population, time).
  const std::map<std::pair<int, int>, double> simulated{{{0, 1}, 99}, {{0, 2}, 15}, {{1, 1}, 0}, {{1, 2}, -3},
                                                        {{1, 3}, nan}};
  const auto at = [&](int population, int time) { return simulated.at({population, time}); };
  const double ln4 = std::log(4.0), ln10 = std::log(10.0);
  const struct {
    const char* what;
    std::vector<TObservation> observed;
    double distance;
  } cases[] = {
      {"ln(99 + 1) - ln(9 + 1)", {{1, 0, 9, 0}}, ln10},
      {"a count of 0 against 0, and ln 16 - ln 4", {{1, 1, 0, 0}, {2, 0, 3, 0}}, ln4 / std::sqrt(2.0)},
      // The sd of the log of 9 +- 5 is 5 / (9 + 1).
      {"divided by the sd of the log", {{1, 0, 9, 5}}, ln10 / 0.5},
      {"with and without an sd", {{1, 0, 9, 5}, {2, 0, 3, 0}}, std::sqrt((4 * ln10 * ln10 + ln4 * ln4) / 2)},
      {"a negative simulated abundance counts as 0", {{2, 1, 0, 0}}, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(TrajectoryDistance(c.observed, at), c.distance, 1e-12) << c.what;
  EXPECT_TRUE(std::isnan(TrajectoryDistance({{1, 0, 9, 0}, {3, 1, 5, 0}}, at))) << "a simulation without a number";
}

TEST(CalibrationKnownAnswers, ObservationsWithAnSdAreRead) {
  TempDir dir;
  const TObservationLimits limits{10, 2};
  const struct {
    const char* text;
    bool ok;
    std::vector<TObservation> read;
    const char* message;
  } cases[] = {
      {"time,population,abundance,sd\n3,1,40,8\n4,0,50,\n", true, {{3, 1, 40, 8}, {4, 0, 50, 0}}, ""},
      {"time,population,abundance,sd\n3,1,40,0\n", false, {}, "line 2: the sd \"0\" is not a number above 0"},
      {"time,population,abundance,sd\n3,1,40,-2\n", false, {}, "line 2: the sd \"-2\""},
      {"time,population,abundance,sdev\n3,1,40,2\n", false, {}, "line 1: the first line must be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFileBytes(dir.file("counts.csv"), c.text);
    std::vector<TObservation> read;
    std::string error;
    ASSERT_EQ(ReadObservations(dir.file("counts.csv"), limits, read, error), c.ok) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    ASSERT_EQ(read.size(), c.read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].Time, c.read[i].Time);
      EXPECT_EQ(read[i].Population, c.read[i].Population);
      EXPECT_EQ(read[i].Abundance, c.read[i].Abundance);
      EXPECT_EQ(read[i].SD, c.read[i].SD);
    }
  }
}

// Epanechnikov weight 1 - (d / h)^2, h a hair (1e-4) beyond the cutoff, before normalising.
double Kernel(double d, double cutoff) { return 1 - std::pow(d / (cutoff * 1.0001), 2); }

TEST(CalibrationKnownAnswers, RejectionKeepsTheClosestByShareOrToleranceWithKernelWeights) {
  const double inf = INFINITY;
  // Closest first: sample 2 (0.1), 4 (0.2), 3 (0.3), 5 (0.4), 0 (0.5); 1 and 6 have no distance.
  const std::vector<double> distances{0.5, nan, 0.1, 0.3, 0.2, 0.4, inf};
  const struct {
    const char* what;
    double accept;
    std::optional<double> tolerance;
    std::vector<int> kept;
    double cutoff;
  } cases[] = {
      {"half of 5 rounds up to 3", 0.5, {}, {2, 4, 3}, 0.3},
      {"a tiny share keeps the closest", 0.01, {}, {2}, 0.1},
      {"every sample with a distance", 1.0, {}, {2, 4, 3, 5, 0}, 0.5},
      {"a distance equal to the tolerance is kept", 0.1, 0.3, {2, 4, 3}, 0.3},
      {"the tolerance is the cutoff", 0.1, 0.25, {2, 4}, 0.25},
      {"none within the tolerance", 0.1, 0.05, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TAcceptance a = RejectionAbc(distances, c.accept, c.tolerance);
    EXPECT_EQ(a.Accepted, c.kept);
    EXPECT_DOUBLE_EQ(a.Cutoff, c.cutoff);
    ASSERT_EQ(a.Weight.size(), c.kept.size());
    double total = 0;
    for (int i : c.kept) total += Kernel(distances[std::size_t(i)], c.cutoff);
    for (std::size_t k = 0; k < c.kept.size(); ++k)
      EXPECT_NEAR(a.Weight[k], Kernel(distances[std::size_t(c.kept[k])], c.cutoff) / total, 1e-12) << k;
    // A kept sample at the cutoff still counts, if little.
    if (c.kept.size() > 1 && distances[std::size_t(c.kept.back())] == c.cutoff) {
      EXPECT_GT(a.Weight.back(), 0.0);
      EXPECT_LT(a.Weight.back(), 1e-3);
    }
  }
  // Distances all 0: a cutoff of 0 and equal weights.
  const TAcceptance zero = RejectionAbc({0, 0, 0, 0}, 0.5, std::nullopt);
  EXPECT_EQ(zero.Accepted, (std::vector<int>{0, 1}));
  EXPECT_EQ(zero.Weight, (std::vector<double>{0.5, 0.5}));
}

TEST(CalibrationKnownAnswers, WeightedPosteriorWithTies) {
  const struct {
    const char* what;
    std::vector<double> values, weights;
    double mean, sd, low, median, high;
  } cases[] = {
      // Cumulative 0.25, 0.5, 0.75, 1: the median is the value whose weight reaches 0.5.
      {"four values, equal weights", {3, 1, 4, 2}, {0.25, 0.25, 0.25, 0.25}, 2.5, std::sqrt(1.25), 1, 2, 4},
      // Sorted 1 (0.3), 5 (0.1), 5 (0.4), 9 (0.2): mean 4.6, variance 0.5 * 0.16 + 0.3 * 12.96
      // + 0.2 * 19.36 = 7.84.
      {"a value twice", {5, 5, 1, 9}, {0.1, 0.4, 0.3, 0.2}, 4.6, 2.8, 1, 5, 9},
      {"one value", {7}, {1}, 7, 0, 7, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TPosteriorSummary s = SummarisePosterior(c.values, c.weights);
    EXPECT_NEAR(s.Mean, c.mean, 1e-12);
    EXPECT_NEAR(s.SD, c.sd, 1e-12);
    EXPECT_EQ(s.Low, c.low);
    EXPECT_EQ(s.Median, c.median);
    EXPECT_EQ(s.High, c.high);
  }
  // A histogram of densities: bins of width 2 from 0 to 8, the top value in the last bin.
  const TPosteriorSummary h = SummarisePosterior({0, 2, 4, 6, 8}, {0.2, 0.2, 0.2, 0.2, 0.2}, 4);
  EXPECT_EQ(h.Edges, (std::vector<double>{0, 2, 4, 6, 8}));
  EXPECT_EQ(h.Density, (std::vector<double>{0.1, 0.1, 0.1, 0.2}));
}

// Parameter values 0, 0.1, ..., 1 whose distance is their distance from 0.6: kept within 0.25,
// the weights are symmetric about 0.6, so the posterior mean and median are 0.6; the variance is
// 2 (w(0.1) 0.1^2 + w(0.2) 0.2^2) / (w(0) + 2 w(0.1) + 2 w(0.2)).
TEST(CalibrationKnownAnswers, APosteriorWhoseAnswerSymmetryGives) {
  std::vector<double> values, distances;
  for (int i = 0; i <= 10; ++i) {
    values.push_back(i / 10.0);
    distances.push_back(std::fabs(i - 6) / 10.0);
  }
  const TAcceptance a = RejectionAbc(distances, 0.1, 0.25);
  ASSERT_EQ(a.Accepted.size(), 5u);
  std::vector<double> kept;
  for (int i : a.Accepted) kept.push_back(values[std::size_t(i)]);
  const TPosteriorSummary s = SummarisePosterior(kept, a.Weight);
  const double w0 = Kernel(0, 0.25), w1 = Kernel(0.1, 0.25), w2 = Kernel(0.2, 0.25);
  EXPECT_NEAR(s.Mean, 0.6, 1e-12);
  EXPECT_NEAR(s.Median, 0.6, 1e-12);
  EXPECT_NEAR(s.SD, std::sqrt(2 * (w1 * 0.01 + w2 * 0.04) / (w0 + 2 * w1 + 2 * w2)), 1e-12);
  EXPECT_NEAR(s.Low, 0.4, 1e-12);
  EXPECT_NEAR(s.High, 0.8, 1e-12);
}

}  // namespace
}  // namespace vostrel::test
