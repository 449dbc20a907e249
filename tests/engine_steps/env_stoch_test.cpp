// Environmental stochasticity: the deviates of a time step, the drawing of the vital rates in
// every branch, the consistency correction and the warnings before a stochastic run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/preparation/check_env_stoch.h"
#include "engine/random/random.h"
#include "engine/run/sim_worker.h"
#include "engine_steps/worker_fixture.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

// A lognormal of the given mean and standard deviation at the standard normal deviate dev.
double LogNormal(double mean, double sd, double dev) {
  const double s2 = std::log(sd * sd / (mean * mean) + 1.0);
  return std::exp(std::log(mean) - s2 / 2.0 + dev * std::sqrt(s2));
}
// The mirrored lognormal of a survival above 0.5: 1 minus a lognormal of 1 - mean.
double Mirrored(double mean, double sd, double dev) { return 1.0 - LogNormal(1.0 - mean, sd, -dev); }

class EnvStochTest : public WorkerFixture {
 protected:
  void SetUp() override {
    WorkerFixture::SetUp();
    model.MaxRep = 10;
  }
  // TMatr as density dependence leaves it: the population's stage matrix.
  void LoadStageMatrix() {
    for (int i = 1; i <= setup.Stages; ++i)
      for (int j = 1; j <= setup.Stages; ++j) W().TMatr[i][j] = model.StMat[1][i][j];
  }
  void SetDeviates(double rt1, double rt2) {
    W().Rt1[1] = rt1;
    W().Rt2[1] = rt2;
  }
};

TEST_F(EnvStochTest, DeviatesOfATimeStepFollowCorrWithin) {
  // Three independent populations; catastrophe 1 is correlated and has an effect, catastrophe 2
  // is correlated without effects and draws nothing.
  const int P = 3;
  model.Cat1().SetCatType(CatKind::CatCorr);
  model.Cat1().SetEffect({TCatastropheEffect::Abund});
  model.Cat2().SetCatType(CatKind::CatCorr);
  for (const CorrWithinKind cw : {CorrWithinKind::FSK, CorrWithinKind::FSS, CorrWithinKind::SSS}) {
    SCOPED_TRACE(int(cw));
    model.CorrWithin = cw;
    Build(P, {{0.5}}, {{1.0}});
    W().DrawEnvironmentalDeviates();

    TRandomGenerator ref(12345);
    std::vector<std::vector<double>> cycles;
    for (int cycle = 1; cycle <= int(cw) + 1; ++cycle) {
      cycles.emplace_back();
      for (int m = 1; m <= P; ++m) cycles.back().push_back(ref.rnorm());
    }
    // K takes the first cycle; F the last; S goes with F except with SSS, where it has cycle 2.
    const auto& K = cycles.front();
    const auto& F = cycles.back();
    const auto& Sv = cycles[cw == CorrWithinKind::FSK ? 0 : 1];
    for (int m = 1; m <= P; ++m) {
      EXPECT_EQ(W().Rt3[m], K[m - 1]);
      EXPECT_EQ(W().Rt1[m], F[m - 1]);
      EXPECT_EQ(W().Rt2[m], Sv[m - 1]);
      EXPECT_EQ(W().Rt4[m], ref.rnorm());  // identity factor: the draws themselves
      EXPECT_EQ(W().Rt5[m], 0.0);
    }
    EXPECT_NE(W().Rt1[1], W().Rt1[2]);
  }
}

TEST_F(EnvStochTest, DeviatesAreSharedWithFullCorrelationAndZeroWhenDeterministic) {
  model.CorrWithin = CorrWithinKind::SSS;
  Build(3, {{0.5}}, {{1.0}});
  setup.corrtype = ONECORR;
  W().DrawEnvironmentalDeviates();
  TRandomGenerator ref(12345);
  for (Vec1<double>* rt : {&W().Rt3, &W().Rt2, &W().Rt1}) {
    const double d = ref.rnorm();
    for (int m = 1; m <= 3; ++m) EXPECT_EQ((*rt)[m], d);
  }

  model.MaxRep = 0;
  Build(3, {{0.5}}, {{1.0}});
  for (Vec1<double>* rt : {&W().Rt1, &W().Rt2, &W().Rt3}) rt->fill(7.0);
  W().DrawEnvironmentalDeviates();
  for (int m = 1; m <= 3; ++m) {
    EXPECT_EQ(W().Rt1[m], 0.0);
    EXPECT_EQ(W().Rt2[m], 0.0);
    EXPECT_EQ(W().Rt3[m], 0.0);
  }
  EXPECT_EQ(W().rng.RandSeed, 12345u);  // nothing drawn
}

TEST_F(EnvStochTest, EveryVaryingElementIsDrawnFromItsDistribution) {
  // One element per case: value v with survival share `cell` and st. dev. sd; deviate 1.
  const double d = 1.0;
  const struct {
    const char* name;
    DistType dist;
    double v, cell, sd;
    double expected;
    int trunc0, trunc1;
  } cases[] = {
      {"mirrored lognormal survival", DistType::LogNorm, 0.8, 1.0, 0.1, Mirrored(0.8, 0.1, d), 0, 0},
      {"survival of 1 never varies", DistType::LogNorm, 1.0, 1.0, 0.1, 1.0, 0, 0},
      {"mean 0 never varies", DistType::LogNorm, 0.0, 1.0, 0.1, 0.0, 0, 0},
      {"small survival not mirrored", DistType::LogNorm, 0.3, 1.0, 0.1, LogNormal(0.3, 0.1, d), 0, 0},
      {"mixed element not mirrored", DistType::LogNorm, 0.8, 0.6, 0.1, LogNormal(0.8, 0.1, d), 0, 0},
      {"lognormal fecundity", DistType::LogNorm, 2.0, 0.0, 0.5, LogNormal(2.0, 0.5, d), 0, 0},
      {"no st. dev.", DistType::LogNorm, 0.8, 1.0, 0.0, 0.8, 0, 0},
      {"normal survival", DistType::Normal, 0.5, 1.0, 0.1, 0.6, 0, 0},
      {"normal survival truncated to 1", DistType::Normal, 0.95, 1.0, 0.1, 1.0, 0, 1},
      {"normal fecundity", DistType::Normal, 2.0, 0.0, 0.5, 2.5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model.Distrib = c.dist;
    Build(1, {{c.v}}, {{c.cell}}, {{c.sd}});
    LoadStageMatrix();
    SetDeviates(d, -9.0);  // FSK: survivals and fecundities both take Rt1
    W().EnvStoch(1);
    EXPECT_NEAR(W().TMatr[1][1], c.expected, 1e-6);
    EXPECT_EQ(W().Diag.TruncCount0.Count, c.trunc0);
    EXPECT_EQ(W().Diag.TruncCount1.Count, c.trunc1);
  }

  // A deviate that drives a normal fecundity below 0 is cut to 0 and counted.
  model.Distrib = DistType::Normal;
  Build(1, {{2.0}}, {{0.0}}, {{0.5}});
  LoadStageMatrix();
  SetDeviates(-5.0, 0.0);
  W().EnvStoch(1);
  EXPECT_EQ(W().TMatr[1][1], 0.0);
  EXPECT_EQ(W().Diag.TruncCount0.Count, 1);
}

TEST_F(EnvStochTest, SurvivalsTakeTheirOwnDeviateOnlyWhenAllAreUncorrelated) {
  // Fecundity 2 +- 0.5 in row 1, survival 0.5 +- 0.1 in row 2; Rt1 = 1, Rt2 = -1.
  model.Distrib = DistType::Normal;
  const struct {
    CorrWithinKind cw;
    double survival;
  } cases[] = {{CorrWithinKind::FSK, 0.6}, {CorrWithinKind::FSS, 0.6}, {CorrWithinKind::SSS, 0.4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.cw));
    model.CorrWithin = c.cw;
    Build(1, {{0.0, 2.0}, {0.5, 0.0}}, {{0.0, 0.0}, {1.0, 1.0}}, {{0.0, 0.5}, {0.1, 0.0}});
    LoadStageMatrix();
    SetDeviates(1.0, -1.0);
    W().EnvStoch(1);
    EXPECT_NEAR(W().TMatr[1][2], 2.5, 1e-6);
    EXPECT_NEAR(W().TMatr[2][1], c.survival, 1e-6);
  }

  model.CorrWithin = CorrWithinKind::NullCorrW;
  Build(1, {{0.5}}, {{1.0}}, {{0.1}});
  EXPECT_THROW(W().EnvStoch(1), Exception);
}

TEST_F(EnvStochTest, SurvivalBranchesOverrideNegativeCorrelationAndPooledVariance) {
  // Column 1: fecundity 2 +- 0.5 (row 1), survivals 0.6 +- 0.1 (row 2) and 0.2 +- 0.1 (row 3).
  const Rows A{{2.0, 0, 0}, {0.6, 0, 0}, {0.2, 0, 0}};
  const Rows c{{0.0, 0, 0}, {1.0, 1, 1}, {1.0, 1, 1}};
  const Rows sd{{0.5, 0, 0}, {0.1, 0, 0}, {0.1, 0, 0}};
  const double d = 0.5;
  const struct {
    const char* name;
    bool override_, negSurvCorr, poolVar;
    DistType dist;
    double row1, row2, row3;
  } cases[] = {
      {"plain", false, false, false, DistType::Normal, 2.25, 0.65, 0.25},
      // The largest survival (row 2) moves against the others.
      {"negative correlation", false, true, false, DistType::Normal, 2.25, 0.55, 0.25},
      // Total 0.8 with st. dev. 0.1 + 0.1 drawn as 0.9; both survivals scaled by 0.9 / 0.8.
      {"pooled variance", false, false, true, DistType::Normal, 2.25, 0.675, 0.225},
      // Without constraints every element is drawn unmirrored with the fecundity deviate.
      {"override", true, false, false, DistType::LogNorm, LogNormal(2.0, 0.5, d), LogNormal(0.6, 0.1, d),
       LogNormal(0.2, 0.1, d)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    model.Override = k.override_;
    model.NegSurvCorr = k.negSurvCorr;
    model.PoolVar = k.poolVar;
    model.Distrib = k.dist;
    model.CorrWithin = CorrWithinKind::SSS;
    Build(1, A, c, sd);
    LoadStageMatrix();
    SetDeviates(d, d);
    W().EnvStoch(1);
    EXPECT_NEAR(W().TMatr[1][1], k.row1, 1e-6);
    EXPECT_NEAR(W().TMatr[2][1], k.row2, 1e-6);
    EXPECT_NEAR(W().TMatr[3][1], k.row3, 1e-6);
  }
}

TEST_F(EnvStochTest, SurvivalDiagnosticGathersElementOneOne) {
  model.Distrib = DistType::Normal;
  Build(1, {{0.5}}, {{1.0}}, {{0.1}});
  for (const double d : {1.0, -2.0}) {
    LoadStageMatrix();
    SetDeviates(d, 0.0);
    W().EnvStoch(1);
  }
  EXPECT_EQ(W().Diag.Nvar, 2u);
  EXPECT_NEAR(double(W().Diag.MeanSurv), 0.6 + 0.3, 1e-6);
  EXPECT_NEAR(double(W().Diag.VarSurv), 0.36 + 0.09, 1e-6);
}

TEST_F(EnvStochTest, ConsistencyCheckCutsAndRescalesEveryColumn) {
  const struct {
    const char* name;
    bool override_, report;
    Rows A, c;
    Rows expected, expectedCells;
    int count0, count1, countDD, count;
  } cases[] = {
      {"survival sum 1.2 scaled to 1", false, true, {{0.7, 0}, {0.5, 0}}, {{1, 1}, {1, 1}},
       {{0.7 / 1.2, 0}, {0.5 / 1.2, 0}}, {{1, 1}, {1, 1}}, 0, 0, 0, 1},
      {"survival sum just above 1 scaled", false, true, {{0.55, 0}, {0.5, 0}}, {{1, 1}, {1, 1}},
       {{0.55 / 1.05, 0}, {0.5 / 1.05, 0}}, {{1, 1}, {1, 1}}, 0, 0, 0, 1},
      {"survival sum of exactly 1 kept", false, true, {{0.25, 0}, {0.75, 0}}, {{1, 1}, {1, 1}},
       {{0.25, 0}, {0.75, 0}}, {{1, 1}, {1, 1}}, 0, 0, 0, 0},
      // Survival parts 0.4 and 0.9: the mixed element keeps its fecundity part 0.4 and its cell
      // becomes its new survival share.
      {"mixed element rescaled", false, true, {{0.8, 0}, {0.9, 0}}, {{0.5, 1}, {1, 1}},
       {{0.4 + 0.4 / 1.3, 0}, {0.9 / 1.3, 0}}, {{(0.4 / 1.3) / (0.4 + 0.4 / 1.3), 1}, {1, 1}}, 0, 0, 0, 1},
      {"survival above 1 reported", false, true, {{1.2, 0}, {0, 3.0}}, {{1, 1}, {0, 0.5}},
       {{1.0, 0}, {0, 2.0}}, {{1, 1}, {0, 0.5}}, 0, 2, 0, 0},
      {"survival above 1 by density dependence", false, false, {{1.2, 0}, {0, 0}}, {{1, 1}, {0, 0}},
       {{1.0, 0}, {0, 0}}, {{1, 1}, {0, 0}}, 0, 0, 1, 0},
      {"negative reported", false, true, {{-0.1, 0}, {0.5, -2}}, {{1, 0}, {1, 0}},
       {{0, 0}, {0.5, 0}}, {{1, 0}, {1, 0}}, 2, 0, 0, 0},
      {"negative not reported", false, false, {{-0.1, 0}, {0.5, 0}}, {{1, 0}, {1, 0}},
       {{0, 0}, {0.5, 0}}, {{1, 0}, {1, 0}}, 0, 0, 0, 0},
      {"override only removes negatives", true, true, {{1.2, -1}, {0.9, 0}}, {{1, 1}, {1, 1}},
       {{1.2, 0}, {0.9, 0}}, {{0, 0}, {0, 0}}, 1, 0, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    model.Override = k.override_;
    Build(1, k.A, k.c);
    LoadStageMatrix();
    W().ConsistencyCheck(k.report);
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j) {
        EXPECT_NEAR(W().TMatr[i][j], k.expected[i - 1][j - 1], 1e-12) << i << "," << j;
        EXPECT_NEAR(W().CurrentConstraints[i][j], k.expectedCells[i - 1][j - 1], 1e-12) << i << "," << j;
      }
    EXPECT_EQ(W().Diag.TruncCount0.Count, k.count0);
    EXPECT_EQ(W().Diag.TruncCount1.Count, k.count1);
    EXPECT_EQ(W().Diag.TruncCountDD.Count, k.countDD);
    EXPECT_EQ(W().Diag.TruncCount.Count, k.count);
  }
}

TEST_F(EnvStochTest, TruncationCounterStopsAtTheLimit) {
  TTruncCounter counter;
  counter.Count = INT32_MAX - 1;
  counter.Add();
  EXPECT_EQ(counter.Count, INT32_MAX);
  EXPECT_FALSE(counter.Overflow);
  counter.Add();
  EXPECT_EQ(counter.Count, INT32_MAX);
  EXPECT_TRUE(counter.Overflow);
}

TEST_F(EnvStochTest, CheckEnvStochCountsAndWarnsBeforeTheRun) {
  const struct {
    const char* name;
    DistType dist;
    bool poolVar;
    int pops;
    Rows A, c, sd;
    std::vector<std::string> warnings;
    TPotentialTruncations counts;
  } cases[] = {
      {"normal survival near 1", DistType::Normal, false, 1, {{0.95}}, {{1}}, {{0.1}},
       {"Use lognormal distribution to minimize truncations"}, {1, 0, 1}},
      {"lognormal survival near 1", DistType::LogNorm, false, 2, {{0.95}}, {{1}}, {{0.1}},
       {"Some standard deviations may have been overestimated."}, {2, 0, 2}},
      {"one st. dev. at its maximum", DistType::LogNorm, false, 1, {{0.5, 0}, {0, 0}}, {{1, 1}, {1, 1}},
       {{0.5, 0}, {0, 0}}, {"Standard deviation of a survival is overestimated."}, {1, 0, 1}},
      {"two st. devs. beyond their maximum", DistType::LogNorm, false, 1, {{0.5, 0.9}, {0, 0}}, {{1, 1}, {1, 1}},
       {{0.5, 0.4}, {0, 0}}, {"Standard deviations of 2 survivals are overestimated."}, {2, 0, 2}},
      {"normal fecundity near 0", DistType::Normal, false, 1, {{0, 0.5}, {0.5, 0}}, {{0, 0}, {1, 1}},
       {{0, 0.5}, {0, 0}}, {"Use lognormal distribution to minimize truncations"}, {0, 1, 1}},
      {"normal fecundity far from 0", DistType::Normal, false, 1, {{0, 2.0}, {0.5, 0}}, {{0, 0}, {1, 1}},
       {{0, 0.5}, {0.05, 0}}, {}, {1, 1, 1}},
      {"pooled total survival 1", DistType::LogNorm, true, 1, {{0, 0, 0}, {0.6, 0, 0}, {0.4, 0, 0}},
       {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {0.05, 0, 0}, {0.05, 0, 0}},
       {"Pooled variance of a stage is overestimated.", "Pooled variance will be assumed zero because total survival=1"},
       {2, 0, 2}},
      {"pooled st. dev. above the total", DistType::LogNorm, true, 1, {{0, 0, 0}, {0.1, 0, 0}, {0.05, 0, 0}},
       {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, {{0, 0, 0}, {0.1, 0, 0}, {0.1, 0, 0}},
       {"Some pooled variances may have been overestimated."}, {2, 0, 2}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    model.Distrib = k.dist;
    model.PoolVar = k.poolVar;
    Build(k.pops, k.A, k.c, k.sd);
    warnings.clear();
    const TPotentialTruncations counts = CheckEnvStoch(model, setup, W().TMatr, W().TSDMatr, reporter);
    EXPECT_EQ(warnings, k.warnings);
    EXPECT_EQ(counts.potentialtrunc01, k.counts.potentialtrunc01);
    EXPECT_EQ(counts.potentialtrunc0only, k.counts.potentialtrunc0only);
    EXPECT_EQ(counts.potentialtruncDD, k.counts.potentialtruncDD);
  }
}

}  // namespace
}  // namespace vostrel::test
