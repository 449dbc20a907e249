// The numbers of the axes: decimal exponents, rounding of axis ranges with their tick
// spacing, which ticks are labelled, and the texts of the tick labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "report/chart/axis_numbers.h"

namespace vostrel::test {
namespace {

TEST(AxisNumbersTest, NumExp) {
  const struct {
    double x;
    int e;
  } cases[] = {{100, 2}, {99.9, 1}, {1, 0}, {0.5, 0}, {0.2, 0}, {0.01, -2}, {0.011, -1},
               {20000, 4}, {0, -16}, {1e-17, -16}, {-5, -16}, {-1e6, -16}, {HUGE_VAL, 300}};
  for (const auto& c : cases) EXPECT_EQ(NumExp(c.x), c.e) << c.x;
}

TEST(AxisNumbersTest, RoundAxesGivesRoundEndsAndTicks) {
  const struct {
    double lo, hi, roundLo, roundHi, tics;
  } cases[] = {
      {0, 100, 0, 110, 2},
      {0, 1, 0, 1.1, 0.02},
      {0, 20000, 0, 25000, 500},
      {5, 95, 0, 100, 2},
      {-50, 0, -55, 0, 1},        // the larger magnitude leads; ends exchanged back
      {-3, 7, -3.5, 8, 0.2},      // spanning 0
      {-200, -120, -250, 0, 5},   // negative: the low end leads, the other end goes to 0
      {1000, 1200, 0, 1300, 20},  // a narrow range far from 0 still starts at 0
      {0, 0.01, 0, 0.011, 0.0002},
      {0, 2e-6, 0, 3e-6, 6e-8},  // tiny
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    double lo = c.lo, hi = c.hi, tics = -1;
    RoundAxes(lo, hi, tics);
    EXPECT_NEAR(lo, c.roundLo, 1e-9 * std::max(1.0, std::fabs(c.roundLo)));
    EXPECT_NEAR(hi, c.roundHi, 1e-9 * std::max(1.0, std::fabs(c.roundHi)));
    EXPECT_NEAR(tics, c.tics, 1e-9 * c.tics);
  }
  // A range that is not finite stays as it is, without ticks.
  double lo = 0, hi = std::nan(""), tics = -1;
  RoundAxes(lo, hi, tics);
  EXPECT_EQ(lo, 0);
  EXPECT_TRUE(std::isnan(hi));
  EXPECT_EQ(tics, 0);
}

TEST(AxisNumbersTest, LabelledTicksOfAUserRange) {
  const struct {
    double range, tick;
    int n;
  } cases[] = {{5, 1, 1}, {6, 1, 2}, {10, 1, 2}, {25, 1, 5}, {26, 1, 10}, {50, 1, 10}, {51, 1, 20}, {0.5, 0.012, 10}};
  for (const auto& c : cases) EXPECT_EQ(LabelEveryNthTick(c.range, c.tick), c.n) << c.range << "/" << c.tick;
}

TEST(AxisNumbersTest, ConvertNumPicksDecimalsAndUnits) {
  const struct {
    double value, a1, a2, spacing;
    int defaultDec;
    const char* text;
  } cases[] = {
      {20, 0, 110, 20, 0, "20"},         // x axis of whole numbers
      {20, 0, 110, 20, 1, "20.0"},       // y axis
      {0.2, 0, 1.1, 0.2, 1, "0.2"},      // the spacing asks for one decimal
      {0.2, 0, 1.1, 0.2, 0, "0"},        // ... unless no decimals are wanted at all
      {0.002, 0, 0.011, 0.002, 1, "0.002"},
      {0.5, 0, 2, 0.5, 1, "0.5"},
      {0.36, 0, 0.6, 0.12, 1, "0.36"},    // a spacing of 0.12 needs two decimals, not 0.4
      {7500, 0, 25000, 2500, 1, "7.5k"},
      {300, 0, 1300, 250, 1, "300.0"},
      {5000, 0, 25000, 5000, 0, "5.0k"},  // thousands
      {25000, 0, 25000, 5000, 1, "25.0k"},
      {120000, 0, 200000, 40000, 1, "120.0k"},
      {2500000, 0, 3e6, 5e5, 1, "2.50m"},
      {1.5e9, 0, 2e9, 5e8, 1, "1.50b"},
      {-20, -55, 0, 10, 1, "-20"},       // a negative end has no exponent: the last row
      {4e-7, 0, 2.2e-6, 4e-7, 1, "4.0E-07"},
      {-0.00001, -0.1, 0.1, 0.02, 1, "0.00"},  // no "-0.00"
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertNum(c.value, c.a1, c.a2, c.spacing, c.defaultDec), c.text)
        << c.value << " on " << c.a1 << ".." << c.a2 << " every " << c.spacing;
}

}  // namespace
}  // namespace vostrel::test
