// The catastrophe summary: its exact lines for each effect, the probability 0 case, the time
// since the last occurrence of a regional catastrophe, and invalid input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_run/run_test_support.h"
#include "report/chart/catastrophe_summary.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// Two populations (North, South) of two stages with 600 and 400 individuals; catastrophe 1
// "Flood" is local, catastrophe 2 "Drought" regional. Data files lie beside the model.
class CatastropheSummaryTest : public ::testing::Test {
 protected:
  // Both populations share the stage matrix {{0, 1.2}, {0.3, 0.4}} and start with 600 and 400
  // individuals in stages 1 and 2; the later tests read their survivor counts from these numbers.
  CatastropheSummaryTest() : model(MakeModel({{0.0, 1.2}, {0.3, 0.4}}, 2, {600, 400}, 10, 10)) {
    TVostrel& m = *model;
    m.SetFilename(dir.file("cats.mp"));
    m.PopList.Items(1).Name = "North";
    m.PopList.Items(2).Name = "South";
    m.Cat1().SetName("Flood");
    m.Cat1().SetCatType(CatKind::CatSingle);
    m.Cat2().SetName("Drought");
    m.Cat2().SetCatType(CatKind::Whole);
    // Catastrophe 1 halves each stage's abundance, while catastrophe 2 leaves abundances at 1.0;
    // both leave every matrix element at 1.0, so neither changes the transition matrix unless a
    // population multiplier is set.
    for (int s = 1; s <= 2; ++s) {
      m.CatEffNst[1][s] = 0.5f;
      m.Cat2EffNst[1][s] = 1.0f;
      for (int r = 1; r <= 2; ++r) m.CatEffMat[r][s] = m.Cat2EffMat[r][s] = 1.0f;
    }
  }
  // Gives population pop's own settings for catastrophe k, where each test sets the probability,
  // multiplier and time since the last occurrence.
  TCatastrophe& Own(int pop, int k) { return model->PopList.Items(pop).Catastrophe(k); }
  // Builds the summary again on each call, so model changes made after an earlier call show up in
  // the lines.
  std::vector<std::string> Summary() {
    std::vector<std::string> lines;
    ShowCatastr(*model, lines);
    return lines;
  }
  // The lines of one population's block, from its heading to the next heading.
  static std::vector<std::string> Block(const std::vector<std::string>& all, int pop) {
    const std::string heading = "Catastrophe Summary for Population " + std::to_string(pop) + ":";
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : all) {
      // Each summary heading switches collection on or off, so only this population's lines are
      // kept; lines before the first heading are dropped because in starts false. The colon in
      // heading keeps population 1 from matching a heading of population 10.
      if (l.rfind("Catastrophe Summary for Population ", 0) == 0) in = l.rfind(heading, 0) == 0;
      if (in) out.push_back(l);
    }
    return out;
  }
  TempDir dir;
  std::unique_ptr<TVostrel> model;
};

TEST_F(CatastropheSummaryTest, LinesOfEveryEffect) {
  TVostrel& m = *model;
  // Catastrophe 2 gets probability 0, so its block below has only the extent and probability
  // lines.
  m.Cat1().SetEffect({TCatastropheEffect::Abund, TCatastropheEffect::DispRates});
  m.Cat1().SetSpread(TCatSpread::CarriedByDispersers);
  Own(1, 1).SetProbStr("0.1");
  Own(1, 1).SetMultiplierStr("0.8");
  m.Cat2().SetEffect({TCatastropheEffect::Vital, TCatastropheEffect::CarCap});
  m.Cat2().SetProbStr("0");
  // The combined multiplier 0.400 is the stage effect 0.5 times the population multiplier 0.8,
  // giving 600 x 0.4 = 240 and 400 x 0.4 = 160 survivors; a multiplier of 0.8 reduces emigration
  // by 1 - 0.8 = 20.0%.
  const std::vector<std::string> expected = {
      "Catastrophe Summary for Population 1: North",
      "-------------------------------------------",
      "",
      "Catastrophe 1 (Flood) extent : Local",
      "Catastrophe 1 (Flood) probability = 0.1",
      "Catastrophe 1 (Flood) affects abundances,dispersal rates",
      "Catastrophe 1 (Flood) is spread by dispersers",
      "",
      "Effect on abundances:",
      "Stage          Combined multiplier           Number of survivors",
      "  1                0.400                           240",
      "  2                0.400                           160",
      "",
      "",
      "Effect on dispersal rates:",
      "  Following Catastrophe 1 (Flood), emigration out of this population is ",
      "    reduced by 20.0%  (multiplier=0.8);",
      "",
      "",
      "",
      "",
      "Catastrophe 2 (Drought) extent : Regional",
      "Catastrophe 2 (Drought) probability = 0.0",
      "",
      "",
      "",
  };
  EXPECT_EQ(Block(Summary(), 1), expected);
}

TEST_F(CatastropheSummaryTest, ProbabilityZeroWritesOnlyTheExtent) {
  // Population 2's own probability is never set, so it is written as 0.0, and the abundance effect
  // set here produces no further lines.
  model->Cat1().SetEffect({TCatastropheEffect::Abund});
  const std::vector<std::string> lines = Block(Summary(), 2);
  const std::vector<std::string> expected = {
      "Catastrophe Summary for Population 2: South", std::string(43, '-'), "",
      "Catastrophe 1 (Flood) extent : Local", "Catastrophe 1 (Flood) probability = 0.0", "", "",
      "Catastrophe 2 (Drought) extent : Regional", "Catastrophe 2 (Drought) probability = 0.0"};
  EXPECT_EQ(lines, expected);  // the last population has no trailing empty lines
}

TEST_F(CatastropheSummaryTest, MultipliersAndVitalRates) {
  TVostrel& m = *model;
  m.Cat2().SetEffect({TCatastropheEffect::Vital, TCatastropheEffect::DispRates, TCatastropheEffect::CarCap});
  m.Cat2().SetProbStr("0.05");
  // A multiplier of 1.5 is written as increased by 50%, and 0.5 as reduced by 50.0%.
  for (int p : {1, 2}) Own(p, 2).SetMultiplierStr(p == 1 ? "1.5" : "0.5");
  // A plain number is written as a change rate per time step; the file name set below is instead
  // reported as a reset to the start of that file.
  m.PopList.Items(2).KChangeSt = "-2";
  const std::vector<std::string> all = Summary();
  const std::vector<std::string> north = Block(all, 1), south = Block(all, 2);
  auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  EXPECT_TRUE(has(north, "Catastrophe 2 (Drought) probability = 0.05"));
  EXPECT_TRUE(has(north, "Catastrophe 2 (Drought) affects vital rates,carrying capacities,dispersal rates"));
  EXPECT_TRUE(has(north, "    increased by 50%  (multiplier=1.5);"));
  EXPECT_TRUE(has(north, "  Carrying capacity is unaffected."));
  // The matrix scaled by 1.5 in every column: lambda 1.5 x 0.8325.
  EXPECT_TRUE(has(north, "  Transition (stage) matrix following Catastrophe 2 (Drought)           Lamda=1.249"));
  // The first matrix row 0, 1.2 times 1.5.
  EXPECT_TRUE(has(north, " 0.000  1.800 "));
  // The second row 0.3, 0.4 times 1.5 gives 0.45 and 0.6.
  EXPECT_TRUE(has(north, " 0.450  0.600 "));
  EXPECT_TRUE(has(south, "    reduced by 50.0%  (multiplier=0.5);"));
  EXPECT_TRUE(has(south, "  Carrying capacity is reduced by 50.0%  (multiplier=0.5);"));
  EXPECT_TRUE(has(south, "     then, it changes at a rate of -2 per time step"));
  m.PopList.Items(2).KChangeSt = "KCHANGE.KCH";
  // Marks every population's vital rates as changed before the summary is built again with the
  // file name.
  m.SetAllVitalChange(true);
  // The file is written before Summary is next called, which is the point where the summary is
  // built again.
  WriteFileBytes(dir.file("KCHANGE.KCH"), "100\r\n90\r\n");
  EXPECT_TRUE(has(Block(Summary(), 2), "   Carrying capacity is reset to the beginning of file KCHANGE.KCH"));
}

TEST_F(CatastropheSummaryTest, RegionalCatastropheUsesPopulationOnesTimeSinceTheLast) {
  TVostrel& m = *model;
  m.Cat2().SetEffect({TCatastropheEffect::Abund});
  m.Cat2().SetProbStr("0.2");
  // Multipliers by time since the last occurrence: 1 step 0.9, 2 steps 0.6, 3 steps 0.3.
  WriteFileBytes(dir.file("MULT.MCH"), "0.9\r\n0.6\r\n0.3\r\n");
  for (int p : {1, 2}) Own(p, 2).SetMultiplierStr("MULT.MCH");
  Own(1, 2).SetTimeSinceLast(1);  // the next step is 2 steps after the last
  // Population 2's own value would reach only 0.9, one step later. Both blocks expect 0.6 because
  // the regional catastrophe uses population 1's count.
  Own(2, 2).SetTimeSinceLast(0);
  const std::vector<std::string> all = Summary();
  for (int p : {1, 2}) {
    const std::vector<std::string> block = Block(all, p);
    // The combined multiplier is 0.6 times the stage effect 1.0, so stage 1 keeps 600 x 0.6 = 360.
    EXPECT_NE(std::find(block.begin(), block.end(), "  1                0.600                           360"),
              block.end())
        << "population " << p;
  }
}

TEST_F(CatastropheSummaryTest, InvalidInputKeepsTheHeadings) {
  model->PopList.Items(1).InitAbund = "x";
  // Setting the matrix-changed flag below makes the altered matrix count as new input.
  model->StMat[1][1][2] = -1;  // an invalid matrix
  model->SetAllMatrixChanged(true);
  MessageCapture capture;
  const std::vector<std::string> lines = Summary();
  // Both blocks keep their headings, but no extent line is written anywhere.
  EXPECT_EQ(capture.Count("Information not available (error in input data)"), 4);
  EXPECT_EQ(Block(lines, 1).at(0), "Catastrophe Summary for Population 1: North");
  EXPECT_EQ(Block(lines, 2).at(0), "Catastrophe Summary for Population 2: South");
  for (const std::string& l : lines) EXPECT_EQ(l.find("extent"), std::string::npos) << l;
}

}  // namespace
}  // namespace vostrel::test
