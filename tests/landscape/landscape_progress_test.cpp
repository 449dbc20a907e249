// The landscape tool's progress line: its text, and when it is drawn (only once the work has
// taken a second, at most four times a second, with the time its stage has left).

#include <gtest/gtest.h>

#include "app/landscape_progress.h"

namespace vostrel {
namespace {

TEST(LandscapeProgressText, ShowsTheShareAndTheStagesTimeLeftOnceItCanBeEstimated) {
  struct TCase {
    const char* stage;
    double done, elapsed, stageElapsed;
    const char* text;
  };
  for (const TCase& c : {
           // Half done in 4 s: 4 s more.
           TCase{"Finding patches", 0.5, 10, 4, "Finding patches  50%  elapsed 0:10  remaining ~0:04"},
           TCase{"Finding patches", 0.25, 70, 30, "Finding patches  25%  elapsed 1:10  remaining ~1:30"},
           // Nothing to estimate from: at the start, at the end, in the stage's first second.
           TCase{"Measuring distances", 0, 5, 2, "Measuring distances  0%  elapsed 0:05"},
           TCase{"Measuring distances", 1, 5, 2, "Measuring distances  100%  elapsed 0:05"},
           TCase{"Measuring distances", 0.5, 5, 0.5, "Measuring distances  50%  elapsed 0:05"},
           // 99.9% is not done.
           TCase{"Finding patches", 0.999, 3600, 1000, "Finding patches  99%  elapsed 1:00:00  remaining ~0:01"},
       }) {
    EXPECT_EQ(LandscapeProgressText(c.stage, c.done, c.elapsed, c.stageElapsed), c.text);
  }
}

TEST(LandscapeProgressLine, DrawsAfterASecondAtMostFourTimesASecondAndClearsAtTheEnd) {
  double now = 100;
  std::vector<std::string> drawn;
  {
    TLandscapeProgressLine line([&drawn](std::string_view text) { drawn.emplace_back(text); }, true,
                                [&now] { return now; });
    line("Finding patches", 0.1);
    now = 100.9;
    line("Finding patches", 0.3);
    EXPECT_TRUE(drawn.empty()) << "a small landscape shows nothing";
    now = 101.2;  // 40% in 1.2 s: 1.8 s left
    line("Finding patches", 0.4);
    now = 101.3;
    line("Finding patches", 0.45);
    now = 101.5;
    line("Finding patches", 0.5);
    now = 102;  // a new stage counts its own time
    line("Measuring distances", 0);
    now = 104;
    line("Measuring distances", 0.5);
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{
                       "\rFinding patches  40%  elapsed 0:01  remaining ~0:02\033[K",
                       "\rFinding patches  50%  elapsed 0:02  remaining ~0:02\033[K",
                       "\rMeasuring distances  0%  elapsed 0:02\033[K",
                       "\rMeasuring distances  50%  elapsed 0:04  remaining ~0:02\033[K",
                       "\r\033[K",
                   }));

  // Not in a terminal: nothing, however long the work.
  drawn.clear();
  {
    TLandscapeProgressLine line([&drawn](std::string_view text) { drawn.emplace_back(text); }, false,
                                [&now] { return now; });
    now += 10;
    line("Finding patches", 0.5);
  }
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
}  // namespace vostrel
