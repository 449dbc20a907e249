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

long AllocationsOfARun(int duration, int reps) {
  auto model = test::BusyModel(duration, reps);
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
