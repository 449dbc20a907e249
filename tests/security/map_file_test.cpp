// Hole 6 of issue 34: a crafted map file name hung the desktop program (a FIFO waits for ever
// for a writer) or killed it (/dev/urandom grew it to 2.5 GB). Only a regular file of a
// sensible size is read now, with a message; so are the configuration, model, data and scale
// files, which a sender can name or plant just as well.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "report/map/landscape_map.h"
#include "support/test_env.h"
#include "util/errors.h"
#include "util/file_safety.h"
#include "util/ini_file.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// Runs `read` with a deadline: a read that blocks fails the test instead of hanging it.
template <class F>
auto WithinSeconds(int seconds, F read) {
  auto result = std::async(std::launch::async, read);
  if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "the read did not return";
    std::quick_exit(1);  // the reading thread cannot be stopped
  }
  return result.get();
}

TEST(MapFile, AFifoIsNotWaitedFor) {
  TempDir dir;
  const std::string fifo = dir.file("map.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string problem;
  TLandscapeMap map;
  EXPECT_FALSE(WithinSeconds(10, [&] { return ReadLandscapeMapFile(fifo, map, &problem); }));
  EXPECT_EQ(problem, "The map file \"" + fifo + "\" was not read: it is not a regular file");
}

TEST(MapFile, ADeviceIsNotRead) {
  std::string problem;
  TLandscapeMap map;
  EXPECT_FALSE(WithinSeconds(10, [&] { return ReadLandscapeMapFile("/dev/urandom", map, &problem); }));
  EXPECT_EQ(problem, "The map file \"/dev/urandom\" was not read: it is not a regular file");
  EXPECT_TRUE(map.lines.empty() && map.polygons.empty());
}

TEST(MapFile, AHugeFileIsNotRead) {
  TempDir dir;
  const std::string huge = dir.file("huge.map");
  WriteFileBytes(huge, "LINE\n1\n");
  fs::resize_file(huge, kMaxLandscapeMapBytes + 1);  // sparse: no disk space taken
  std::string problem;
  TLandscapeMap map;
  EXPECT_FALSE(ReadLandscapeMapFile(huge, map, &problem));
  EXPECT_EQ(problem, "The map file \"" + huge + "\" was not read: it is larger than " +
                         std::to_string(kMaxLandscapeMapBytes) + " bytes");
  // A missing file is no problem to report: the map is drawn without a landscape.
  problem.clear();
  EXPECT_FALSE(ReadLandscapeMapFile(dir.file("missing.map"), map, &problem));
  EXPECT_EQ(problem, "");
  // A regular map file is read.
  WriteFileBytes(dir.file("ok.map"), "LINE\n3\n0 0\n1 1\n");
  EXPECT_TRUE(ReadLandscapeMapFile(dir.file("ok.map"), map, &problem));
  ASSERT_EQ(map.lines.size(), 1u);
  EXPECT_EQ(map.lines[0].points.size(), 2u);
}

// The other files a sender names or plants: text files (configuration, model, data files) and
// ini files (the chart scale file beside the model).
TEST(MapFile, OtherFilesAreReadOnlyWhenRegular) {
  TempDir dir;
  const std::string fifo = dir.file("QUARNGIS.CFG");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(WithinSeconds(10, [&] {
    try {
      ReadTextLines(fifo);
    } catch (const EInOutError&) {
      return true;
    }
    return false;
  }));
  EXPECT_TRUE(WithinSeconds(10, [&] {
    const IniFile ini(fifo);
    return ini.ReadInteger("Header", "NumberOfRecords", -1) == -1;
  }));
}

}  // namespace
}  // namespace vostrel::test
