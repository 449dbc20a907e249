// Dispersal and correlation sections: the entry forms of the writer and the matrices computed
// from distance functions.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/vostrel.h"
#include "modelfile/calc_matr.h"
#include "modelfile/func_matrix.h"
#include "modelfile/modelfile_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

TEST(FuncMatrix, EntryForms) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.0, " 0"},          {1.0, " 1"},         {2e-8, " 2.0E-0008"}, {-3.5e-7, "-3.5E-0007"},
      {1e-5, " 0.00001"},   {0.05, " 0.05000"},  {-0.25, " -0.2500"},  {12.5, "12.50000"},
      // Values the fixed decimals would change: the exponent form with the digits they need.
      {1e-11, " 1.0E-0011"}, {-1e-10, "-1.0E-0010"}, {9.99e-6, " 9.99E-0006"}, {0.123456, " 1.23456E-0001"},
      {1.4e-5, " 1.4E-0005"}, {-0.12345, "-1.2345E-0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(MatrixEntryText(c.value), c.text) << c.value;
}

TEST(FuncMatrix, TinyRatesSurviveTheRoundTrip) {
  TempDir dir;
  auto model = NewModel();
  model->Pops = 2;
  model->RMig.Set(1, 2, 2e-8f);
  model->RMig.Set(2, 1, -3.5e-7f);
  const std::string bytes = WriteModelBytes(*model, dir.file("tiny.mp"));
  EXPECT_NE(bytes.find("\r\n 0, 2.0E-0008,\r\n-3.5E-0007, 0,\r\n"), std::string::npos);
  auto back = NewModel();
  ASSERT_EQ(ReadModelFile(*back, dir.file("tiny.mp"), false), 0);
  EXPECT_FLOAT_EQ(back->RMig(1, 2), 2e-8f);
  EXPECT_FLOAT_EQ(back->RMig(2, 1), -3.5e-7f);
}

TEST(FuncMatrix, DispersalFromTheDistanceFunction) {
  auto model = NewModel();
  model->Pops = 3;
  model->PopList.Items(2).X_coord = 20;
  model->PopList.Items(3).Y_coord = 101;
  model->Mig = TriFunctionType{0.5f, 10.0f, 1.0f, 100.0f};
  EXPECT_TRUE(Calc_Matr(*model, "m"));
  EXPECT_NEAR(model->RMig(2, 1), 0.5 * std::exp(-2.0), 1e-7);
  EXPECT_FLOAT_EQ(model->RMig(1, 2), model->RMig(2, 1));
  EXPECT_FLOAT_EQ(model->RMig(3, 1), 0.0f);  // beyond Dmax
  EXPECT_FLOAT_EQ(model->RMig(1, 1), 0.0f);
  EXPECT_TRUE(model->Map_Migr);
  EXPECT_TRUE(model->Mig_Filled);
}

TEST(FuncMatrix, CorrelationHasNoCutOffAndParametersAreCorrected) {
  auto model = NewModel();
  model->Pops = 2;
  model->PopList.Items(2).X_coord = 1000;
  model->Cor = TriFunctionType{-1.0f, 0.0f, -2.0f, -5.0f};
  Calc_Matr(*model, "C");
  EXPECT_EQ(model->Cor, (TriFunctionType{0.0f, 0.1f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(model->Corr(2, 1), 0.0f);  // a is 0
  EXPECT_FLOAT_EQ(model->Corr(2, 2), 1.0f);
  model->Cor = TriFunctionType{0.8f, 2000.0f, 1.0f, 0.0f};
  Calc_Matr(*model, "c");
  EXPECT_NEAR(model->Corr(2, 1), 0.8 * std::exp(-0.5), 1e-6);
  EXPECT_THROW(Calc_Matr(*model, "X"), Exception);
}

TEST(FuncMatrix, ExponentLimitsKeepValuesFinite) {
  auto model = NewModel();
  model->Pops = 2;
  model->PopList.Items(2).X_coord = 1e6f;
  model->Mig = TriFunctionType{1.0f, 0.1f, 10.0f, 1e9f};
  Calc_Matr(*model, "M");
  EXPECT_FLOAT_EQ(model->RMig(2, 1), 0.0f);
  model->PopList.Items(2).X_coord = 0;  // distance 0: d^c is 0 for c > 0, 1 for c = 0
  Calc_Matr(*model, "M");
  EXPECT_FLOAT_EQ(model->RMig(2, 1), 1.0f);
  model->Mig.c = 0;
  Calc_Matr(*model, "M");
  EXPECT_NEAR(model->RMig(2, 1), std::exp(-10.0), 1e-9);
}

TEST(FuncMatrix, EveryPairWithinReachIsComputedAndEveryOtherIs0) {
  // 150 populations scattered over 400 x 400 (a few share a coordinate, two lie far out), filled
  // over a matrix that held other values: each cell against a * exp(-d^c / b) up to Dmax,
  // computed here pair by pair (0 where d^c / b reaches 24).
  struct Function {
    TriFunctionType f;
    bool dispersal;
  };
  const Function functions[] = {
      {{0.3f, 15.0f, 1.0f, 50.0f}, true},    {{0.5f, 4.0f, 2.0f, 1000.0f}, true},
      {{0.5f, 30.0f, 0.5f, 1e6f}, true},     {{0.2f, 3.0f, 0.0f, 40.0f}, true},
      {{0.8f, 2.0f, 1.0f, 0.0f}, false},     {{0.8f, 200.0f, 1.0f, 0.0f}, false},
      {{0.9f, 0.5f, 3.0f, 0.0f}, false},
  };
  constexpr int n = 150;
  auto model = NewModel(TestCapacity(n, 3, 2, 10, 10));
  model->Pops = n;
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> at(0.0f, 400.0f);
  for (int m = 1; m <= n; ++m) {
    TPopulation& pop = model->PopList.Items(m);
    pop.X_coord = m % 10 == 0 ? model->PopList.Items(m - 1).X_coord : at(gen);
    pop.Y_coord = at(gen);
  }
  model->PopList.Items(n).X_coord = 5000;
  model->PopList.Items(n - 1).Y_coord = -3000;
  for (const Function& fn : functions) {
    SCOPED_TRACE(testing::Message() << fn.f.a << " " << fn.f.b << " " << fn.f.c << " " << fn.f.Dmax);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= i; ++j) {
        model->RMig.Set(std::size_t(i), std::size_t(j), 0.5f);
        model->Corr.Set(std::size_t(i), std::size_t(j), 0.5f);
      }
    (fn.dispersal ? model->Mig : model->Cor) = fn.f;
    Calc_Matr(*model, fn.dispersal ? "M" : "C");
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= i; ++j) {
        const TPopulation &a = model->PopList.Item(i), &b = model->PopList.Item(j);
        const double d = std::hypot(double(a.X_coord) - double(b.X_coord), double(a.Y_coord) - double(b.Y_coord));
        const double t = std::pow(d, double(fn.f.c)) / double(fn.f.b);
        double expected = (fn.dispersal && d > double(fn.f.Dmax)) || t >= 24.0 ? 0.0 : fn.f.a * std::exp(-t);
        if (i == j) expected = fn.dispersal ? 0.0 : 1.0;
        if (fn.dispersal) {
          ASSERT_FLOAT_EQ(model->RMig(std::size_t(i), std::size_t(j)), float(expected)) << i << "," << j;
          ASSERT_FLOAT_EQ(model->RMig(std::size_t(j), std::size_t(i)), float(expected)) << j << "," << i;
        } else {
          ASSERT_FLOAT_EQ(model->Corr(std::size_t(i), std::size_t(j)), float(expected)) << i << "," << j;
        }
      }
  }
}

TEST(FuncMatrix, NeighboursOnEverySideAtTheCutOffDistanceAreReached) {
  // A population amid others at exactly Dmax = 5 (whole-number coordinates, so every distance
  // is exact): right, above, left, below and on the diagonals by the triangle 3-4-5, those on
  // the right numbered before it and those on the left after it, and two just beyond the cut-off.
  struct Place {
    float x, y;
  };
  const Place places[] = {{5, 0},  {0, 5},  {3, 4},  {4, -3}, {0, 0}, {-5, 0},
                          {0, -5}, {-3, -4}, {-4, 3}, {6, 0},  {0, -6}};
  constexpr int n = sizeof places / sizeof places[0], centre = 5;
  auto model = NewModel();
  model->Pops = n;
  for (int m = 1; m <= n; ++m) {
    model->PopList.Items(m).X_coord = places[m - 1].x + 100.0f;
    model->PopList.Items(m).Y_coord = places[m - 1].y + 100.0f;
  }
  model->Mig = TriFunctionType{0.4f, 10.0f, 1.0f, 5.0f};
  Calc_Matr(*model, "M");
  const float atCutOff = float(0.4 * std::exp(-0.5));
  for (int m = 1; m <= n; ++m) {
    if (m == centre) continue;
    SCOPED_TRACE(testing::Message() << "population at " << places[m - 1].x << "," << places[m - 1].y);
    const float expected = std::hypot(places[m - 1].x, places[m - 1].y) > 5.0f ? 0.0f : atCutOff;
    EXPECT_FLOAT_EQ(model->RMig(std::size_t(m), centre), expected);
    EXPECT_FLOAT_EQ(model->RMig(centre, std::size_t(m)), expected);
  }
  // Among the neighbours themselves: (-5, 0) and (-3, -4) are sqrt(20) apart, (-5, 0) and (6, 0) 11.
  EXPECT_FLOAT_EQ(model->RMig(8, 6), float(0.4 * std::exp(-std::sqrt(20.0) / 10.0)));
  EXPECT_FLOAT_EQ(model->RMig(10, 6), 0.0f);
}

}  // namespace
}  // namespace vostrel::test
