// The engine allocates nothing per time step or replication: a run of 60 time steps makes no
// more heap allocations than a run of 6 of the same model, nor 20 replications than 2. (The
// few texts of a run, such as "... with 60 time steps", may take one more allocation or two
// for their longer numbers; an allocation per step would add over a hundred.)
#include <gtest/gtest.h>

// With the counting operator new below, GCC 12 at -O3 loses track of std::string's small
// buffer and reports it as maybe uninitialized.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine_run/run_test_support.h"

namespace {
std::atomic<long> Allocations{0};
}  // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vostrel {
namespace {

// A two-population stochastic model with scramble density dependence, dispersal,
// a correlated catastrophe and a harvest.
std::unique_ptr<TVostrel> BusyModel(int duration, int reps) {
  auto model = test::MakeModel({{0.0, 1.5, 2.0}, {0.5, 0.0, 0.0}, {0.0, 0.6, 0.8}}, 2, {200, 100, 50}, duration,
                               reps);
  TVostrel& M = *model;
  M.Demog_Stoch = true;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) M.SDevMat[1][i][j] = 0.1 * M.StMat[1][i][j];
  for (int m = 1; m <= 2; ++m) {
    TPopulation& pop = M.PopList.Items(m);
    pop.DensDep = DDType::Logistic;
    pop.MaxR = "1.3";
    pop.K = "500";
  }
  M.RMig[1][2] = M.RMig[2][1] = 0.05f;
  M.Corr[2][1] = 0.5f;
  M.Cat1().SetCatType(CatKind::CatCorr);
  M.Cat1().SetEffect({TCatastropheEffect::Abund});
  for (int m = 1; m <= 2; ++m) {
    M.PopList.Items(m).Cat1().SetProbStr("0.1");
    M.PopList.Items(m).Cat1().SetMultiplierStr("0.7");
  }
  M.SetNPopManage(1);
  TPopMan& harvest = M.PopManList.Items(1);
  harvest.Manage = PopManageKind::Harvest;
  harvest.Amount = PopManAmountKind::ManProp;
  harvest.Prop = 0.05f;
  harvest.BegStage = 2;
  harvest.EndStage = 3;
  harvest.BegPop = 1;
  harvest.EndPop = 2;
  harvest.BegTime = 1;
  harvest.EndTime = duration;
  harvest.Period = 1;
  return model;
}

long AllocationsOfARun(int duration, int reps) {
  auto model = BusyModel(duration, reps);
  test::RunCapture capture;
  TRunOptions options;
  options.RandSeed = "31";
  Vec1<float> popSums(std::size_t(duration) + 1);
  TSimulation run(*model, options);
  long before = Allocations;
  EXPECT_TRUE(run.Execute(popSums, [](uint32_t, uint32_t) { return true; }));
  long used = Allocations - before;
  EXPECT_EQ(model->State, StateType::SimResult) << capture.All();
  EXPECT_GT(model->SumHarv, 0.0f);
  return used;
}

TEST(EngineAllocations, NoneIsMadePerTimeStepOrReplication) {
  const long shortRun = AllocationsOfARun(6, 2);
  EXPECT_LE(AllocationsOfARun(60, 2), shortRun + 8);
  EXPECT_LE(AllocationsOfARun(6, 20), shortRun + 8);
}

}  // namespace
}  // namespace vostrel
