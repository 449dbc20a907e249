// The results block of the model file: written and read back unchanged, its layout, the
// question and the disk-space checks of saving, files of earlier versions and damaged blocks.

#include <gtest/gtest.h>

#include "modelfile/results_disk_space.h"
#include "results/scale_file.h"
#include "results_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "util/errors.h"
#include "util/filenames.h"
#include "util/strutil.h"

namespace vostrel::test {
namespace {

std::unique_ptr<TVostrel> NewModel() { return std::make_unique<TVostrel>(ResultsCapacity()); }

// Lines splits only on CRLF. A final line without its CRLF is dropped, and a bare LF does not
// split a line.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::string bytes = ReadFileBytes(path);
  std::size_t start = 0, end;
  while ((end = bytes.find("\r\n", start)) != std::string::npos) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Every line, the last included, gets a CRLF, so Lines reads back exactly what WriteLines wrote.
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  WriteFileBytes(path, bytes);
}

// The management example with harvests, simulated with 12 replications.
std::unique_ptr<TVostrel> SimulatedManagementModel() {
  auto m = NewModel();
  EXPECT_EQ(ReadModelFile(*m, ExamplePath("management.mp"), false), 0);
  // The loaded model's Replication is later checked against this count.
  m->MaxRep = 12;
  EXPECT_TRUE(RunModel(*m));
  EXPECT_EQ(m->State, StateType::SimResult);
  return m;
}

TEST(ResultsBlock, SavedLoadedAndSavedAgainGivesTheSameFileAndReports) {
  TempDir dir;
  RunCapture capture;
  auto simulated = SimulatedManagementModel();
  // tyYes answers the results question without a prompt, so the results block is written.
  ASSERT_EQ(SaveModelFile(*simulated, dir.file("a.mp"), TYesNoPrompt::tyYes, true), 0);
  auto loaded = NewModel();
  ASSERT_EQ(ReadModelFile(*loaded, dir.file("a.mp"), false), 0) << capture.messages.size();
  EXPECT_EQ(loaded->State, StateType::SimResult);
  EXPECT_FALSE(loaded->InputChanged);
  EXPECT_EQ(loaded->ResultDate, simulated->ResultDate);
  EXPECT_EQ(loaded->Replication, 12);
  ASSERT_EQ(SaveModelFile(*loaded, dir.file("b.mp"), TYesNoPrompt::tyYes, true), 0);
  // The two files are compared byte for byte. This shows that loading and saving again changes
  // nothing in the file, results block included.
  const std::string saved = ReadFileBytes(dir.file("a.mp"));
  EXPECT_EQ(saved, ReadFileBytes(dir.file("b.mp")));
  // Saving results also writes a file with the same stem and the SCL extension.
  EXPECT_TRUE(FileExists(dir.file("a.SCL")));

  // The harvest was stored (the example harvests).
  EXPECT_GT(loaded->SumHarv, 0.0f);
  EXPECT_EQ(CountOf(Lines(dir.file("a.mp")), "RiskOfLowHarvest"), 1);
  // Whole-number values come back exactly, so their curves are those of the run.
  for (PlotKind kind : {pIntExt, pTerExt, pIntExp, pTerExp, pIntDec, pTerDec, pTimExt, pTimExp})
    EXPECT_EQ(ReportOf(*simulated, kind), ReportOf(*loaded, kind)) << CodePlotKind[kind];
  // Every report of the loaded model is that of the model loaded from the second file.
  auto again = NewModel();
  ASSERT_EQ(ReadModelFile(*again, dir.file("b.mp"), false), 0);
  // This walks every kind from pTraj to pTimExp by integer. Each kind is compared both as a
  // numbers report with index 1 and as a comma-separated report with index 0.
  for (int k = pTraj; k <= pTimExp; ++k) {
    EXPECT_EQ(ReportOf(*loaded, PlotKind(k), 1), ReportOf(*again, PlotKind(k), 1)) << CodePlotKind[k];
    EXPECT_EQ(ReportOf(*loaded, PlotKind(k), 0, true), ReportOf(*again, PlotKind(k), 0, true)) << CodePlotKind[k];
  }
  // More than 13 lines shows that the average stage abundances survived the round trip, not just
  // an empty report.
  EXPECT_GT(ReportOf(*again, pAveStage, 1).size(), 13u);
}

TEST(ResultsBlock, LayoutOfAnUnstructuredHarvestFreeRun) {
  TempDir dir;
  RunCapture capture;
  // Each pair is a duration and the expected line count of the crossing block. The counts do not
  // grow in proportion to the duration.
  for (auto [duration, crossingLines] : {std::pair{100, 50}, {101, 51}, {152, 52}}) {
    SCOPED_TRACE(duration);
    auto m = MakeModel({{1.0}}, 1, {10}, duration, 0);
    ASSERT_TRUE(RunModel(*m));
    // The value is set after the run and lies near the float maximum. It checks the four-digit
    // exponent format in the file and that reading it back restores the same float.
    m->PopMinima[1] = 1.7e38f;
    ASSERT_EQ(SaveModelFile(*m, dir.file("u.mp"), TYesNoPrompt::tyYes, true), 0);
    const auto lines = Lines(dir.file("u.mp"));
    EXPECT_EQ(BlockAfter(lines, "Time to cross").size(), std::size_t(crossingLines));
    // The explosion level 0 is crossed at once; the lines past the histograms hold 0 0.
    EXPECT_EQ(BlockAfter(lines, "Time to cross").front(), "0 1");
    EXPECT_EQ(BlockAfter(lines, "Time to cross").back(), "0 0");
    EXPECT_EQ(BlockAfter(lines, "Min.  Max.  Ter.")[0], " 1.7E+0038 10 10");
    EXPECT_EQ(CountOf(lines, "Final stage abundances"), 0);
    // A run without harvest still writes the harvest block, filled with zeros.
    EXPECT_EQ(BlockAfter(lines, "Harvest"), (std::vector<std::string>{"0 0 0 0 ", "0 t"}));
    // The first line holds 1 followed by the number of steps, duration / StepSize.
    EXPECT_EQ(BlockAfter(lines, "Average stage abundances")[0], "1 " + std::to_string(duration / m->StepSize));
    EXPECT_EQ(lines[lines.size() - 1], "-End of file-");
    auto loaded = NewModel();
    EXPECT_EQ(ReadModelFile(*loaded, dir.file("u.mp"), false), 0);
    EXPECT_EQ(loaded->PopMinima[1], 1.7e38f);
  }
}

TEST(ResultsBlock, DecliningTheQuestionKeepsOnlyTheThresholds) {
  TempDir dir;
  RunCapture capture;
  auto m = MakeModel({{1.0}}, 1, {10}, 5, 0);
  // These thresholds are all that remains of the results once saving them is declined. They appear
  // at the file's end as " 2.5E-0001" and "1000.0".
  m->ExtinctThr = 0.25;
  m->ExplodeThr = 1000;
  ASSERT_TRUE(RunModel(*m));
  std::vector<std::string> questions;
  // The presenter records each question, checks that the default offered is Yes, and then
  // declines.
  SetQuestionPresenter([&](const std::string& text, TAnswer def) {
    questions.push_back(text);
    EXPECT_EQ(def, TAnswer::Yes);
    return TAnswer::No;
  });
  const int code = SaveModelFile(*m, dir.file("q.mp"), TYesNoPrompt::tyPrompt, true);
  // The presenter is cleared before the ASSERT, so a failure cannot leave a lambda installed that
  // captures this test's local vector.
  SetQuestionPresenter(nullptr);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(questions, std::vector<std::string>{"Do you also want to save the simulation results?"});
  const auto lines = Lines(dir.file("q.mp"));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{" 2.5E-0001", "1000.0", "1", "-End of file-"}));
  EXPECT_FALSE(FileExists(dir.file("q.SCL")));

  // A batch run never asks: the question takes its default.
  RunningBatch = true;
  SetQuestionPresenter([&](const std::string&, TAnswer) { return TAnswer::No; });
  EXPECT_EQ(AskYesNo("?", TAnswer::Yes), TAnswer::Yes);
  SetQuestionPresenter(nullptr);
  RunningBatch = false;
}

TEST(ResultsBlock, DiskSpace) {
  TempDir dir;
  auto m = MakeModel({{1.0}}, 2, {10}, 10, 5);
  RunCapture run;
  ASSERT_TRUE(RunModel(*m));
  const double need = ResultsSpaceNeeded(*m);
  // For this model the need comes to 800 + 32 + 60 + 300 + 32 + 1024 = 2248.
  EXPECT_DOUBLE_EQ(need, 10 * 20 * 4 + 2 * 16 + 5 * 12 + 300 + 4 * 8 + 1024);
  struct Case {
    TDiskSpace space;
    int code;
    const char* message;
  } cases[] = {
      {{need, 1e12}, 8, "Not enough disk space to save results. Only input data is saved."},
      {{need * 1.1, 1e12}, 0, "Available disk space may not be enough to save results.  Please wait ...."},
      {{0, 0}, 0, "Available disk space may not be enough to save results.  Please wait ...."},  // size unknown
      {{need * 2, 1e12}, 0, nullptr},
  };
  // With the first field exactly equal to the need, results are refused and code 8 is returned. At
  // 1.1 times the need, or with both fields 0, a warning is shown and the save goes on. At twice
  // the need the save is silent.
  for (const Case& c : cases) {
    // A fresh capture per case keeps messages of earlier cases out of the comparison.
    RunCapture capture;
    std::vector<std::string> folders;
    SetDiskSpaceQuery([&](const std::string& folder) {
      folders.push_back(folder);
      return c.space;
    });
    const int code = SaveModelFile(*m, dir.file("d.mp"), TYesNoPrompt::tyYes, true);
    SetDiskSpaceQuery(nullptr);
    EXPECT_EQ(code, c.code);
    // Exactly one query is expected, and it is for the folder of the saved file.
    EXPECT_EQ(folders, std::vector<std::string>{dir.path()});
    if (c.message) EXPECT_EQ(capture.messages, std::vector<std::string>{c.message});
    else EXPECT_TRUE(capture.messages.empty());
    // Under code 8 the file is still written, but without the results header.
    EXPECT_EQ(CountOf(Lines(dir.file("d.mp")), "Simulation results"), c.code == 8 ? 0 : 1);
  }
}

// A results block as files of version 1.0 to 2.2 hold it, for a model of `stages` stages.
std::vector<std::string> OldResultsBlock(int maxDur, int pops, int stages, int reps, bool locExtDur, bool harvest) {
  std::vector<std::string> b = {"Simulation results 01/02/1999 10:11:12", std::to_string(reps) + " replications",
                                " Mean  StDev Min Max", "Pop. ALL"};
  auto over = [&](int offset) {
    // Each line is mean, sd, minimum, maximum. With offset 100 and t = 5 the line is "105.0 5.000
    // 95 115", which is read as Tot0Time[5] = 105. With offset 50 the same step gives MaxTime(1,
    // 5) = 65.
    for (int t = 1; t <= maxDur; ++t)
      b.push_back(std::to_string(offset + t) + ".0 5.000 " + std::to_string(offset + t - 10) + " " +
                  std::to_string(offset + t + 10));
  };
  over(100);
  for (int p = 1; p <= pops; ++p) {
    b.push_back("Pop. " + std::to_string(p));
    over(50);
  }
  b.push_back("Occupancy");
  for (int t = 1; t <= maxDur; ++t) b.push_back("1.000 0 1 1");
  b.push_back("Local Occupancy");
  for (int p = 1; p <= pops; ++p) b.push_back("20.0 0.0 20.0 20.0");
  b.push_back("Min.  Max.  Ter.");
  // Replication r stores r as its minimum, which the test checks as PopMinima[4] = 4.
  for (int r = 1; r <= reps; ++r) b.push_back(std::to_string(r) + " 200 150");
  b.push_back("Time to cross");
  // The single 1 at step 3 becomes ExtinctTime[3] = 1.
  for (int t = 1; t <= maxDur; ++t) b.push_back(t == 3 ? "1 0" : "0 0");
  b.push_back("Final stage abundances");
  for (int i = 1; i <= pops * stages; ++i) b.push_back("60.00 3.000 50 70");
  if (locExtDur) {
    b.push_back("LocExtDur");
    // The test reads this line as mean 2.5 and MaxYrBelow 4, the third field.
    for (int p = 1; p <= pops; ++p) b.push_back("2.5 1.0 4 1");
  }
  if (harvest) {
    // The first data line gives SumHarv 12. After "1 t", the line "3 ..." sets step 3's harvest to
    // mean 12 and maximum 14, and other steps stay 0.
    b.insert(b.end(), {"Harvest", "12.00 1.000 10.00 14.00 ", "1 t", "3 12.00 1.000 10.00 14.00"});
  }
  return b;
}

// The fixture with the results block before its closing line.
std::string WithResults(const TempDir& dir, const std::string& fixture, const std::vector<std::string>& block) {
  // The fixture must end with the closing line, because the block is inserted just before it. A
  // second call with the same fixture name overwrites the earlier temp file.
  std::vector<std::string> lines = Lines(FixturePath("modelfile/" + fixture));
  EXPECT_EQ(lines.back(), "-End of file-");
  lines.insert(lines.end() - 1, block.begin(), block.end());
  WriteLines(dir.file(fixture), lines);
  return dir.file(fixture);
}

TEST(ResultsBlock, FilesOfEarlierVersions) {
  TempDir dir;
  RunCapture capture;
  // Version 1.0: no local extinction durations, harvests, risk of low harvest or average
  // stage abundances.
  auto v10 = NewModel();
  ASSERT_EQ(ReadModelFile(*v10, WithResults(dir, "v10.mp", OldResultsBlock(20, 1, 2, 4, false, false)), false),
            0);
  EXPECT_EQ(v10->State, StateType::SimResult);
  // Only the date part of the header is compared.
  EXPECT_EQ(v10->ResultDate.str(), "01/02/1999");
  EXPECT_FLOAT_EQ(v10->Tot0Time[5], 105);
  EXPECT_EQ(v10->MaxTime(1, 5), 65);
  EXPECT_EQ(v10->ExtinctTime[3], 1);
  EXPECT_FLOAT_EQ(v10->FinalSta[1][2], 60);
  EXPECT_FLOAT_EQ(v10->PopMinima[4], 4);
  // Fields that version 1.0 lacks read as zero.
  EXPECT_FLOAT_EQ(v10->PopList.Items(1).TotYrBelow, 0);
  EXPECT_FLOAT_EQ(v10->HarvMinima[2], 0);
  EXPECT_FLOAT_EQ(v10->TotHarv[3], 0);
  EXPECT_EQ(v10->ASApops, 0);
  // Saved again, the file has every block and reads back the same.
  ASSERT_EQ(SaveModelFile(*v10, dir.file("v10new.mp"), TYesNoPrompt::tyYes, true), 0);
  auto again = NewModel();
  ASSERT_EQ(ReadModelFile(*again, dir.file("v10new.mp"), false), 0);
  ASSERT_EQ(SaveModelFile(*again, dir.file("v10again.mp"), TYesNoPrompt::tyYes, true), 0);
  EXPECT_EQ(ReadFileBytes(dir.file("v10new.mp")), ReadFileBytes(dir.file("v10again.mp")));
  // The rewritten file gets "0 20": zero populations and a duration of 20.
  EXPECT_EQ(BlockAfter(Lines(dir.file("v10new.mp")), "Average stage abundances"), std::vector<std::string>{"0 20"});

  // Version 2.2: harvests, but no risk of low harvest or average stage abundances.
  auto v22 = NewModel();
  ASSERT_EQ(ReadModelFile(*v22, WithResults(dir, "v22.mp", OldResultsBlock(25, 2, 2, 4, true, true)), false),
            0);
  EXPECT_FLOAT_EQ(v22->TotHarv[3], 12);
  EXPECT_FLOAT_EQ(v22->MaxHarv[3], 14);
  EXPECT_FLOAT_EQ(v22->TotHarv[4], 0);
  EXPECT_FLOAT_EQ(v22->SumHarv, 12);
  EXPECT_FLOAT_EQ(v22->PopList.Items(2).TotYrBelow, 2.5f);
  EXPECT_FLOAT_EQ(v22->PopList.Items(2).MaxYrBelow, 4);
  // Without the optional local extinction durations the harvest block is still found.
  auto noLocal = NewModel();
  ASSERT_EQ(
      ReadModelFile(*noLocal, WithResults(dir, "v22.mp", OldResultsBlock(25, 2, 2, 4, false, true)), false),
      0);
  EXPECT_FLOAT_EQ(noLocal->TotHarv[3], 12);
}

TEST(ResultsBlock, AMissingHarvestLineFailsTheLoad) {
  TempDir dir;
  RunCapture capture;
  std::vector<std::string> block = OldResultsBlock(25, 2, 2, 4, true, true);
  *std::find(block.begin(), block.end(), "Harvest") = "Harvests";
  const std::string path = WithResults(dir, "v22.mp", block);
  auto m = NewModel();
  try {
    ReadModelFile(*m, path, false);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Could not load file \"" + path + "\"\r\n\r\nExpected \"Harvest\" but found \"Harvests\"");
  }
  // A header mismatch throws and leaves the model with no data. The damaged blocks in the next
  // test instead return 6 and keep the input.
  EXPECT_EQ(m->State, StateType::NoData);
}

TEST(ResultsBlock, DamagedBlocksAreNotLoaded) {
  TempDir dir;
  RunCapture capture;
  auto m = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 2, {60, 40}, 60, 4);
  ASSERT_TRUE(RunModel(*m));
  ASSERT_EQ(SaveModelFile(*m, dir.file("ok.mp"), TYesNoPrompt::tyYes, true), 0);
  const auto lines = Lines(dir.file("ok.mp"));
  // at gives the index of the first line equal to text, or lines.size() if there is none.
  auto at = [&](const std::string& text) { return std::size_t(std::find(lines.begin(), lines.end(), text) - lines.begin()); };
  const std::size_t results = at("Simulation results " + m->ResultDate.str() + " " + m->ResultTime.str());
  struct Case {
    const char* what;
    std::size_t line;
    std::string text;
  } cases[] = {
      {"a bin size the duration does not fit", results - 1, "1"},
      {"not a number", results + 5, "12 x 3 4"},
      {"the risk of low harvest", at("RiskOfLowHarvest"), "RiskOfHighHarvest"},
      {"a harvest at a time step beyond the run", at("Harvest") + 2, "1 t"},
      {"more average stage abundances than populations", at("Average stage abundances") + 1, "7 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> damaged = lines;
    damaged[c.line] = c.text;
    // For the harvest case a step line "61 ..." follows the replaced line. The run lasts 60 steps,
    // so 61 lies beyond it.
    if (std::string(c.what).find("harvest at") != std::string::npos) damaged.insert(damaged.begin() + std::ptrdiff_t(c.line) + 1, "61 1 0 1 1");
    WriteLines(dir.file("bad.mp"), damaged);
    capture.messages.clear();
    auto loaded = NewModel();
    EXPECT_EQ(ReadModelFile(*loaded, dir.file("bad.mp"), false), 6);
    EXPECT_TRUE(capture.Has("Error in loading results from file: " + dir.file("bad.mp")));
    // After code 6 the input is kept and only the results are dropped.
    EXPECT_EQ(loaded->State, StateType::InputD);
  }
}

}  // namespace
}  // namespace vostrel::test
