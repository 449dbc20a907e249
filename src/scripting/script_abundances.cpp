#include "scripting/script_abundances.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "model/vostrel.h"
#include "results/risk_measures.h"
#include "scripting/script_error.h"
#include "util/file_safety.h"

namespace vostrel {

namespace {

// The raw data file's header lines, before its first line of numbers.
constexpr int kRawHeaderLines = 9;
// A line of the raw data file: a few numbers per stage, far below this for the largest model.
constexpr uint64_t kMaxRawLineBytes = 1 << 20;

std::string Megabytes(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
  return text;
}

// A line of the raw file per replication, population and time step: its numbers and spaces.
uint64_t RawFileBytes(const TVostrel& m) {
  const uint64_t line = 16 + 12 * uint64_t(m.Stages() + 1);
  return uint64_t(std::max(m.MaxRep, 1)) * uint64_t(m.Pops) * uint64_t(m.MaxDur) * line;
}

[[noreturn]] void Unreadable(const std::string& file, const std::string& why) {
  const std::string text = "The abundances of the run could not be read back from " + file + ": " + why;
  throw EScriptError(TScriptErrorKind::Run, text, {text});
}

}  // namespace

uint64_t ScriptAbundanceBytes(const TVostrel& m) {
  return uint64_t(std::max(m.MaxRep, 1)) * uint64_t(m.Pops) * uint64_t(m.MaxDur + 1) * sizeof(int32_t);
}

std::string AbundanceSpaceProblem(const TVostrel& m, uint64_t bytes, uint64_t freeMemory, uint64_t fileBytes,
                                  uint64_t freeDisk) {
  const std::string what = "The abundances of " + std::to_string(std::max(m.MaxRep, 1)) + " replications x " +
                           std::to_string(m.Pops) + " populations x " + std::to_string(m.MaxDur + 1) +
                           " time steps take " + Megabytes(bytes);
  if (2 * bytes > freeMemory)
    return what + " (twice, while they are handed over), but only " + Megabytes(freeMemory) +
           " of memory are free. Run fewer replications or time steps, or leave the abundances out.";
  if (fileBytes > freeDisk)
    return what + "; they are read from a raw data file of about " + Megabytes(fileBytes) + ", but only " +
           Megabytes(freeDisk) + " are free on the temporary folder's disk.";
  return {};
}

void CheckAbundanceSpace(const TVostrel& m, const std::string& folder) {
  uint64_t freeMemory = UINT64_MAX;  // where the system does not say, the allocation will
#ifdef _SC_AVPHYS_PAGES
  const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && size > 0) freeMemory = uint64_t(pages) * uint64_t(size);
#endif
  std::error_code ec;
  const std::filesystem::space_info disk = std::filesystem::space(folder, ec);
  const uint64_t freeDisk = ec ? UINT64_MAX : uint64_t(disk.available);
  const std::string problem = AbundanceSpaceProblem(m, ScriptAbundanceBytes(m), freeMemory, RawFileBytes(m), freeDisk);
  if (!problem.empty()) throw EScriptError(TScriptErrorKind::Value, problem, {problem});
}

TScriptAbundances ReadAbundances(const TVostrel& m, const std::string& rawFile, int replications) {
  TScriptAbundances a;
  a.Replications = replications;
  a.Populations = m.Pops;
  a.Steps = m.MaxDur + 1;
  a.Values.assign(std::size_t(a.Replications) * std::size_t(a.Populations) * std::size_t(a.Steps), 0);
  // The raw file starts at time step 1; every replication starts from the initial abundances.
  for (int p = 1; p <= a.Populations; ++p) {
    const auto initial = int32_t(std::lround(InitialCounted(m, p)));
    for (int r = 0; r < a.Replications; ++r)
      a.Values[(std::size_t(r) * std::size_t(a.Populations) + std::size_t(p - 1)) * std::size_t(a.Steps)] = initial;
  }
  // Read line by line: the file may be hundreds of megabytes.
  TRegularFileLines in(rawFile, kMaxRawLineBytes);
  if (!in.IsOpen()) Unreadable(rawFile, in.Problem());
  std::string line;
  for (int k = 0; k < kRawHeaderLines; ++k)
    if (!in.Next(line)) Unreadable(rawFile, in.Problem().empty() ? "its header is incomplete" : in.Problem());
  // Lines: replication, time step, population, total, stage abundances, summed flag.
  while (in.Next(line)) {
    std::istringstream fields(line);
    long replication = 0, time = 0, population = 0;
    double total = 0;
    if (!(fields >> replication >> time >> population >> total)) continue;
    if (replication < 1 || replication > a.Replications || population < 1 || population > a.Populations ||
        time < 0 || time >= a.Steps)
      Unreadable(rawFile, "a line names replication " + std::to_string(replication) + ", time step " +
                              std::to_string(time) + ", population " + std::to_string(population));
    a.Values[(std::size_t(replication - 1) * std::size_t(a.Populations) + std::size_t(population - 1)) *
                 std::size_t(a.Steps) +
             std::size_t(time)] = int32_t(total);
  }
  if (!in.Problem().empty()) Unreadable(rawFile, in.Problem());
  return a;
}

}  // namespace vostrel
