// The messages of a run go to the reporter of its options and nowhere else: no box, no
// process-wide run-error list, no record line and no status line of the program.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_run/run_test_support.h"
#include "support/reporter_capture.h"
#include "util/status_message.h"

namespace vostrel {
namespace {

using test::MessageCapture;
using test::ReporterCapture;

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Runs the model with the reporter while every process-wide route is watched; the routes
// must stay silent and the status line untouched.
bool RunWatched(TVostrel& model, ReporterCapture& reporter, TRunOptions options = {}) {
  MessageCapture global(MessageCapture::Boxes | MessageCapture::RunErrors | MessageCapture::BatchRecord);
  SetStatusMessage("the program's own status");
  options.RandSeed = "5";
  options.Reporter = &reporter;
  Vec1<float> popSums(std::size_t(model.MaxDur) + 1);
  const bool result = Execute(model, options, popSums, nullptr);
  EXPECT_TRUE(global.all.empty()) << global.All();
  EXPECT_EQ(GetStatusMessage(), "the program's own status");
  return result;
}

TEST(RunReporter, ARunsWarningsReachItsReporterAndNothingElse) {
  // Warnings before, during and after the replications: an excluded stage, abundances that
  // are not whole, a negative stage-matrix element (a complaint), a raw data file that
  // cannot be created (a complaint), the correlation fallback and the survival diagnostic.
  auto model = test::BusyModel(10, 5);
  model->StProp[3].Exclude = true;
  model->StProp[3].StName = "Old";
  model->StInit[1][1] = 200.5;
  model->StMat[1][1][2] = -0.2;
  model->Corr.Set(2, 1, 1.0f);  // full correlation has no factor
  model->Cor_Filled = true;
  ReporterCapture reporter;
  TRunOptions options;
  options.RawDataOut = true;
  options.RawDataFilename = "/nonexistent/folder/raw.txt";
  ASSERT_TRUE(RunWatched(*model, reporter, options)) << reporter.All();

  for (const char* warning : {"Excluding Old from population totals", "Initial abundances should be whole numbers",
                              "Error in Correlation Matrix... Defaulting"})
    EXPECT_TRUE(Contains(reporter.warnings, warning)) << warning << "\n" << reporter.All();
  EXPECT_TRUE(reporter.Has("Avg(S1) = ")) << reporter.All();
  for (const char* complaint :
       {"Stage matrix 1: Stage matrix elements cannot be less than zero.",
        "Cannot open file for raw data output \"/nonexistent/folder/raw.txt\": No such file or directory"}) {
    const std::pair<TRunMessage, std::string> message{TRunMessage::Complaint, complaint};
    EXPECT_NE(std::find(reporter.messages.begin(), reporter.messages.end(), message), reporter.messages.end())
        << complaint << "\n" << reporter.All();
  }
  // Its status texts, from the first to the cleared line at the end.
  ASSERT_FALSE(reporter.statuses.empty());
  EXPECT_EQ(reporter.statuses.front(), "Please wait...");
  EXPECT_TRUE(Contains(reporter.statuses, "Stochastic simulation with 5 replications and 10 time steps"));
  EXPECT_TRUE(Contains(reporter.statuses, "End of simulation."));
  EXPECT_EQ(reporter.statuses.back(), "");
}

TEST(RunReporter, APreparationThatFailsReportsToTheRunsReporter) {
  auto model = test::BusyModel(10, 5);
  model->PopList.Items(2).MaxR = "0.5";  // Rmax below 1
  ReporterCapture reporter;
  EXPECT_FALSE(RunWatched(*model, reporter));
  EXPECT_TRUE(Contains(reporter.warnings, "Invalid input: Rmax (2): Rmax of population 2 (" +
                                              model->PopList.Items(2).Name.str() +
                                              ") is \"0.5\", below 1, the least it may be"))
      << reporter.All();
  ASSERT_FALSE(reporter.messages.empty());
  EXPECT_EQ(reporter.messages.back(), (std::pair{TRunMessage::Complaint, std::string("Error in input data")}));
}

TEST(RunReporter, AMissingUserLibraryIsReportedToTheRunsReporter) {
  auto model = test::MakeModel({{1.0}}, 1, {10}, 5, 0);
  model->SetPopSpecificDD(false);
  model->SetUserDllFilename("/nonexistent/userdd.so");
  {
    MessageCapture setup;  // the model's own attempt to load it, outside any run
    model->SetDDforAllPop(DDType::UserDefined);
  }
  ReporterCapture reporter;
  EXPECT_FALSE(RunWatched(*model, reporter));
  EXPECT_EQ(reporter.messages,
            (std::vector<std::pair<TRunMessage, std::string>>{
                {TRunMessage::Error, "Cannot find user dll \"/nonexistent/userdd.so\""}}));
}

// Two runs side by side, each with its own reporter: neither sees the other's warnings.
TEST(RunReporter, TwoRunsKeepTheirWarningsApart) {
  auto excluding = test::BusyModel(10, 5), plain = test::BusyModel(10, 5);
  excluding->StProp[3].Exclude = true;
  excluding->StProp[3].StName = "Old";
  ReporterCapture first, second;
  TRunOptions options;
  options.RandSeed = "5";
  options.Reporter = &first;
  TSimulation a(*excluding, options);
  options.Reporter = &second;
  TSimulation b(*plain, options);
  ASSERT_TRUE(a.Prepare());
  ASSERT_TRUE(b.Prepare());
  Vec1<float> sumsA(11), sumsB(11);
  a.RunReplications(1, 5, sumsA, nullptr);
  b.RunReplications(1, 5, sumsB, nullptr);
  EXPECT_TRUE(a.Finish());
  EXPECT_TRUE(b.Finish());
  EXPECT_TRUE(first.Has("Excluding Old from population totals"));
  EXPECT_FALSE(second.Has("Excluding"));
}

}  // namespace
}  // namespace vostrel
