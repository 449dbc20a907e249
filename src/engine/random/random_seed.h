#pragma once
// Seeds of the random streams: the run seed from the configured text, and where each
// replication's stream starts.
//
// The generator has one cycle of 2^32 states. A run of R replications cuts the stretch of the
// cycle that starts at the run seed into R blocks of floor(2^32 / R) numbers, and replication r
// starts at block r - 1, reached by jumping ahead. So the first replication draws exactly the
// single stream from the run seed, the replications never share a number while each stays in
// its block, and a replication's numbers depend only on the run seed, R and r: a run gives the
// same results whatever the number of workers that share its replications. A replication that
// draws more than its block runs into the next one's numbers; the run counts those and warns.

#include <cstdint>
#include <string>

namespace vostrel {

// The low 32 bits of the system's steady high-resolution clock.
uint32_t ClockSeed();

// The run seed from the configured seed text: an empty text or "0" takes a clock seed; any
// other text is read as a whole number and its low 32 bits are the seed. A text that is not
// a whole number (the configuration never passes one) is treated as empty.
uint32_t SeedFromText(const std::string& text);
// True when SeedFromText takes the seed from the clock.
bool SeedTextUsesClock(const std::string& text);

// The numbers in the block of each replication of a run of `replications` (at least 1).
uint64_t ReplicationBlockLength(uint32_t replications);

// The state the stream of replication `replication` (1-based) of a run of `replications`
// starts from.
uint32_t ReplicationSeed(uint32_t runSeed, uint32_t replication, uint32_t replications);

}  // namespace vostrel
