// An unknown option used to start the desktop program, which aborted with a core dump where
// there is no display. An argument that starts with "-" or "--" and is neither a
// tool option nor an option of the configuration's syntax (three-letter prefixes, word
// options) is now a usage error; and the desktop program asked for without a display says so
// in one line and exits 2. "/KEY=VALUE" arguments keep their old rule (unknown
// keywords are ignored, an existing path is a file).

#include <gtest/gtest.h>

#include <map>

#include "app/command_line.h"
#include "app/display_check.h"
#include "batch/batch_test_support.h"

namespace vostrel::test {
namespace {

TEST(UnknownOptions, ATableOfSpellings) {
  struct Case {
    const char* arg;
    bool known;
  } cases[] = {
      // the configuration's options, in every prefix and letter case
      {"-RUN=YES", true}, {"--run=yes", true}, {"-RUNNING=YES", true}, {"-DURATION=50", true}, {"-dur=50", true},
      {"-DELETE_POPULATION=3", true}, {"-TEX", true}, {"--TEXTRESULTS", true}, {"-textresults", true},
      {"-RAW", true}, {"-RAW=x.RAW", true}, {"-DAT=.", true}, {"-WIN=1 2 3 4 5 6 7 8 9", true},
      {"-RpcID=3", true}, {"-RPCCONNECTTIMEOUT=5", true}, {"-RpcResponseTimeout=5", true}, {"-RPC=pipe", true},
      {"-THREADS=2", true}, {"-CHARTS=svg", true}, {"-SUMMARY", true}, {"-RESULTS=No", true}, {"-TIME=Yes", true},
      {"-COMPUTE_CONTRIBUTION=Yes", true}, {"-EXPORT_VOSTREL=No", true}, {"-EXPORT_HS_MAP", true},
      {"-EXPORT_PATCH_MAP", true}, {"-LIS=x", true}, {"-PRI", true}, {"-REM", true}, {"-HAB=3", true},
      {"-POP=10", true}, {"-STA=5", true}, {"-MAT=3", true}, {"-REP=10", true}, {"-KCH=3", true}, {"-RAN=5", true},
      // tool options
      {"--csv", true}, {"--allow-library", true}, {"--keep-models", true}, {"--copy-data", true}, {"-h", true},
      // typos and strangers
      {"--bogus", false}, {"-bogus", false}, {"--chrat", false}, {"--summ", false}, {"--resultsx", false},
      {"--TIMES=1", false}, {"-x", false}, {"-", false}, {"--", false}, {"-=5", false}, {"-RU=YES", false},
      {"--threads2=3", false}, {"--cvs", false},
  };
  for (const Case& c : cases) {
    const ToolOptions t = ParseToolOptions({c.arg});
    if (c.known) {
      EXPECT_EQ(t.error.rfind("unknown option", 0), std::string::npos) << c.arg;  // others may go with a tool
    } else {
      EXPECT_EQ(t.error, std::string("unknown option \"") + c.arg + "\"") << c.arg;
    }
  }
  // "/" arguments keep their old rule: unknown keywords are ignored, paths are files.
  for (const char* arg : {"/RUN=YES", "/bogus=1", "/tmp/x/model.mp", "/EXPORT_VOSTREL=No"})
    EXPECT_EQ(ParseToolOptions({arg}).error, "") << arg;
  // A study's parameters and tool values are not options.
  EXPECT_EQ(ParseToolOptions({"--sweep", "m.mp", "K=1:2:2", "--change", "10%"}).error,
            "--change goes with --sensitivity");
  EXPECT_EQ(ParseToolOptions({"--index", "-1", "--report", "Trajectory", "m.mp"}).error,
            "--index needs a whole number");
}

TEST(UnknownOptions, TheProgramRefusesThemWithoutAWindow) {
  BatchHome home;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"}, {"m.mp", "--chrat", "Abund"}}) {
    for (const bool display : {false, true}) {
      ProgramStart start;
      if (display) start.env = {"QT_QPA_PLATFORM=offscreen"};
      const ProgramResult run = home.Run(args, start);
      EXPECT_EQ(run.exitCode, 2) << run.output;
      EXPECT_NE(run.output.find("vostrel: unknown option \"" + args[args.size() == 1 ? 0 : 1] + "\""),
                std::string::npos)
          << run.output;
    }
  }
}

TEST(UnknownOptions, TheDesktopProgramWithoutADisplaySaysSoInOneLine) {
  BatchHome home;
  const ProgramResult run = home.Run({});
  EXPECT_EQ(run.exitCode, 2) << run.output;  // not 134, an abort with a core dump
  EXPECT_EQ(run.output,
            NoDisplayText("no display: DISPLAY and WAYLAND_DISPLAY are not set") + "\n");
  EXPECT_NE(run.output.find("vostrel MODEL.mp -RUN=YES"), std::string::npos);
  ProgramStart xcb;
  xcb.env = {"QT_QPA_PLATFORM=xcb"};
  const ProgramResult forced = home.Run({}, xcb);
  EXPECT_EQ(forced.exitCode, 2) << forced.output;
  EXPECT_NE(forced.output.find("no display for QT_QPA_PLATFORM=xcb"), std::string::npos) << forced.output;
}

TEST(UnknownOptions, WhichEnvironmentsHaveADisplay) {
  struct Case {
    std::map<std::string, std::string> env;
    bool display;
  } cases[] = {
      {{}, false},
      {{{"DISPLAY", ":0"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
      {{{"QT_QPA_PLATFORM", "minimal"}}, true},
      {{{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, true},
      {{{"QT_QPA_PLATFORM", "xcb"}}, false},
      {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, true},
      {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}}, false},
      {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, true},
      {{{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, true},
  };
  for (const Case& c : cases) {
    const std::string problem = DisplayProblem([&](const std::string& name) {
      const auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    });
    std::string label;
    for (const auto& [k, v] : c.env) label += k + "=" + v + " ";
    EXPECT_EQ(problem.empty(), c.display) << label << problem;
  }
}

}  // namespace
}  // namespace vostrel::test
