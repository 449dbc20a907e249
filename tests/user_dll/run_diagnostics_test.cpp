// Run diagnostics: the warnings before the first replication (excluded stages, constraints,
// whole-number initial abundances) and after the last one (truncation reports, survival,
// overflow, a kept library error), on small models built to trigger each of them.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/accumulation/gathered_diagnostics.h"
#include "engine/accumulation/run_diagnostics.h"
#include "engine/run/simulation.h"
#include "support/reporter_capture.h"
#include "user_dll/user_dll_test_support.h"
#include "util/strutil.h"

namespace vostrel::test {
namespace {

TEST(RunDiagnostics, ExcludedStages) {
  struct Case {
    std::vector<const char*> names;  // "" keeps the stage unnamed
    std::vector<int> excluded;
    const char* expected;  // nullptr: no warning
  };
  const std::vector<Case> cases = {
      {{"Adult"}, {1}, "Excluding Adult from population totals"},
      {{"Egg", "", "Adult"}, {2}, "Excluding Stage 2 from population totals"},
      {{"Egg", "Larva", "Adult"}, {1, 2, 3}, "Excluding ALL stages from population totals"},
      {{"A", "B", "C", "D", "E"}, {1, 3, 5}, "Excluding 3 stages from population totals"},
      {{"Egg", "Larva", "Adult"}, {}, nullptr},
  };
  for (const Case& c : cases) {
    ReporterCapture reporter;
    auto model = MakeModel(std::vector<std::vector<double>>(c.names.size(), std::vector<double>(c.names.size(), 0.1)),
                           1, std::vector<double>(c.names.size(), 10), 5, 0);
    for (std::size_t i = 1; i <= c.names.size(); ++i) model->StProp[i].StName = c.names[i - 1];
    for (int s : c.excluded) model->StProp[std::size_t(s)].Exclude = true;
    ReportExcludedStages(*model, reporter);
    if (c.expected)
      EXPECT_EQ(reporter.all, (std::vector<std::string>{c.expected}));
    else
      EXPECT_TRUE(reporter.all.empty()) << reporter.All();
  }
}

TEST(RunDiagnostics, ConstraintsNotSet) {
  ReporterCapture reporter;
  auto model = MakeModel({{0.0, 1.5}, {0.5, 0.8}}, 1, {10, 10}, 5, 0);  // constraints set
  CheckConstraints(*model, reporter);
  EXPECT_TRUE(reporter.all.empty());
  model->Override = true;
  CheckConstraints(*model, reporter);
  model->Override = false;
  model->ConstraintsMatrix.Fill(0.0);
  CheckConstraints(*model, reporter);
  EXPECT_EQ(reporter.all, (std::vector<std::string>{"Constraints are not set", "Constraints are not set"}));
}

TEST(RunDiagnostics, InitialAbundancesShouldBeWholeNumbers) {
  for (auto [value, warned] : {std::pair{10.0005, false}, {10.002, true}, {9.998, true}, {10.0, false}}) {
    ReporterCapture reporter;
    auto model = MakeModel({{0.0, 1.5}, {0.5, 0.8}}, 2, {10, 10}, 5, 0);
    model->StInit[2][2] = value;
    CheckInitN(*model, reporter);
    model->StInit[1][1] = value;  // a second offending value gives no second warning
    CheckInitN(*model, reporter);
    const std::vector<std::string> twice(2, "Initial abundances should be whole numbers");
    EXPECT_EQ(reporter.all, warned ? twice : std::vector<std::string>{}) << value;
  }
}

// A one-stage run gives neither structure warning, whatever its constraints and abundances.
TEST(RunDiagnostics, OneStageModelsHaveNoStructureWarnings) {
  AllMessages messages;
  auto model = MakeModel({{1.0}}, 1, {10.4}, 3, 0);
  model->ConstraintsMatrix.Fill(0.0);
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  EXPECT_FALSE(messages.Has("Constraints are not set")) << messages.All();
  EXPECT_FALSE(messages.Has("Initial abundances")) << messages.All();

  auto twoStages = MakeModel({{0.0, 1.5}, {0.5, 0.8}}, 1, {10.4, 10}, 3, 0);
  twoStages->ConstraintsMatrix.Fill(0.0);
  ASSERT_TRUE(RunModel(*twoStages)) << messages.All();
  EXPECT_TRUE(messages.Has("Constraints are not set")) << messages.All();
  EXPECT_TRUE(messages.Has("Initial abundances should be whole numbers")) << messages.All();
}

// The end-of-run warnings on diagnostics set by hand: 10 replications of 50 time steps of 2
// populations with 3 stages.
class EndOfRunWarnings : public ::testing::Test {
 protected:
  EndOfRunWarnings() : model(MakeModel({{0.0, 1, 1}, {0.5, 0, 0}, {0, 0.5, 0.5}}, 2, {5, 5, 5}, 50, 10)) {
    model->Replication = 10;
  }
  std::vector<std::string> Warnings() {
    ReporterCapture reporter;
    ReportEndOfRunDiagnostics(*model, diagnostics, counts, reporter);
    return reporter.all;
  }
  void TearDown() override { Regional().DecimalSeparator = '.'; }

  std::unique_ptr<TVostrel> model;
  TRunDiagnostics diagnostics;
  TRunCounts counts;
};

TEST_F(EndOfRunWarnings, TheFourTruncationReportsWithTheirShares) {
  TRunDiagnostics& w = diagnostics;
  w.TruncCount.Count = 6;        // of 2 x 3 x 2 x 10 x 50 = 6000
  w.TruncCount0.Count = 3;       // of 10 x (2 + 3) x 50 = 2500
  w.TruncCount1.Count = 700;     // of 10 x 2 x 50 = 1000
  w.TruncCountDD.Count = 1;      // of 10 x 1 x 50: no opportunities count as 1
  counts.potentialtrunc01 = 2;
  counts.potentialtrunc0only = 3;
  counts.potentialtruncDD = 0;
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Truncations (col. sum >1) = 6  (~  0.1%)",
                                                  "Truncations (vital rate <0) = 3  (~  0.1%)",
                                                  "Truncations (vital rate >1) = 700  (~ 70.0%)",
                                                  "Truncations due to dens.dep. = 1  (~  0.2%)"}));

  model->Override = true;  // vital rates above 1 are not reported then
  EXPECT_EQ(Warnings().size(), 3u);
  model->Override = false;

  Regional().DecimalSeparator = ',';
  EXPECT_EQ(Warnings()[0], "Truncations (col. sum >1) = 6  (~  0,1%)");
}

TEST_F(EndOfRunWarnings, OverflowFormsAndTheCasesWithoutAReport) {
  TRunDiagnostics& w = diagnostics;
  for (TTruncCounter* c : {&w.TruncCount, &w.TruncCount0, &w.TruncCount1, &w.TruncCountDD}) {
    c->Count = INT32_MAX;
    c->Add();
  }
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Truncations (col. sum >1) = over 2 billion!",
                                                  "Truncations (vital rate <0) = over 2 billion!",
                                                  "Truncations (vital rate >1) = over 2 billion!",
                                                  "Truncations due to dens.dep. = over 2 billion!"}));
  model->Replication = 0;  // no replication ran
  EXPECT_TRUE(Warnings().empty());

  model->Replication = 10;
  for (TTruncCounter* c : {&w.TruncCount, &w.TruncCount0, &w.TruncCount1, &w.TruncCountDD}) *c = TTruncCounter{};
  EXPECT_TRUE(Warnings().empty());  // nothing truncated
}

TEST_F(EndOfRunWarnings, SurvivalDiagnosticAndAKeptLibraryError) {
  TRunDiagnostics& w = diagnostics;
  w.Nvar = 3;
  w.MeanSurv = 1.5;  // mean 0.5
  w.VarSurv = 0.77;  // variance (0.77 - 0.75) / 2 = 0.01
  w.userDDErrorCode = 1;
  std::strcpy(w.userDDErrorMsg, "density above 1e6");
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Avg(S1) = 0.5000  S.d.(S1) = 0.1000",
                                                  "Error reported by user-defined DLL.  Code=1; message=",
                                                  "density above 1e6"}));
  w.VarSurv = 0.7;  // a negative variance shows as 0
  w.userDDErrorCode = 0;
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Avg(S1) = 0.5000  S.d.(S1) = 0.0000"}));
  w.Nvar = 1;
  EXPECT_TRUE(Warnings().empty());
}

TEST(RunDiagnostics, DensityDependenceTruncationOpportunitiesOfADeterministicRun) {
  auto model = MakeModel({{0.0, 1.5}, {0.5, 0.8}}, 2, {10, 10}, 5, 0);  // row 2 pure survivals
  for (int m = 1; m <= 2; ++m) model->PopList.Items(m).RelFec = model->PopList.Items(m).RelSur = 1.0f;
  EXPECT_EQ(CountDensityDependenceTruncationOpportunities(*model), 2 * 2);
  model->StMat[1][2][1] = 0.0;
  EXPECT_EQ(CountDensityDependenceTruncationOpportunities(*model), 2 * 1);
  model->ConstraintsMatrix.Fill(0.0);  // no pure survivals
  EXPECT_EQ(CountDensityDependenceTruncationOpportunities(*model), 0);
}

// A model whose library (alpha = 1.2) lifts a survival of 1 above 1 in every density-dependence
// step, the consistency check before the run included.
std::unique_ptr<TVostrel> SurvivalAboveOne(const std::vector<std::vector<double>>& matrix,
                                           const std::vector<double>& initial, int maxDur) {
  auto model = MakeModel(matrix, 1, initial, maxDur, 0);
  model->PopList.Items(1).K = "100";
  UseLibrary(*model, VOSTREL_TESTLIB_FULL_DD);
  model->PopList.Items(1).SetUserDefined(0, 1.2);
  return model;
}

// 1 + 10 truncations against 1 opportunity in each of 10 time steps.
TEST(RunDiagnostics, TruncationsByDensityDependenceInARun) {
  AllMessages messages;
  auto model = SurvivalAboveOne({{1.0}}, {10}, 10);
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  EXPECT_TRUE(messages.Has("Truncations due to dens.dep. = 11  (~110.0%)")) << messages.All();
  EXPECT_EQ(model->TotTime(1, 10), 10.0f);
}

TEST(RunDiagnostics, OverflowIsReportedBeforeTheTruncations) {
  AllMessages messages;
  auto model = SurvivalAboveOne({{0.0, 1000.0}, {1.0, 0.5}}, {1000000, 1000000}, 4);
  ASSERT_TRUE(RunModel(*model)) << messages.All();
  const int overflow =
      messages.Index("Overflow error.  See the user guide, page Warnings and messages (warnings.html).");
  const int truncations = messages.Index("Truncations due to dens.dep. = ");
  ASSERT_GE(overflow, 0) << messages.All();
  ASSERT_GE(truncations, 0) << messages.All();
  EXPECT_LT(overflow, truncations) << messages.All();
  EXPECT_EQ(model->MaxTime(1, 4), 2147479999);
}

}  // namespace
}  // namespace vostrel::test
