// The numbers report and the comma-separated report: the header, the tables of the kinds,
// the regional number format.

#include <gtest/gtest.h>

#include "results/report_header.h"
#include "results_test_support.h"
#include "util/strutil.h"

namespace vostrel::test {
namespace {

// Three populations, the second left out of the total; results of 10 replications of 20 steps.
std::unique_ptr<TVostrel> ThreePopulations() {
  auto m = HandMadeResults(10, 3, 100, 20);
  m->Title = "Three ponds";
  m->Comment1 = "first comment";
  m->PopList.Items(1).Name = "Forest";
  m->PopList.Items(2).Name = "Meadowland East";
  m->PopList.Items(2).Sum = false;
  m->PopList.Items(3).Name = "Lake";
  m->ResultDate = "03/04/2024";
  m->ResultTime = "09:08:07";
  return m;
}

std::vector<std::string> Head(const std::vector<std::string>& lines, std::size_t n) {
  return std::vector<std::string>(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(n, lines.size())));
}

TEST(Reports, HeaderLines) {
  auto m = ThreePopulations();
  const std::string dbl(59, '=');
  EXPECT_EQ(Head(ReportOf(*m, pOcc), 13),
            (std::vector<std::string>{"RERAZORULATION MODEL results; Date=03/04/2024 Time=09:08:07", dbl, "Three ponds",
                                      "first comment", "", "", "",
                                      "    3 populations (2 included in summation)",
                                      "   10 replications;  Duration = 20", dbl, "", "Rerazorulation occupancy", ""}));
  std::vector<std::string> header;
  const TPlotSettings settings;
  EXPECT_EQ(MakeReportHeader(*m, settings, settings[pOcc], pOcc, header, false), 2);  // the populations in the total
  const auto csv = ReportOf(*m, pOcc, 0, true);
  EXPECT_EQ(csv[0], "\"RERAZORULATION MODEL results; Date=03/04/2024 Time=09:08:07\"");
  EXPECT_EQ(csv[3], "\"first comment\"");
  EXPECT_EQ(csv[4], "");
  m->Replication = 0;
  m->State = StateType::SimResult;
  EXPECT_EQ(ReportOf(*m, pOcc)[8], "Deterministic simulation;  Duration = 20");
}

TEST(Reports, TitlesNameWhatTheKindShows) {
  auto m = ThreePopulations();
  m->DnLevel = 12.25f;
  struct Case {
    PlotKind kind;
    uint32_t index;
    const char* title;
  } cases[] = {
      {pTraj, 0, "Trajectory summary (Rerazorulation)"},
      {pTraj, 2, "Trajectory summary (Population 2: Meadowland East)"},
      {pTraj, 9, "Trajectory summary (Rerazorulation)"},
      {pStruct, 5, "Population structure (Time step=5)"},
      {pStruct, 20, "Population structure (Final time step)"},
      {pAveStage, 0, "Average stage abundances (Rerazorulation)"},
      {pLocOcc, 0, "Local occupancy (Duration = 20 time steps)"},
      {pTimExt, 0, "Time to quasi-extinction (Threshold level = 12.3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportOf(*m, c.kind, c.index)[11], c.title) << CodePlotKind[c.kind];
  m->StProp[1].StName = "Adults";
  EXPECT_EQ(ReportOf(*m, pAveStage, 3)[11], "Average abundance of stage 1 (Adults) in population 3 (Lake)");
}

TEST(Reports, SummaryTableOfLocalOccupancy) {
  auto m = ThreePopulations();
  TPopulation& forest = m->PopList.Items(1);
  forest.LocalOcc = 12.25f;
  forest.LocalOcc2 = 1.5f;
  forest.MinLocOcc = 9;
  forest.MaxLocOcc = 15;
  const auto lines = ReportOf(*m, pLocOcc);
  ASSERT_EQ(lines.size(), 13u + 2 + 3);
  EXPECT_EQ(lines[13], "Population             Number of Time Steps");
  EXPECT_EQ(lines[14], std::string(16, ' ') + "    Minimum    -1 S.D.    Average    +1 S.D.    Maximum");
  EXPECT_EQ(lines[15], " 1 Forest......        9.0       10.8       12.3       13.8       15.0");
  EXPECT_EQ(lines[16].substr(0, 16), " 2 Meadowland E ");
  const auto csv = ReportOf(*m, pLocOcc, 0, true);
  EXPECT_EQ(csv[13], "Population,,,Number of Time Steps");
  EXPECT_EQ(csv[14], ",,Minimum,-1 S.D.,Average,+1 S.D.,Maximum");
  EXPECT_EQ(csv[15], "1,Forest,9.0,10.8,12.3,13.8,15.0");
}

TEST(Reports, TrajectoryWithPercentilesAndHarvestTotals) {
  auto m = ThreePopulations();
  m->MaxDur = 2;
  m->Tot0Time[1] = 150;
  m->Tot0Time2[1] = 10;
  m->Min0Time[1] = 120;
  m->Max0Time[1] = 180;
  SetValues(m->PopTermina, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
  const auto lines = ReportOf(*m, pTraj);
  ASSERT_EQ(lines.size(), 13u + 2 + 3 + 4);
  EXPECT_EQ(lines[15], "        0     200.00     200.00     200.00     200.00     200.00");
  EXPECT_EQ(lines[16], "        1     120.00     140.00     150.00     160.00     180.00");
  EXPECT_EQ(lines[18], "");
  EXPECT_EQ(lines[19], std::string(20, ' ') + "Percentiles of final total abundance");
  EXPECT_EQ(lines[20], std::string(8, ' ') + "       5th       25th       50th       75th       95th ");
  EXPECT_EQ(lines[21], "        2       4.50      22.50      45.00      67.50      85.50");
  // The comma-separated form has no percentiles; one population has none either.
  EXPECT_EQ(CountOf(ReportOf(*m, pTraj, 0, true), "Percentiles"), 0);
  EXPECT_EQ(CountOf(ReportOf(*m, pTraj, 1), "Percentiles"), 0);

  m->SumHarv = 10;
  m->SumHarv2 = 2.5f;
  m->MinSumHarv = 4;
  m->MaxSumHarv = 17;
  const auto harvest = ReportOf(*m, pHarv);
  EXPECT_EQ(harvest[harvest.size() - 2], "");
  EXPECT_EQ(harvest.back(), "   TOTAL:       4.00       7.50      10.00      12.50      17.00");
  EXPECT_EQ(ReportOf(*m, pHarv, 0, true).back(), "TOTAL:,4.00,7.50,10.00,12.50,17.00");
}

TEST(Reports, RiskAndTimeToTables) {
  auto m = ThreePopulations();
  SetValues(m->PopMinima, {0, 0, 0, 0, 0, 5, 5, 5, 10, 10});
  auto lines = ReportOf(*m, pIntExt);
  EXPECT_EQ(lines[13], "Expected minimum abundance = 3.5");
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15], " Threshold  Probability     95% confidence interval");
  EXPECT_EQ(lines[16], "         0       0.5000          0.2420   0.7580");
  auto csv = ReportOf(*m, pIntExt, 0, true);
  EXPECT_EQ(csv[13], "Expected minimum abundance,3.5");
  EXPECT_EQ(csv[15], "Threshold,Probability,95% confidence interval");
  EXPECT_EQ(csv[16], "0,0.5000,0.2420,0.7580");

  m->ExtinctTime[1] = 2;
  lines = ReportOf(*m, pTimExt);
  EXPECT_EQ(lines[13], "Median time > 20 timesteps");
  EXPECT_EQ(lines[15], "      Time  Probability  Cumulative Probability     95% confidence interval");
  EXPECT_EQ(lines[16], "         1       0.2000          0.2000          0.0000   0.4580");
  m->ExtinctTime[2] = 4;
  EXPECT_EQ(ReportOf(*m, pTimExt)[13], "Median time = 1.8 timestep(s)");
  EXPECT_EQ(ReportOf(*m, pTimExt, 0, true)[13], "Time,Probability,Cumulative Probability,95% confidence interval");
}

TEST(Reports, RegionalDecimalAndListSeparators) {
  auto m = ThreePopulations();
  m->PopList.Items(1).LocalOcc = 12.25f;
  const RegionalFormat saved = Regional();
  Regional().DecimalSeparator = ',';
  Regional().ListSeparator = ';';
  const auto text = ReportOf(*m, pLocOcc);
  const auto csv = ReportOf(*m, pLocOcc, 0, true);
  Regional() = saved;
  EXPECT_EQ(text[15], " 1 Forest......        0,0       12,3       12,3       12,3        0,0");
  EXPECT_EQ(csv[15], "1;Forest;0,0;12,3;12,3;12,3;0,0");
}

TEST(Reports, FinalStageAbundancesNeedStages) {
  auto m = ThreePopulations();
  RunCapture capture;
  EXPECT_TRUE(ReportOf(*m, pStages, 1, false, true).empty());
  EXPECT_TRUE(capture.Has("Not a structured model."));
}

}  // namespace
}  // namespace vostrel::test
