// Transient indices: a population at its stable distribution has none; a start in one stage
// gives that stage's column sum and reproductive value; the bounds hold the case, and the
// Kreiss values lie between 1 and the largest amplification, as the Kreiss matrix theorem
// says they must.
#include "engine/matrix/transient_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/matrix/asymptotic_analysis.h"
#include "matrix/published_matrices.h"
#include "matrix/two_stage_matrices.h"

namespace vostrel::test {
namespace {

TTransientAnalysis Transients(const TDenseMatrix& a, const std::vector<double>& start) {
  const TAsymptoticAnalysis r = AnalyseAsymptotics(a);
  return AnalyseTransients(a, r.Lambda, r.StableDistribution, r.ReproductiveValue, start, 400);
}

TEST(TransientAnalysis, AtTheStableDistributionNothingIsTransient) {
  const TTransientAnalysis t = Transients(KillerWhale(), {});
  for (double x : {t.FirstStepGrowth, t.Inertia, t.MaxAmplification, t.MaxAttenuation, t.Kreiss})
    EXPECT_NEAR(x, 1.0, 1e-9);
}

TEST(TransientAnalysis, AStartInOneStage) {
  const TDenseMatrix a = Loggerhead();
  const TAsymptoticAnalysis r = AnalyseAsymptotics(a);
  for (int j = 0; j < a.n; ++j) {
    SCOPED_TRACE(j + 1);
    std::vector<double> start(std::size_t(a.n), 0.0);
    start[std::size_t(j)] = 25.0;  // any size: the indices are per individual
    const TTransientAnalysis t = Transients(a, start);
    double column = 0.0;
    for (int i = 0; i < a.n; ++i) column += a(i, j);
    EXPECT_NEAR(t.FirstStepGrowth, column / r.Lambda, 1e-12);
    EXPECT_NEAR(t.Inertia, r.ReproductiveValue[std::size_t(j)] / Dot(r.ReproductiveValue, r.StableDistribution),
                1e-12);
    EXPECT_LE(t.FirstStepGrowth, t.ReactivityBound + 1e-12);
    EXPECT_GE(t.FirstStepGrowth, t.FirstStepAttenuationBound - 1e-12);
    EXPECT_LE(t.Inertia, t.InertiaUpper + 1e-12);
    EXPECT_GE(t.Inertia, t.InertiaLower - 1e-12);
    EXPECT_LE(t.MaxAmplification, t.MaxAmplificationBound + 1e-9);
    EXPECT_GE(t.MaxAttenuation, t.MaxAttenuationBound - 1e-9);
    EXPECT_LE(t.Kreiss, t.MaxAmplification + 1e-9) << "the case's Kreiss value bounds its amplification from below";
    // The case curve ends at its inertia.
    EXPECT_NEAR(t.Case.back(), t.Inertia, 1e-6 * t.Inertia);
  }
}

TEST(TransientAnalysis, AgreesWithAnIndependentComputation) {
  // No publication prints transient indices for these matrices; the values were computed with
  // base R 4.2 alone (eigen(), solve(), matrix powers over 400 steps, and the Kreiss supremum by
  // a grid in log(r - 1) from -12 to 12 refined with optimize(), next to its limit as r -> 1,
  // v'n0 ||w|| / v'w), not with this code.
  struct Case {
    const char* name;
    TDenseMatrix matrix;
    std::vector<double> start;
    double first, reactivity, attenuation, inertia, inertiaUpper, inertiaLower, maxAmplification, maxAttenuation,
        maxAmplificationBound, maxAttenuationBound, kreiss, kreissBound;
  };
  const Case cases[] = {
      // A post-reproductive stage of reproductive value 0: the lower bounds fall towards 0, the
      // upper ones are approached only in the limit, where the Kreiss values lie too.
      {"killer whale", KillerWhale(), {1, 1, 1, 1}, 0.989500788331523, 1.08421610512429, 0.953248104658205,
       1.03328085803676, 1.79386901593730, 0.0, 1.03328085621663, 0.968194996408603, 1.79386900887774,
       1.57396394846096e-08, 1.03328085803676, 1.79386901593730},
      // Extremes within ten steps; the Kreiss bound has an interior maximum (r - 1 = e^-4.07).
      {"loggerhead", Loggerhead(), {1, 1, 2, 3, 5, 8, 13}, 55.5721143221878, 135.243291078718, 0.713944848143138,
       111.547871343191, 145.141094893545, 0.246977494830309, 144.323042416992, 1.0, 190.496740828025,
       0.195414924927921, 111.547871343191, 145.496654092131},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTransientAnalysis t = Transients(c.matrix, c.start);
    const struct {
      const char* what;
      double ours, theirs;
    } checks[] = {
        {"first step", t.FirstStepGrowth, c.first},
        {"reactivity bound", t.ReactivityBound, c.reactivity},
        {"first-step attenuation bound", t.FirstStepAttenuationBound, c.attenuation},
        {"inertia", t.Inertia, c.inertia},
        {"inertia upper bound", t.InertiaUpper, c.inertiaUpper},
        {"inertia lower bound", t.InertiaLower, c.inertiaLower},
        {"maximal amplification", t.MaxAmplification, c.maxAmplification},
        {"maximal attenuation", t.MaxAttenuation, c.maxAttenuation},
        {"maximal amplification bound", t.MaxAmplificationBound, c.maxAmplificationBound},
        {"maximal attenuation bound", t.MaxAttenuationBound, c.maxAttenuationBound},
        {"Kreiss", t.Kreiss, c.kreiss},
        {"Kreiss bound", t.KreissBound, c.kreissBound},
    };
    for (const auto& check : checks)
      EXPECT_NEAR(check.ours, check.theirs, 1e-9 * std::max(check.theirs, 1e-6)) << check.what;
  }
}

TEST(TransientAnalysis, KreissBoundLiesBetweenOneAndTheLargestAmplification) {
  for (const TDenseMatrix& a : {Loggerhead(), KillerWhale()}) {
    const TTransientAnalysis t = Transients(a, {});
    EXPECT_GE(t.KreissBound, 1.0);
    EXPECT_GE(t.KreissBound, t.InertiaUpper) << "as r -> 1 the resolvent gives the inertia bound";
    // The amplification's supremum over all time is at least its limit, the inertia bound, which
    // the killer whale approaches only slowly: 400 steps fall just short of it.
    EXPECT_LE(t.KreissBound, std::max(t.MaxAmplificationBound, t.InertiaUpper) + 1e-9);
    EXPECT_EQ(t.Upper.size(), 401u);
  }
}

// Inertia is v'n0 ||w|| / v'w for n0 of total 1: it holds whatever the scale of the start and of
// the eigenvectors given, as do its bounds, max and min of v times ||w|| / v'w.
TEST(TransientAnalysis, InertiaIsFreeOfTheScaleOfItsVectors) {
  const TTwoStage c{0.5, 2.0, 0.3, 0.8};
  const std::vector<double> w = c.W(), v = c.V();
  const double vw = v[0] * w[0] + v[1] * w[1];
  const struct {
    double wScale, vScale;
    std::vector<double> start;
  } cases[] = {{1, 1, {1, 0}}, {3, 1, {1, 0}}, {1, 5, {0, 4}}, {0.25, 7, {10, 30}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.wScale << " " << k.vScale << " " << k.start[0] << "," << k.start[1]);
    const std::vector<double> ws = {w[0] * k.wScale, w[1] * k.wScale}, vs = {v[0] * k.vScale, v[1] * k.vScale};
    const TTransientAnalysis t = AnalyseTransients(c.Matrix(), c.Lambda(), ws, vs, k.start, 50);
    const double total = k.start[0] + k.start[1];
    EXPECT_NEAR(t.Inertia, (v[0] * k.start[0] + v[1] * k.start[1]) / total / vw, 1e-12);
    EXPECT_NEAR(t.InertiaUpper, std::max(v[0], v[1]) / vw, 1e-12);
    EXPECT_NEAR(t.InertiaLower, std::min(v[0], v[1]) / vw, 1e-12);
    const std::vector<double> next = c.Matrix() * k.start;
    EXPECT_NEAR(t.FirstStepGrowth, (next[0] + next[1]) / total / c.Lambda(), 1e-12);
  }
}

// For A^ = [[1, 0], [c, 0]] the resolvent is [[1/(r-1), 0], [c/(r(r-1)), 1/r]]: a start in the
// first stage has (r - 1) ||(r I - A^)^-1 n0|| = 1 + c/r, whose supremum over r > 1 is 1 + c; a
// start in the second stage has (r - 1)/r, below 1 for every r (its value is the floor, 1). The
// bound over every start takes the larger column, 1 + c. Whatever the start's total.
TEST(TransientAnalysis, KreissValuesOfAMatrixWithAKnownResolvent) {
  const double c = 0.6;
  const TDenseMatrix a = MatrixOf(2, {1, 0, c, 0});
  const std::vector<double> w = {1 / (1 + c), c / (1 + c)}, v = {1, 0};
  const struct {
    std::vector<double> start;
    double kreiss;
  } cases[] = {{{1, 0}, 1 + c}, {{3, 0}, 1 + c}, {{0, 1}, 1.0}, {{0, 0.2}, 1.0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.start[0] << "," << k.start[1]);
    const TTransientAnalysis t = AnalyseTransients(a, 1.0, w, v, k.start, 20);
    EXPECT_NEAR(t.Kreiss, k.kreiss, 1e-6);
    EXPECT_NEAR(t.KreissBound, 1 + c, 1e-6);
  }
}

// As r grows, (r - 1) ||(r I - A^)^-1 n0|| tends to ||n0|| = 1, so no start's Kreiss value is
// below 1, not even one that shrinks in its first step (eggs of the loggerhead, the killer
// whale's post-reproductive females) and whose value nears 1 from below only at large r.
TEST(TransientAnalysis, NoStartHasAKreissValueBelowOne) {
  for (const TDenseMatrix& a : {Loggerhead(), KillerWhale()}) {
    for (int j = 0; j < a.n; ++j) {
      SCOPED_TRACE(testing::Message() << a.n << " stages, start in stage " << j + 1);
      std::vector<double> start(std::size_t(a.n), 0.0);
      start[std::size_t(j)] = 1.0;
      const TTransientAnalysis t = Transients(a, start);
      EXPECT_GE(t.Kreiss, 1.0);
      EXPECT_LE(t.Kreiss, t.KreissBound + 1e-9) << "a start's value is within the bound over every start";
    }
  }
}

}  // namespace
}  // namespace vostrel::test
