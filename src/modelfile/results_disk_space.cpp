#include "modelfile/results_disk_space.h"

#include <filesystem>
#include <mutex>

#include "model/vostrel.h"
#include "util/filenames.h"

namespace vostrel {

namespace {

struct QueryHolder {
  std::mutex lock;
  DiskSpaceQuery query;
};

QueryHolder& Holder() {
  static QueryHolder holder;
  return holder;
}

TDiskSpace FileSystemSpace(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::space_info info = std::filesystem::space(folder, ec);
  if (ec) return {};
  return {double(info.available), double(info.capacity)};
}

}  // namespace

void SetDiskSpaceQuery(DiskSpaceQuery query) {
  std::lock_guard<std::mutex> g(Holder().lock);
  Holder().query = std::move(query);
}

TDiskSpace QueryDiskSpace(const std::string& folder) {
  DiskSpaceQuery query;
  {
    std::lock_guard<std::mutex> g(Holder().lock);
    query = Holder().query;
  }
  return query ? query(folder) : FileSystemSpace(folder);
}

double ResultsSpaceNeeded(const TVostrel& model) {
  const double pops = model.Pops;
  return double(model.MaxDur) * 20 * (pops + 2) + pops * 16 + double(model.Replication) * 12 + 300 + (pops + 2) * 8 +
         1024;
}

TResultsSpace CheckResultsSpace(const TVostrel& model, const std::string& filename) {
  const std::string path = ExtractFilePath(filename);
  const std::string folder = path.empty() ? std::string(".") : path;
  const TDiskSpace space = QueryDiskSpace(folder);
  const double need = ResultsSpaceNeeded(model);
  const double ratio = (space.Free - need) / need;
  if (ratio <= 0 && space.Total > 0) return TResultsSpace::NotEnough;
  return ratio <= 0.2 ? TResultsSpace::Tight : TResultsSpace::Enough;
}

}  // namespace vostrel
