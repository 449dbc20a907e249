// The designs of a study against answers worked out without the code under test: the study's
// random numbers are splitmix64's published reference outputs, a Latin hypercube fills every
// slice once at any size and shuffles its slices every way, a maximin design is the best of its
// candidates by a brute-force search, and each distribution's quantile is the textbook value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "ensemble/distributions.h"
#include "ensemble/sampling.h"

namespace vostrel::test {
namespace {

// Slice s of n holds the shares [s/n, (s+1)/n): which slice each sample of column p falls in.
std::vector<int> Slices(const TDesign& d, std::size_t p) {
  std::vector<int> slices;
  for (const auto& row : d) slices.push_back(int(std::floor(row[p] * double(d.size()))));
  return slices;
}

bool IsLatinHypercube(const TDesign& d, std::size_t parameters) {
  for (std::size_t p = 0; p < parameters; ++p) {
    std::vector<int> slices = Slices(d, p);
    std::sort(slices.begin(), slices.end());
    for (std::size_t s = 0; s < slices.size(); ++s)
      if (slices[s] != int(s)) return false;
    for (const auto& row : d)
      if (row.size() != parameters || !(row[p] > 0 && row[p] < 1)) return false;
  }
  return true;
}

// The smallest squared distance between two different samples, by every pair.
double SmallestSquaredDistance(const TDesign& d) {
  double smallest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < d.size(); ++i)
    for (std::size_t j = 0; j < d.size(); ++j) {
      if (i == j) continue;
      double s = 0;
      for (std::size_t p = 0; p < d[i].size(); ++p) s += std::pow(d[i][p] - d[j][p], 2);
      smallest = std::min(smallest, s);
    }
  return smallest;
}

TEST(StudyDesignRandom, FollowsSplitmix64sReferenceOutputs) {
  // Published outputs of splitmix64 (Vigna) from seeds 0 and 1234567.
  const struct {
    uint64_t seed;
    uint64_t bits[3];
  } cases[] = {
      {0, {0xE220A8397B1DCDAFULL, 0x6E789E6AA1B965F4ULL, 0x06C45D188009454FULL}},
      {1234567, {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    TStudyRandom bits(c.seed), shares(c.seed), below(c.seed);
    for (uint64_t expected : c.bits) {
      EXPECT_EQ(bits.NextBits(), expected);
      // A share: the top 53 bits and half a step, so never 0 or 1.
      EXPECT_EQ(shares.Next(), (double(expected >> 11) + 0.5) / 9007199254740992.0);
      EXPECT_EQ(below.Below(1000), int(expected % 1000));
    }
  }
}

// Two samples from seed 0: the first output is odd, so the shuffle's one draw (bits % 2) swaps
// slice 1 with itself; each sample then lies at its slice plus the next share, over 2.
TEST(StudyDesignRandom, ALatinHypercubeFromTheReferenceOutputs) {
  const double second = (double(0x6E789E6AA1B965F4ULL >> 11) + 0.5) / 9007199254740992.0,
               third = (double(0x06C45D188009454FULL >> 11) + 0.5) / 9007199254740992.0;
  TStudyRandom random(0);
  EXPECT_EQ(LatinHypercube(2, 1, random), (TDesign{{(0 + second) / 2}, {(1 + third) / 2}}));
}

TEST(StudyDesign, LatinHypercubeFillsEverySliceOnceAtEverySize) {
  const struct {
    int samples, parameters;
    uint64_t seed;
  } cases[] = {{1, 1, 1}, {2, 3, 2}, {3, 2, 3}, {7, 5, 4}, {64, 2, 5}, {257, 3, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.samples) + " samples, " + std::to_string(c.parameters) + " parameters");
    TStudyRandom random(c.seed);
    const TDesign d = LatinHypercube(c.samples, c.parameters, random);
    ASSERT_EQ(d.size(), std::size_t(c.samples));
    EXPECT_TRUE(IsLatinHypercube(d, std::size_t(c.parameters)));
  }
}

// A shuffle that leaves out a swap, or draws only cyclic orders, never gives some orders: over
// many seeds every order of 2 and of 3 samples turns up.
TEST(StudyDesign, LatinHypercubeShufflesItsSlicesEveryWay) {
  for (const int samples : {2, 3}) {
    SCOPED_TRACE(samples);
    std::set<std::vector<int>> orders;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      TStudyRandom random(seed);
      orders.insert(Slices(LatinHypercube(samples, 1, random), 0));
    }
    EXPECT_EQ(orders.size(), samples == 2 ? 2u : 6u);
  }
}

TEST(StudyDesign, MaximinKeepsTheCandidateWhoseClosestSamplesLieFarthestApart) {
  const struct {
    int samples, parameters, candidates;
    uint64_t seed;
  } cases[] = {{5, 2, 8, 3}, {6, 3, 20, 11}, {4, 2, 6, 1}, {8, 2, 12, 29}};
  int notFirst = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    // The same seed draws the same candidates, one after the other.
    TStudyRandom candidates(c.seed);
    std::vector<TDesign> all;
    for (int k = 0; k < c.candidates; ++k) all.push_back(LatinHypercube(c.samples, c.parameters, candidates));
    std::size_t best = 0;
    for (std::size_t k = 1; k < all.size(); ++k)
      if (SmallestSquaredDistance(all[k]) > SmallestSquaredDistance(all[best])) best = k;
    notFirst += best > 0 ? 1 : 0;
    TStudyRandom random(c.seed);
    EXPECT_EQ(MaximinLatinHypercube(c.samples, c.parameters, random, c.candidates), all[best]) << "candidate " << best;
  }
  ASSERT_GT(notFirst, 0) << "the cases must tell the best candidate from the first";
}

// Each candidate compares n (n - 1) / 2 pairs; designs so large that 20 candidates would cost more
// than 4e7 distances take fewer, at least one.
TEST(StudyDesign, MaximinPairsCountEveryPairOfEachCandidateOnce) {
  const struct {
    int samples;
    double pairs;
  } cases[] = {
      {10, 20 * 45.0},
      {1000, 20 * 499500.0},            // 4e7 / 1e6 = 40 candidates allowed: the 20 wanted
      {2000, 10 * 1999000.0},           // 4e7 / 4e6 = 10
      {10000, 1 * 49995000.0},          // fewer than one: one
  };
  for (const auto& c : cases) EXPECT_EQ(MaximinPairs(c.samples), c.pairs) << c.samples;
}

// A and B are two different Latin hypercubes; AB_i is A with column i of B.
TEST(StudyDesign, SaltelliBlocksAreTwoHypercubesAndTheirMixes) {
  TStudyRandom random(13);
  const TSaltelliDesign s = SaltelliDesign(9, 3, random);
  ASSERT_EQ(s.Rows.size(), 9u * (3 + 2));
  const TDesign a(s.Rows.begin(), s.Rows.begin() + 9), b(s.Rows.begin() + 9, s.Rows.begin() + 18);
  EXPECT_TRUE(IsLatinHypercube(a, 3));
  EXPECT_TRUE(IsLatinHypercube(b, 3));
  for (int p = 0; p < 3; ++p)
    for (int r = 0; r < 9; ++r) {
      const std::vector<double>& ab = s.Rows[std::size_t(9 * (2 + p) + r)];
      for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(ab[std::size_t(q)], (q == p ? b : a)[std::size_t(r)][std::size_t(q)]);
        EXPECT_NE(a[std::size_t(r)][std::size_t(q)], b[std::size_t(r)][std::size_t(q)]);
      }
    }
}

TEST(StudyDesign, QuantilesOfEveryDistributionAreTheTextbookValues) {
  // Standard normal quantiles from an independent routine (Python's statistics.NormalDist).
  const struct {
    double p, z;
  } normal[] = {{0.01, -2.3263478740408408}, {0.3, -0.5244005127080407}, {0.975, 1.9599639845400536},
                {0.999, 3.090232306167813}};
  for (const auto& c : normal) EXPECT_NEAR(NormalQuantile(c.p), c.z, 1e-12) << c.p;
  const struct {
    const char* what;
    TDistribution d;
    double u, value;
  } cases[] = {
      {"uniform 100 to 500", {TDistributionKind::Uniform, 100, 500, 0, 1, {}}, 0.25, 200},
      {"normal mean 10 sd 2", {TDistributionKind::Normal, 0, 0, 10, 2, {}}, 0.975, 10 + 2 * 1.9599639845400536},
      {"lognormal meanlog ln 3 sdlog 0.5", {TDistributionKind::Lognormal, 0, 0, std::log(3.0), 0.5, {}}, 0.975,
       3 * std::exp(0.5 * 1.9599639845400536)},
      // N(1, 2) on [0, 3]: 1 + 2 z at the share Phi(-0.5) + u (Phi(1) - Phi(-0.5)).
      {"normal mean 1 sd 2 on 0..3, median", {TDistributionKind::TruncatedNormal, 0, 3, 1, 2, {}}, 0.5,
       1.3779364644115502},
      {"normal mean 1 sd 2 on 0..3, 10%", {TDistributionKind::TruncatedNormal, 0, 3, 1, 2, {}}, 0.1,
       0.2927942485691861},
      {"four values, second quarter", {TDistributionKind::Values, 0, 0, 0, 0, {2, 4, 6, 8}}, 0.26, 4},
      {"four values, last quarter", {TDistributionKind::Values, 0, 0, 0, 0, {2, 4, 6, 8}}, 0.76, 8},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.d.Quantile(c.u), c.value, 1e-9 * std::fabs(c.value)) << c.what;
}

}  // namespace
}  // namespace vostrel::test
