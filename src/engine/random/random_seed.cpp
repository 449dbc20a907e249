#include "engine/random/random_seed.h"

#include <algorithm>
#include <chrono>

#include "engine/random/random.h"
#include "util/strutil.h"

namespace vostrel {

uint32_t ClockSeed() {
  return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

uint32_t SeedFromText(const std::string& text) {
  int64_t value = 0;
  if (SeedTextUsesClock(text) || !TryStrToInt(text, value)) return ClockSeed();
  return uint32_t(value);
}

bool SeedTextUsesClock(const std::string& text) {
  int64_t value = 0;
  return text.empty() || text == "0" || !TryStrToInt(text, value);
}

uint64_t ReplicationBlockLength(uint32_t replications) {
  return (uint64_t(1) << 32) / std::max<uint32_t>(replications, 1);
}

uint32_t ReplicationSeed(uint32_t runSeed, uint32_t replication, uint32_t replications) {
  return JumpAhead(runSeed, uint64_t(replication - 1) * ReplicationBlockLength(replications));
}

}  // namespace vostrel
