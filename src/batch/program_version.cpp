#include "batch/program_version.h"

#include <sys/stat.h>

#include <filesystem>

#include "util/date_time.h"
#include "util/strutil.h"
#include "util/version.h"

namespace vostrel {

std::string ProgramFilePath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string ProgramVersionLine() {
  const std::string path = ProgramFilePath();
  std::string dated = "unknown";
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0)
    dated = ShortDateWithYear4(st.st_mtime) + " " + TimeOfDayStr(st.st_mtime);
  return SafeFormat("%s version %s dated %s", {path, kVersion, dated});
}

}  // namespace vostrel
