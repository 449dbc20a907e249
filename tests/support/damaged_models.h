#pragma once
// Damaged copies of a model file, made in a fixed, seeded way: the file cut after each line,
// each line deleted and each line doubled, one number of each line replaced by a value no
// reader should take (huge, negative, NaN, infinite, not a number), and the counts that
// announce what follows (stages, matrices, actions, replications) made to disagree with it.

#include <cstdint>
#include <string>
#include <vector>

namespace vostrel::test {

struct DamagedModel {
  std::string what;                // the damage, for failure messages
  std::vector<std::string> lines;  // the damaged file's lines
};

// Every damaged version of `lines`; the same seed gives the same versions.
std::vector<DamagedModel> DamagedVersions(const std::vector<std::string>& lines, uint32_t seed);

}  // namespace vostrel::test
