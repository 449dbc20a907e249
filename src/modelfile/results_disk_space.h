#pragma once
// Whether the results of a model fit on the disk that is to hold the model file: an estimate
// of the space the results block needs against the free space of the file system of the
// file's folder. The query can be replaced for tests.

#include <cstdint>
#include <functional>
#include <string>

namespace vostrel {

class TVostrel;

struct TDiskSpace {
  double Free = 0;   // bytes available to the program
  double Total = 0;  // size of the file system; 0 when unknown
};
using DiskSpaceQuery = std::function<TDiskSpace(const std::string& folder)>;
// An empty function restores the file-system query (std::filesystem::space).
void SetDiskSpaceQuery(DiskSpaceQuery query);
TDiskSpace QueryDiskSpace(const std::string& folder);

// The estimated size of the results block in bytes.
double ResultsSpaceNeeded(const TVostrel& model);

enum class TResultsSpace { Enough, Tight, NotEnough };
// NotEnough: no room beyond the estimate on a file system of known size; Tight: less than
// 20% to spare (or the size is unknown).
TResultsSpace CheckResultsSpace(const TVostrel& model, const std::string& filename);

}  // namespace vostrel
