// Seeds: the run seed from the configured text, the jump along the stream and the blocks of
// the replications.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <unordered_set>

#include "engine/random/random.h"
#include "engine/random/random_seed.h"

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

TEST(JumpAhead, EqualsSteppingTheGenerator) {
  // One walk along the stream, compared with the jump at every milestone.
  constexpr uint32_t seed = 12345;
  const uint64_t milestones[] = {0, 1, (uint64_t(1) << 31) + 12345, (uint64_t(1) << 32) - 1};
  uint32_t state = seed;
  uint64_t stepped = 0;
  for (uint64_t n : milestones) {
    for (; stepped < n; ++stepped) state = state * kLcgMultiplier + kLcgIncrement;
    EXPECT_EQ(JumpAhead(seed, n), state) << n;
  }
  TRandomGenerator g(seed);  // the generator steps the same way
  g.Random();
  EXPECT_EQ(g.RandSeed, JumpAhead(seed, 1));
  // The whole cycle comes back to the start.
  EXPECT_EQ(JumpAhead(seed, uint64_t(1) << 32), seed);
}

TEST(ReplicationSeed, FirstReplicationIsTheRunSeed) {
  for (uint32_t reps : {1u, 7u, 10000u}) EXPECT_EQ(ReplicationSeed(987654321u, 1, reps), 987654321u) << reps;
}

TEST(ReplicationSeed, ReplicationsUseDisjointBlocksOfOneStream) {
  struct Case {
    uint32_t seed, reps, replication;
  };
  for (const Case c : {Case{1, 1000, 1}, Case{12345, 1000, 999}, Case{0xFFFFFFFFu, 5000, 4999}, Case{42, 2000, 1000}}) {
    const uint64_t block = ReplicationBlockLength(c.reps);
    EXPECT_EQ(block, ((uint64_t(1) << 32) / c.reps)) << c.reps;
    const uint32_t next = ReplicationSeed(c.seed, c.replication + 1, c.reps);
    TRandomGenerator g(ReplicationSeed(c.seed, c.replication, c.reps));
    // The replication's block never meets the next replication's start until it is used up.
    bool met = false;
    for (uint64_t k = 1; k < block && !met; ++k) {
      g.Random();
      met = g.RandSeed == next;
    }
    EXPECT_FALSE(met) << c.seed << " " << c.reps << " " << c.replication;
    g.Random();
    EXPECT_EQ(g.RandSeed, next) << c.seed << " " << c.reps << " " << c.replication;
  }
}

}  // namespace
}  // namespace vostrel
