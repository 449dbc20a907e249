#include "engine/random_seed.h"

#include <chrono>

#include "util/strutil.h"

namespace vostrel {

namespace {

// The finaliser of splitmix64: a bijection of 64-bit values with full avalanche.
uint64_t SplitMix64(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A bijection of 32-bit values with full avalanche (the murmur3 finaliser).
uint32_t Mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

}  // namespace

uint32_t ClockSeed() {
  return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

uint32_t SeedFromText(const std::string& text) {
  int64_t value = 0;
  if (text.empty() || text == "0" || !TryStrToInt(text, value)) return ClockSeed();
  return uint32_t(value);
}

uint32_t ReplicationSeed(uint32_t runSeed, uint32_t replication) {
  // A key from the run seed, offset by the replication number and mixed again: both steps
  // are one-to-one, so distinct replications of one run get distinct seeds.
  const uint32_t key = uint32_t(SplitMix64(runSeed) >> 32);
  return Mix32(key + replication);
}

}  // namespace vostrel
