// Seeds: the run seed from the configured text and the per-replication seeds derived from it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <unordered_set>

#include "engine/random.h"
#include "engine/random_seed.h"

namespace vostrel {
namespace {

uint32_t ClockNow() { return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()); }

TEST(SeedFromText, WholeNumbersAreTheSeed) {
  EXPECT_EQ(SeedFromText("12345"), 12345u);
  EXPECT_EQ(SeedFromText("1"), 1u);
  EXPECT_EQ(SeedFromText("2147483647"), 2147483647u);
  EXPECT_EQ(SeedFromText("-1"), 4294967295u);  // the low 32 bits
  EXPECT_EQ(SeedFromText("$FFFFFFFE"), 4294967294u);
}

TEST(SeedFromText, EmptyOrZeroTakesTheClock) {
  for (const char* text : {"", "0"}) {
    const uint32_t before = ClockNow();
    const uint32_t seed = SeedFromText(text);
    const uint32_t after = ClockNow();
    if (after < before) continue;  // the low 32 bits wrapped in between (every 4.3 s)
    EXPECT_GE(seed, before) << '"' << text << '"';
    EXPECT_LE(seed, after) << '"' << text << '"';
  }
}

TEST(ReplicationSeed, DistinctWithinARunAndBetweenRuns) {
  for (uint32_t run : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
    std::unordered_set<uint32_t> seen;
    for (uint32_t r = 1; r <= 100000; ++r) ASSERT_TRUE(seen.insert(ReplicationSeed(run, r)).second) << run << " " << r;
  }
  // Neighbouring run seeds give unrelated replication seeds.
  int same = 0;
  for (uint32_t r = 1; r <= 1000; ++r) same += ReplicationSeed(1, r) == ReplicationSeed(2, r);
  EXPECT_EQ(same, 0);
}

TEST(ReplicationSeed, NeighbouringReplicationStreamsDoNotOverlap) {
  // A replication's stream never runs into the start of the next replication's stream within
  // its first 2000 numbers (as it would if the seeds were successive states of the generator).
  for (uint32_t run : {1u, 12345u}) {
    for (uint32_t r = 1; r <= 200; ++r) {
      TRandomGenerator g(ReplicationSeed(run, r));
      const uint32_t next = ReplicationSeed(run, r + 1);
      for (int k = 0; k < 2000; ++k) {
        g.Random();
        ASSERT_NE(g.RandSeed, next) << run << " " << r << " " << k;
      }
    }
  }
}

TEST(ReplicationSeed, NeighbouringReplicationsStartUnrelatedStreams) {
  // The first uniforms of replications 1..N spread evenly over [0, 1).
  constexpr int N = 10000;
  int bins[10] = {};
  for (uint32_t r = 1; r <= N; ++r) {
    TRandomGenerator g(ReplicationSeed(42, r));
    ++bins[int(g.Random() * 10)];
  }
  for (int b : bins) EXPECT_NEAR(b, N / 10, 150);  // sd 30
}

}  // namespace
}  // namespace vostrel
