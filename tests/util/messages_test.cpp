// Message routing (boxes interactively, record lines in a batch), the debug log and the
// event logger.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "support/test_env.h"
#include "util/debug_log.h"
#include "util/errors.h"
#include "util/filenames.h"
#include "util/logger.h"
#include "util/output.h"
#include "util/settings.h"
#include "util/status_message.h"

namespace vostrel {
namespace {

// Captures boxes, record lines, beeps and run-error listings; restores the routing after.
class MessageRouting : public ::testing::Test {
 protected:
  // Each hook captures `this`, so it points into this fixture only while the fixture lives.
  // TearDown must clear every hook before the fixture is destroyed.
  void SetUp() override {
    SetMessagePresenter([this](MessageKind k, const std::string& t) { boxes.push_back({k, t}); });
    SetBatchRecordWriter([this](const std::string& line) { record.push_back(line); });
    SetBeeper([this] { ++beeps; });
  }
  // The hooks and RunningBatch are process-wide, so each one is reset here. That includes the
  // run-error proc that only some tests install, so one test's capture cannot leak into the next.
  void TearDown() override {
    RunningBatch = false;
    SetMessagePresenter(nullptr);
    SetBatchRecordWriter(nullptr);
    SetBeeper(nullptr);
    SetDisplayRunErrorProc(nullptr);
  }
  std::vector<std::pair<MessageKind, std::string>> boxes;
  std::vector<std::string> record;
  int beeps = 0;
};

TEST_F(MessageRouting, InteractiveMessagesAreBoxes) {
  // In interactive mode the four calls give four boxes in call order, and WarningMsg substitutes
  // its argument into the format. Complain shows as a Warning box and is the only one of the four
  // expected to beep.
  ErrorMsg("e");
  WarningMsg("Row %d", {3});
  InfoMsg("i");
  Complain("c");
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0], std::make_pair(MessageKind::Error, std::string("e")));
  EXPECT_EQ(boxes[1], std::make_pair(MessageKind::Warning, std::string("Row 3")));
  EXPECT_EQ(boxes[2].first, MessageKind::Information);
  EXPECT_EQ(boxes[3], std::make_pair(MessageKind::Warning, std::string("c")));
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(record.empty());
}

TEST_F(MessageRouting, BatchMessagesAreIndentedRecordLines) {
  // In a batch the same calls become record lines, each prefixed with six spaces, and no box is
  // shown. Only Complain and DisplayRunError are expected to beep.
  RunningBatch = true;
  Complain("x");
  ErrorMsg("Error %d", {7});
  WarningMsg("w");
  InfoMsg("i");
  DisplayRunError("r");
  EXPECT_EQ(record, (std::vector<std::string>{"      x", "      Error 7", "      w", "      i", "      r"}));
  EXPECT_EQ(beeps, 2);  // Complain and DisplayRunError
  EXPECT_TRUE(boxes.empty());
  // These still reach the screen in a batch.
  DebugMsg("d");
  // Like DebugMsg, a SafeFormat given a string for %d is expected to bypass the batch routing and
  // show a box, making two.
  SafeFormat("%d", {"bad"});
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(MessageRouting, RunErrorsGoToTheRunningWindowOrBecomeWarnings) {
  // With no run-error proc installed, DisplayRunError falls back to a Warning box and two beeps,
  // its own and Complain's.
  DisplayRunError("first");
  EXPECT_EQ(beeps, 2);  // once itself, once through Complain
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, MessageKind::Warning);

  std::vector<std::string> warnings;
  // Once a proc is installed, the text goes to it instead of a box, and one more beep brings the
  // total to three.
  SetDisplayRunErrorProc([&](const std::string& t) { warnings.push_back(t); });
  DisplayRunError("second");
  EXPECT_EQ(warnings, std::vector<std::string>{"second"});
  EXPECT_EQ(beeps, 3);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(MessageRouting, DisplaySetsTheStatusText) {
  int told = 0;
  // The listener is cleared before the checks so the global hook cannot outlive `told`.
  SetStatusListener([&] { ++told; });
  Display("Initializing...");
  SetStatusListener(nullptr);
  EXPECT_EQ(GetStatusMessage(), "Initializing...");
  EXPECT_EQ(told, 1);
}

TEST(DebugLog, AbsentSettingsFileIsOffAndWrittenBackWithDefaults) {
  test::TempDir dir;
  {
    TDebug log(dir.path());
    EXPECT_FALSE(log.Enabled());
    log.Log("not written");
  }
  EXPECT_FALSE(FileExists(dir.file("debug.log")));
  IniFile ini(dir.file("Debug.ini"));
  EXPECT_EQ(ini.ReadString("Debug", "Enabled", "?"), "0");
  EXPECT_EQ(ini.ReadString("Debug", "Filename", "?"), "debug.log");
  EXPECT_EQ(ini.ReadString("Debug", "Overwrite", "?"), "0");
  EXPECT_EQ(ini.ReadString("Debug", "Mask", "?"), "0");
  EXPECT_EQ(ini.ReadString("Debug", "Destinations", "?"), "file");
}

TEST(DebugLog, AProgramInASystemFolderKeepsItsSettingsInTheUsersConfigurationFolder) {
  test::TempDir build;
  // A build folder keeps its own settings. Installed folders, with or without a trailing slash,
  // map to the folder of DefaultSettingsPath, which must lie under the tests' root so the removes
  // below touch only test files.
  EXPECT_EQ(DebugSettingsFolder(build.path()), build.path());
  const std::string config = ExtractFilePath(DefaultSettingsPath());
  ASSERT_EQ(config.rfind(test::TestRoot(), 0), 0u) << config << ": the tests' own home";
  for (const char* installed : {"/usr/bin/", "/usr/local/bin", "/opt/vostrel/bin/", "/bin/"})
    EXPECT_EQ(DebugSettingsFolder(installed), config) << installed;
  std::remove((config + "Debug.ini").c_str());
  { TDebug log(DebugSettingsFolder("/usr/bin/")); }
  EXPECT_TRUE(FileExists(config + "Debug.ini")) << "the defaults are written where the user can find them";
  std::remove((config + "Debug.ini").c_str());
}

TEST(DebugLog, DestinationsAndSettingsRoundTrip) {
  struct Case {
    const char* value;
    bool file, out;
    const char* written;
  } cases[] = {{"stdout,FILE", true, true, "file,stdout"}, {"none", false, false, ""}, {"File", true, false, "file"}};
  for (const Case& c : cases) {
    test::TempDir dir;
    IniFile ini(dir.file("Debug.ini"));
    ini.WriteString("Debug", "Enabled", "1");
    ini.WriteString("Debug", "Destinations", c.value);
    ini.WriteString("Debug", "Mask", "6");
    ini.Save();
    {
      TDebug log(dir.path());
      EXPECT_EQ(log.HasDestination(TDebugDestination::ddFile), c.file) << c.value;
      EXPECT_EQ(log.HasDestination(TDebugDestination::ddStdout), c.out) << c.value;
      // With Mask 6, level 2 is expected to be debugged and level 1 not.
      EXPECT_TRUE(log.Debugging(2));
      EXPECT_FALSE(log.Debugging(1));
    }
    IniFile back(dir.file("Debug.ini"));
    EXPECT_EQ(back.ReadString("Debug", "Destinations", "?"), c.written) << c.value;
    EXPECT_EQ(back.ReadString("Debug", "Mask", "?"), "6");
    EXPECT_EQ(back.ReadString("Debug", "Enabled", "?"), "1");
  }
}

TEST(DebugLog, LinesIndentationAndLineBreaks) {
  test::TempDir dir;
  IniFile ini(dir.file("Debug.ini"));
  ini.WriteString("Debug", "Enabled", "true");
  ini.WriteString("Debug", "Overwrite", "true");
  ini.Save();
  // A previous session's text is planted so that Overwrite=true can be seen to discard it.
  test::WriteFileBytes(dir.file("debug.log"), "old session\r\n");
  {
    TDebug log(dir.path());
    EXPECT_EQ(log.LogPathname(), dir.file("debug.log"));
    // Nesting shows as ">>" and "<<" markers, with one more space after the marker per level.
    // FuncLog lines are indented three spaces, and logged text keeps its CRLF breaks without
    // doubling them.
    log.Enter("Outer");
    log.Enter("Inner");
    log.FuncLog("Display(x)");
    log.Exit("Inner");
    log.Exit("Outer");
    log.Log("abc\r\n");
    log.Log("a\r\nb\r\n");
  }
  std::string text = test::ReadFileBytes(dir.file("debug.log"));
  EXPECT_EQ(text.find("old session"), std::string::npos);
  EXPECT_NE(text.find("\r\nSession started "), std::string::npos);
  EXPECT_NE(text.find(">>Outer\r\n>> Inner\r\n   Display(x)\r\n<< Inner\r\n<<Outer\r\nabc\r\na\r\nb\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Session ended "), std::string::npos);
  EXPECT_NE(text.find("--------------------------------------\r\n"), std::string::npos);
}

TEST(EventLogger, FormatsHandlesAndDescribes) {
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from zero, which is why the expected year and month differ
  // from these fields.
  tm.tm_year = 125;
  tm.tm_mon = 2;
  tm.tm_mday = 2;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  EXPECT_EQ(TLogger::FormatMessageAt(TLogger::etWarn, "x", tm), "2025-03-02 14:05:09 - Warn: x");

  // The description names the exception's class, except for the base Exception, which appears
  // without a class name.
  EXPECT_EQ(TLogger::ExceptionDescription(EConvertError("bad")), "Exception EConvertError: bad");
  EXPECT_EQ(TLogger::ExceptionDescription(Exception("plain")), "Exception: plain");

  TLogger logger;
  std::vector<TLogger::TLogEvent> events;
  // Setting handled to true claims each event. Log() with no text yields a dashed line, and
  // Exception wraps its context around the exception's description.
  logger.SetLogHandler([&](const TLogger::TLogEvent& e, bool& handled) {
    events.push_back(e);
    handled = true;
  });
  logger.Log();
  logger.Exception("Reading", EInOutError("gone"), false);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].RawMessage, "--------------------");
  EXPECT_EQ(events[1].RawMessage, "Reading (Exception EInOutError: gone)");
  EXPECT_NE(events[1].Message.find(" - Exception: Reading (Exception EInOutError: gone)"), std::string::npos);
}

}  // namespace
}  // namespace vostrel
