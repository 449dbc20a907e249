#pragma once
// Seeds of the random streams: the run seed from the configured text, and the seed of each
// replication's own stream derived from it.
//
// Why one stream per replication: a run that hands its replications to several workers
// (threads, or the ranks of a job spread over machines) must give the same results whatever
// the number of workers. That holds when every replication draws from its own generator,
// seeded from nothing but the run seed and its replication number. The derivation mixes the
// two well, so that neighbouring replications (and neighbouring run seeds) start at unrelated
// points of the generator's cycle, and it is one-to-one in the replication number for a given
// run seed, so no two replications of a run ever share a stream.
//
// All streams lie on the one cycle of 2^32 states of the generator: a replication that draws
// a large share of 2^32 numbers may run into the stream of another one, just as a single
// stream through all replications wraps after 2^32 draws.

#include <cstdint>
#include <string>

namespace vostrel {

// The low 32 bits of the system's steady high-resolution clock.
uint32_t ClockSeed();

// The run seed from the configured seed text: an empty text or "0" takes a clock seed; any
// other text is read as a whole number and its low 32 bits are the seed. A text that is not
// a whole number (the configuration never passes one) is treated as empty.
uint32_t SeedFromText(const std::string& text);

// The seed of the stream of one replication of a run.
uint32_t ReplicationSeed(uint32_t runSeed, uint32_t replication);

}  // namespace vostrel
