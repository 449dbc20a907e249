// Stage transition (rounding, mates of two-sex models, demographic draws and their order),
// the rounding of abundances and the warnings about a two-sex model.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/preparation/check_sex_structure.h"
#include "engine/random/random.h"
#include "engine/run/sim_worker.h"
#include "engine_steps/worker_fixture.h"
#include "random/sample_moments.h"

namespace vostrel::test {
namespace {

class StageTransitionTest : public WorkerFixture {
 protected:
  void SetMatrix(const Rows& A) {
    for (std::size_t i = 0; i < A.size(); ++i)
      for (std::size_t j = 0; j < A.size(); ++j) W().TMatr[i + 1][j + 1] = A[i][j];
  }
  void MakeTwoSexes(MatingSystemType mating, float femalesPerMale = 2, float malesPerFemale = 2) {
    model.SexStructure = SexStructureType::TwoSexes;
    model.FemaleStages = 1;
    model.MatingSystem = mating;
    model.FemalesPerMale = femalesPerMale;
    model.MalesPerFemale = malesPerFemale;
  }
};

TEST_F(StageTransitionTest, RoundAbundanceGoesToTheEvenNeighbourAndCaps) {
  Build(1, {{0.5}}, {{1.0}});
  const struct {
    double value;
    int32_t expected;
    bool overflow;
  } cases[] = {
      {2.5, 2, false},           {3.5, 4, false},          {0.5, 0, false},
      {2.4999, 2, false},        {2147479999.4, 2147479999, false},
      {2147479999.5, 2147479999, true},  // rounds to the limit itself
      {2147480000.0, 2147479999, true},  {1e30, 2147479999, true},
      {std::numeric_limits<double>::quiet_NaN(), 2147479999, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    W().Diag.Overflow = false;
    EXPECT_EQ(W().RoundAbundance(c.value), c.expected);
    EXPECT_EQ(W().Diag.Overflow, c.overflow);
  }
}

TEST_F(StageTransitionTest, ExpectedNumbersAreRoundedHalvesToEven) {
  // 7 x 0.5 = 3.5 gives 4 and 5 x 0.5 = 2.5 gives 2, deterministic or without demographic
  // stochasticity.
  for (const int maxRep : {0, 10}) {
    for (const auto& [n, expected] : {std::pair{7, 4}, std::pair{5, 2}}) {
      SCOPED_TRACE(std::to_string(maxRep) + " " + std::to_string(n));
      model.MaxRep = maxRep;
      model.Demog_Stoch = false;
      Build(1, {{0, 0, 0}, {0, 0, 0}, {0, 0.5, 0}}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
      SetMatrix({{0, 0, 0}, {0, 0, 0}, {0, 0.5, 0}});
      SetAbundances(1, {0, n, 0});
      W().StageTransition(1);
      EXPECT_EQ(W().Nmig[3][2], expected);
      EXPECT_EQ(W().Nmig[2][2], 0);
      EXPECT_EQ(W().rng.RandSeed, 12345u);  // nothing drawn
    }
  }
}

TEST_F(StageTransitionTest, MatesLimitTheFecundityOfTheBreedingSex) {
  // Stage 1 female, stage 2 male; each has a fecundity of 100 (constraints 0) into its own sex.
  const float unlimited = -1;
  const struct {
    const char* name;
    MatingSystemType mating;
    float femalesPerMale, malesPerFemale;
    int32_t females, males;
    double femaleBreeding;
    int32_t femaleOffspring, maleOffspring;
  } cases[] = {
      {"monogamous 10/4", MatingSystemType::Monogamous, 2, 2, 10, 4, 1.0, 400, 400},
      {"polygynous 3 per male, 4 males", MatingSystemType::Polygynous, 3, 2, 10, 4, 1.0, 1000, 400},
      {"polygynous 3 per male, 2 males", MatingSystemType::Polygynous, 3, 2, 10, 2, 1.0, 600, 200},
      {"polygynous unlimited, 1 male", MatingSystemType::Polygynous, unlimited, 2, 10, 1, 1.0, 1000, 100},
      {"polygynous unlimited, no male", MatingSystemType::Polygynous, unlimited, 2, 10, 0, 1.0, 0, 0},
      {"no breeding females", MatingSystemType::Monogamous, 2, 2, 10, 4, 0.04, 0, 400},  // 0.4 rounds to 0
      {"polyandrous 2 per female", MatingSystemType::Polyandrous, 2, 2, 3, 10, 1.0, 300, 600},
      {"polyandrous unlimited", MatingSystemType::Polyandrous, 2, unlimited, 3, 10, 1.0, 300, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTwoSexes(c.mating, c.femalesPerMale, c.malesPerFemale);
    Build(1, {{100, 0}, {0, 100}}, {{0, 0}, {0, 0}});
    SetMatrix({{100, 0}, {0, 100}});
    setup.StageBreeding[1] = c.femaleBreeding;
    SetAbundances(1, {c.females, c.males});
    W().StageTransition(1);
    EXPECT_EQ(W().Nmig[1][1], c.femaleOffspring);
    EXPECT_EQ(W().Nmig[2][2], c.maleOffspring);
  }
}

TEST_F(StageTransitionTest, MatesScaleOnlyTheFecundityPartOfAMixedElement) {
  // Survival share 0.6 of 0.5 from 100 females; 40 males: 0.6 x 0.5 x 100 + 0.4 x 0.4 x 0.5 x 100.
  MakeTwoSexes(MatingSystemType::Monogamous);
  Build(1, {{0.5, 0}, {0, 0}}, {{0.6, 0}, {0, 0}});
  SetMatrix({{0.5, 0}, {0, 0}});
  SetAbundances(1, {100, 40});
  W().StageTransition(1);
  EXPECT_EQ(W().Nmig[1][1], 38);
}

// One population of 100 and 50 individuals with a pure survival, a fecundity, a mixed element
// and another pure survival.
const Rows kMixA{{0.5, 1.5}, {0.5, 0.4}};
const Rows kMixC{{1.0, 0.0}, {0.6, 1.0}};

TEST_F(StageTransitionTest, DemographicDrawsComeInTheStatedOrder) {
  model.MaxRep = 10;
  model.Demog_Stoch = true;

  // One sex: destination rows outside, source columns inside; survivors before offspring.
  Build(1, kMixA, kMixC);
  SetMatrix(kMixA);
  SetAbundances(1, {100, 50});
  W().StageTransition(1);
  {
    TRandomGenerator ref(12345);
    const int32_t n11 = ref.bnldev(100, 0.5);
    const int32_t n12 = ref.poidev(1.5 * 50);
    const int32_t survivors = ref.bnldev(100, 0.6 * 0.5);
    const int32_t n21 = survivors + ref.poidev((1.0 - 0.6) * 0.5 * 100);
    const int32_t n22 = ref.bnldev(50, 0.4);
    EXPECT_EQ(W().Nmig[1][1], n11);
    EXPECT_EQ(W().Nmig[1][2], n12);
    EXPECT_EQ(W().Nmig[2][1], n21);
    EXPECT_EQ(W().Nmig[2][2], n22);
    EXPECT_EQ(W().rng.RandSeed, ref.RandSeed);
  }
  // The same seed gives the same numbers.
  const int32_t first = W().Nmig[2][1];
  W().rng.SetSeed(12345);
  W().StageTransition(1);
  EXPECT_EQ(W().Nmig[2][1], first);

  // Two sexes (monogamous, 100 females and 50 males: half the females breed): source columns
  // outside, destination rows inside.
  MakeTwoSexes(MatingSystemType::Monogamous);
  Build(1, kMixA, kMixC);
  SetMatrix(kMixA);
  SetAbundances(1, {100, 50});
  W().StageTransition(1);
  {
    TRandomGenerator ref(12345);
    const int32_t n11 = ref.bnldev(100, 0.5);
    const int32_t survivors = ref.bnldev(100, 0.6 * 0.5);
    const int32_t n21 = survivors + ref.poidev(0.5 * (1.0 - 0.6) * 0.5 * 100);
    const int32_t n12 = ref.poidev(1.0 * 1.5 * 50);
    const int32_t n22 = ref.bnldev(50, 0.4);
    EXPECT_EQ(W().Nmig[1][1], n11);
    EXPECT_EQ(W().Nmig[2][1], n21);
    EXPECT_EQ(W().Nmig[1][2], n12);
    EXPECT_EQ(W().Nmig[2][2], n22);
    EXPECT_EQ(W().rng.RandSeed, ref.RandSeed);
  }
}

TEST_F(StageTransitionTest, OverrideDrawsEveryElementAsPoisson) {
  model.MaxRep = 10;
  model.Demog_Stoch = true;
  model.Override = true;
  Build(1, kMixA, kMixC);
  SetMatrix(kMixA);
  SetAbundances(1, {100, 50});
  W().StageTransition(1);
  TRandomGenerator ref(12345);
  const int32_t N[] = {0, 100, 50};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(W().Nmig[i][j], ref.poidev(N[j] * kMixA[i - 1][j - 1])) << i << "," << j;
}

TEST_F(StageTransitionTest, MixedElementIsBinomialSurvivorsPlusPoissonOffspring) {
  // Constraints 0.6, value 0.5, 100 individuals: binomial(100, 0.3) + Poisson(20), whose mean
  // is 50 and variance 21 + 20. A pure binomial(100, 0.5) would have variance 25.
  model.MaxRep = 10;
  model.Demog_Stoch = true;
  Build(1, {{0.5}}, {{0.6}});
  SetMatrix({{0.5}});
  SetAbundances(1, {100});
  const int n = 20000;
  const Moments moments = SampleMoments(n, [&] {
    W().StageTransition(1);
    return W().Nmig[1][1];
  });
  EXPECT_TRUE(FitsMoments(moments, n, 50.0, 41.0));
}

TEST_F(StageTransitionTest, DrawsBeyondThe32BitRangeAreCappedAsOverflow) {
  model.MaxRep = 10;
  model.Demog_Stoch = true;
  const struct {
    const char* name;
    bool override_;
    double cell;
    int32_t expected;
  } cases[] = {
      {"Poisson beyond the range", true, 0.0, MaxDeviate},
      {"survivors plus offspring beyond the range", false, 0.5, kAbundanceCap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model.Override = c.override_;
    Build(1, {{2.0}}, {{c.cell}});
    SetMatrix({{2.0}});
    SetAbundances(1, {2000000000});
    W().StageTransition(1);
    EXPECT_EQ(W().Nmig[1][1], c.expected);
    EXPECT_TRUE(W().Diag.Overflow);
  }
}

// ---- warnings about a two-sex model ----

class CheckSexStructureTest : public WorkerFixture {
 protected:
  // Stages F1, F2 (female) and M1 (male); recruitment only into row 1. Matrix "default": F1 has
  // no fecundity, F2 0.5 and M1 0.3; matrix "second" is empty. M1 does not breed.
  void BuildModel(MatingSystemType mating) {
    model.SexStructure = SexStructureType::TwoSexes;
    model.FemaleStages = 2;
    model.MatingSystem = mating;
    Build(1, {{0, 0.5, 0.3}, {0.4, 0.6, 0}, {0, 0, 0.5}}, {{0, 0, 0}, {1, 1, 1}, {1, 1, 1}});
    model.SMats = 2;
    model.Mult[2].MatName = "second";
    const char* names[] = {"", "F1", "F2", "M1"};
    for (int j = 1; j <= 3; ++j) {
      model.StProp[std::size_t(j)].StName = names[j];
      model.StProp[std::size_t(j)].Breeding = j == 3 ? 0.0 : 1.0;
    }
  }
};

TEST_F(CheckSexStructureTest, WarningsComeInTheirOrder) {
  const struct {
    MatingSystemType mating;
    std::vector<std::string> expected;
  } cases[] = {
      {MatingSystemType::Polygynous,
       {"Proportion reproductive > 0, but total fecundity = 0 for F1 in stage matrix \"default\"",
        "Proportion reproductive > 0, but total fecundity = 0 for F1 in stage matrix \"second\"",
        "Proportion reproductive > 0, but total fecundity = 0 for F2 in stage matrix \"second\"",
        "Proportion reproductive=0, but total fecundity>0 for M1 in stage matrix \"default\"",
        "No male stages with proportion reproductive>0", "No recruitment to male stages",
        "Fecundity of males>0 in stage matrix \"default\"", "Fecundity of females=0 in stage matrix \"second\""}},
      {MatingSystemType::Polyandrous,
       {"Proportion reproductive=0, but total fecundity>0 for M1 in stage matrix \"default\"",
        "No male stages with proportion reproductive>0", "No recruitment to male stages",
        "Fecundity of females>0 in stage matrix \"default\"", "Fecundity of males=0 in stage matrix \"second\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mating));
    BuildModel(c.mating);
    warnings.clear();
    CheckSexStructure(model, reporter);
    EXPECT_EQ(warnings, c.expected);
  }
}

TEST_F(CheckSexStructureTest, FittingModelOrOneSexGivesNoWarnings) {
  // Females give birth to both sexes; males have no fecundity; everyone breeds.
  model.SexStructure = SexStructureType::TwoSexes;
  model.FemaleStages = 1;
  Build(1, {{0.5, 0}, {0.5, 0}}, {{0, 1}, {0, 1}});
  CheckSexStructure(model, reporter);
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  BuildModel(MatingSystemType::Monogamous);
  model.SexStructure = SexStructureType::OnlyFemale;
  CheckSexStructure(model, reporter);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace vostrel::test
