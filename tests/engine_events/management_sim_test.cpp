// Management actions on a worker: timing, estimated abundances, quantities under every
// condition, harvests with their weighted totals, introductions and translocations.
#include <gtest/gtest.h>

#include "engine_events/events_fixture.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::EventsFixture;

class ManagementSim : public EventsFixture {
 protected:
  // A harvest of `number` individuals of stage 1 from population 1, every time step 1..50.
  TPopMan& Harvest(int number) {
    TPopMan& pm = Action(1);
    pm.Manage = PopManageKind::Harvest;
    pm.Amount = PopManAmountKind::ManNumb;
    pm.Number = number;
    pm.BegStage = pm.EndStage = 1;
    pm.BegPop = pm.EndPop = 1;
    pm.BegTime = 1;
    pm.EndTime = 50;
    pm.Period = 1;
    return pm;
  }
};

TEST_F(ManagementSim, ActsOnlyAtItsTimeSteps) {
  BuildIdentity(1, 1);
  TPopMan& pm = Harvest(1);
  pm.BegTime = 10;
  pm.EndTime = 30;
  pm.Period = 5;
  SetAbundances(1, {1000});
  std::vector<int> acted;
  for (int t = 1; t <= 40; ++t) {
    W().TimeStep = t;
    const int32_t before = W().Nst[1][1];
    W().ManagementActions(PopManTimeKind::BefMig);
    if (W().Nst[1][1] != before) acted.push_back(t);
  }
  EXPECT_EQ(acted, (std::vector<int>{10, 15, 20, 25, 30}));

  // Only the actions of the given timing run, and an inactive one never does.
  W().TimeStep = 10;
  W().ManagementActions(PopManTimeKind::AfterMig);
  EXPECT_EQ(W().Nst[1][1], 995);
  pm.Active = false;
  W().ManagementActions(PopManTimeKind::BefMig);
  EXPECT_EQ(W().Nst[1][1], 995);
}

TEST_F(ManagementSim, EstimatedAbundance) {
  BuildIdentity(1, 1);
  EXPECT_EQ(W().EstAbund(100, -1), 100);  // no estimation error
  model.CVerror = 0.2;
  EXPECT_EQ(W().EstAbund(100, -1), 80);
  EXPECT_EQ(W().EstAbund(100, 0.5), 110);
  EXPECT_EQ(W().EstAbund(100, -10), 0);
  EXPECT_EQ(W().EstAbund(2e9, 1), 2147483647);
}

TEST_F(ManagementSim, QuantitiesUnderTheirConditions) {
  BuildIdentity(3, 2);
  SetAbundances(1, {100, 50});
  SetAbundances(2, {10, 5});
  SetAbundances(3, {0, 0});
  struct Case {
    const char* what;
    PopManageKind kind;
    PopManCondKind cond;
    TPopAbund pops;
    TStageAbund stages;
    int32_t L, H;
    int32_t expected;  // for population 1 (source), stage 1 (harvest and introduction)
  };
  using K = PopManageKind;
  using C = PopManCondKind;
  using P = TPopAbund;
  using S = TStageAbund;
  const Case cases[] = {
      {"no condition", K::Harvest, C::NoCond, P::EachPop, S::saEachStage, 0, 0, 7},
      {"harvest above 99", K::Harvest, C::IfNmore, P::EachPop, S::saEachStage, 0, 99, 7},
      {"harvest above 100", K::Harvest, C::IfNmore, P::EachPop, S::saEachStage, 0, 100, 0},
      {"harvest, all stages above 149", K::Harvest, C::IfNmore, P::EachPop, S::saAllStages, 0, 149, 7},
      {"harvest, all pops above 110", K::Harvest, C::IfNmore, P::AllPops, S::saEachStage, 0, 110, 0},
      {"harvest, selected pops above 109", K::Harvest, C::IfNmore, P::SelectPop, S::saEachStage, 0, 109, 7},
      {"harvest, both", K::Harvest, C::IfNboth, P::EachPop, S::saEachStage, 0, 1000, 7},
      {"introduce below 101", K::Introd, C::IfNless, P::EachPop, S::saEachStage, 101, 0, 7},
      {"introduce below 100", K::Introd, C::IfNless, P::EachPop, S::saEachStage, 100, 0, 0},
      // Translocations from population 1 to population 2.
      {"target below 11", K::Transl, C::IfNless, P::EachPop, S::saEachStage, 11, 0, 7},
      {"target below 10", K::Transl, C::IfNless, P::EachPop, S::saEachStage, 10, 0, 0},
      {"source above 100", K::Transl, C::IfNmore, P::EachPop, S::saEachStage, 0, 100, 0},
      {"both hold", K::Transl, C::IfNboth, P::EachPop, S::saEachStage, 11, 99, 7},
      {"source not high", K::Transl, C::IfNboth, P::EachPop, S::saEachStage, 11, 100, 0},
      {"target not low", K::Transl, C::IfNboth, P::EachPop, S::saEachStage, 10, 99, 0},
  };
  for (const Case& c : cases) {
    TPopMan& pm = Harvest(7);
    pm.Manage = c.kind;
    pm.Condition = c.cond;
    pm.PopAbund = c.pops;
    pm.StageAbund = c.stages;
    pm.CalcCondAbundL = c.L;
    pm.CalcCondAbundH = c.H;
    pm.Prop = 0.25f;
    pm.BegPop = 1;
    pm.EndPop = 2;
    const int pop = c.kind == PopManageKind::Transl ? -1 : 1;
    EXPECT_EQ(W().CondQuantityN(pm, pop, 1), c.expected) << c.what;
    EXPECT_FLOAT_EQ(float(W().CondQuantityProp(pm, pop, 1)), c.expected ? 0.25f : 0.0f) << c.what;
  }
}

TEST_F(ManagementSim, LinearFunctionOfTheAbundance) {
  BuildIdentity(1, 1);
  TPopMan& pm = Harvest(10);
  pm.Condition = PopManCondKind::LinFunc;
  pm.CondQuant2 = 50;
  pm.CondFuncN1 = 100;
  pm.CondFuncN2 = 200;
  pm.Prop = 0.1f;
  for (auto [abundance, expected] : {std::pair{80, 10}, {100, 10}, {150, 30}, {175, 40}, {200, 50}, {250, 50}}) {
    SetAbundances(1, {abundance});
    EXPECT_EQ(W().CondQuantityN(pm, 1, 1), expected) << abundance;
  }
  pm.CondQuant2 = 0.5;
  SetAbundances(1, {125});
  EXPECT_NEAR(W().CondQuantityProp(pm, 1, 1), 0.2, 1e-7);
  // A falling line never gives a negative quantity.
  pm.Number = 10;
  pm.CondQuant2 = -50;
  SetAbundances(1, {190});
  EXPECT_EQ(W().CondQuantityN(pm, 1, 1), 0);
}

TEST_F(ManagementSim, HarvestsAddTheirWeightedTotal) {
  BuildStochastic(2, 2, true);
  model.StWeight[1] = 2.5f;
  model.StWeight[2] = 0.5f;
  W().TimeStep = 1;

  // A number from each stage: never more than are present.
  TPopMan& pm = Harvest(50);
  pm.EndStage = 2;
  SetAbundances(1, {30, 100});
  W().WharvT = 0;
  W().Management(pm);
  EXPECT_EQ(W().Nst[1][1], 0);
  EXPECT_EQ(W().Nst[1][2], 50);
  EXPECT_DOUBLE_EQ(W().WharvT, 30 * 2.5 + 50 * 0.5);

  // A proportion of the estimated abundance of each stage.
  pm.Amount = PopManAmountKind::ManProp;
  pm.Prop = 0.25f;
  pm.EndPop = 2;
  SetAbundances(1, {10, 100});
  SetAbundances(2, {3, 0});
  W().WharvT = 0;
  W().Management(pm);
  EXPECT_EQ(W().Nst[1][1], 8);  // 2.5 rounds to 2
  EXPECT_EQ(W().Nst[1][2], 75);
  EXPECT_EQ(W().Nst[2][1], 2);  // 0.75 rounds to 1
  EXPECT_DOUBLE_EQ(W().WharvT, 3 * 2.5 + 25 * 0.5);

  // A total from all stages: binomial draws until exactly that many are taken.
  pm.Amount = PopManAmountKind::ManNumb;
  pm.FromAllStages = true;
  pm.Number = 100;
  pm.EndPop = 1;
  for (int rep = 0; rep < 20; ++rep) {
    SetAbundances(1, {300, 100});
    W().WharvT = 0;
    W().Management(pm);
    const int32_t taken1 = 300 - W().Nst[1][1], taken2 = 100 - W().Nst[1][2];
    ASSERT_EQ(taken1 + taken2, 100);
    EXPECT_GE(taken1, 0);
    EXPECT_GE(taken2, 0);
    EXPECT_DOUBLE_EQ(W().WharvT, taken1 * 2.5 + taken2 * 0.5);
  }
  // Asking for at least all of them takes them all.
  SetAbundances(1, {60, 40});
  W().WharvT = 0;
  W().Management(pm);
  EXPECT_EQ(W().Nst[1][1] + W().Nst[1][2], 0);
  EXPECT_DOUBLE_EQ(W().WharvT, 60 * 2.5 + 40 * 0.5);

  pm.Amount = PopManAmountKind(7);
  EXPECT_THROW(W().Management(pm), Exception);
}

TEST_F(ManagementSim, IntroductionsAndTranslocations) {
  BuildStochastic(2, 2, true);
  W().TimeStep = 1;
  TPopMan& pm = Harvest(40);
  pm.Manage = PopManageKind::Introd;
  pm.Amount = PopManAmountKind::ManProp;  // an introduction always gives a number
  pm.EndStage = 2;
  pm.EndPop = 2;
  SetAbundances(1, {1, 2147479990});
  SetAbundances(2, {0, 0});
  W().Management(pm);
  EXPECT_EQ(W().Nst[1][1], 41);
  EXPECT_EQ(W().Nst[1][2], kAbundanceCap);
  EXPECT_TRUE(W().Diag.Overflow);
  EXPECT_EQ(W().Nst[2][2], 40);
  EXPECT_EQ(W().WharvT, 0.0);

  // Translocations move exactly what leaves the source, and are no harvest.
  pm.Manage = PopManageKind::Transl;
  pm.Amount = PopManAmountKind::ManNumb;
  pm.BegPop = 2;
  pm.EndPop = 1;
  SetAbundances(1, {0, 0});
  SetAbundances(2, {30, 100});
  W().Management(pm);
  EXPECT_EQ(W().Nst[2][1], 0);
  EXPECT_EQ(W().Nst[1][1], 30);
  EXPECT_EQ(W().Nst[2][2], 60);
  EXPECT_EQ(W().Nst[1][2], 40);

  pm.FromAllStages = true;
  pm.Number = 50;
  for (int rep = 0; rep < 10; ++rep) {
    SetAbundances(1, {0, 0});
    SetAbundances(2, {70, 80});
    W().Management(pm);
    ASSERT_EQ(W().Nst[2][1] + W().Nst[2][2], 100);
    EXPECT_EQ(W().Nst[1][1], 70 - W().Nst[2][1]);
    EXPECT_EQ(W().Nst[1][2], 80 - W().Nst[2][2]);
  }
  EXPECT_EQ(W().WharvT, 0.0);

  // A translocation while the target is estimated below 20, with an estimation error.
  pm.FromAllStages = false;
  pm.Number = 5;
  pm.Condition = PopManCondKind::IfNless;
  pm.CalcCondAbundL = 20;
  pm.StageAbund = TStageAbund::saAllStages;
  model.CVerror = 0.1;
  int moved = 0, blocked = 0;
  for (int rep = 0; rep < 200; ++rep) {
    SetAbundances(1, {10, 9});  // 19: with the error sometimes above 20, sometimes not
    SetAbundances(2, {100, 100});
    W().Management(pm);
    const bool low = W().EstAbund(19, W().NormDev) < 20;
    EXPECT_EQ(W().Nst[1][1], low ? 15 : 10);
    (low ? moved : blocked)++;
  }
  EXPECT_GT(moved, 20);
  EXPECT_GT(blocked, 20);
}

}  // namespace
}  // namespace vostrel
