// Sweeps and sensitivity runs on small variants of an example model: the direction of the
// measures where the biology fixes it, the combinations of a sweep, the ranking, refusals
// before any run, the same table for any number of workers, and an early end keeping rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <set>

#include "model/vostrel.h"
#include "scenario/scenario_runner.h"
#include "scenario/scenario_study.h"
#include "scenario/scenario_table.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// The single-population example with fewer replications, changed by `edit` and saved.
std::string Variant(const TempDir& dir, const std::string& name, const std::function<void(TVostrel&)>& edit) {
  TVostrel model;
  EXPECT_EQ(ReadModelFile(model, ExamplePath("single_population.mp")), 0);
  model.MaxRep = 200;
  edit(model);
  model.SetAllVitalChange(true);
  const std::string path = dir.file(name);
  EXPECT_EQ(SaveModelFile(model, path, TYesNoPrompt::tyNo), 0);
  return path;
}

// A population below replacement (survival cut by a tenth) under a ceiling.
void Declining(TVostrel& m) {
  m.SetDDforAllPop(DDType::Ceiling);
  m.PopList.Items(1).DensDep = DDType::Ceiling;
  m.PopList.Items(1).RelSurStr = "0.9";
}

// A harvest of every stage of population 1 at every time step.
void Harvested(TVostrel& m) {
  TPopMan& a = m.PopManList.Items(m.PopManList.Add());
  a.Active = true;
  a.Manage = PopManageKind::Harvest;
  a.Amount = PopManAmountKind::ManNumb;
  a.Number = 10;
  a.BegStage = 1, a.EndStage = m.Stages();
  a.BegPop = a.EndPop = 1;
  a.BegTime = 1, a.EndTime = m.MaxDur, a.Period = 1;
}

std::vector<TSweepAxis> Axes(const TScenarioRunner& runner, const std::vector<std::string>& texts) {
  std::vector<TSweepAxis> axes(texts.size());
  std::string error;
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_TRUE(ParseSweepAxis(texts[i], runner.Base(), axes[i], error)) << error;
  return axes;
}

TSweepResult Sweep(TScenarioRunner& runner, const std::vector<std::string>& texts) {
  return RunSweep(runner, Axes(runner, texts), {});
}

TEST(ScenarioSweep, RiskFallsAsCarryingCapacityRisesAndRisesWithHarvest) {
  TempDir dir;
  struct Case {
    const char* name;
    void (*edit)(TVostrel&);
    const char* axis;
    int rising;  // +1: the risk may only rise along the sweep; -1: only fall
  };
  for (const Case& c : {Case{"declining.mp", Declining, "K=40:520:4", -1},
                        Case{"harvested.mp", Harvested, "Harvest=0:15:4", +1}}) {
    TScenarioRunner runner(Variant(dir, c.name, c.edit), {"11", 1});
    std::string error;
    ASSERT_TRUE(runner.Load(error)) << error;
    const TSweepResult r = Sweep(runner, {c.axis});
    ASSERT_EQ(r.Rows.size(), 4u) << r.Error;
    for (std::size_t i = 1; i < r.Rows.size(); ++i)
      EXPECT_GE(c.rising * (r.Rows[i].Measures.IntervalRisk - r.Rows[i - 1].Measures.IntervalRisk), 0) << c.name << i;
    EXPECT_GT(c.rising * (r.Rows.back().Measures.IntervalRisk - r.Rows.front().Measures.IntervalRisk), 0.2) << c.name;
  }
}

TEST(ScenarioSweep, MeanHarvestFollowsTheHarvestAndIsAbsentWithoutOne) {
  TempDir dir;
  TScenarioRunner harvested(Variant(dir, "h.mp", Harvested), {"3", 1});
  std::string error;
  ASSERT_TRUE(harvested.Load(error)) << error;
  const TSweepResult r = Sweep(harvested, {"Harvest=0:20:2"});
  ASSERT_EQ(r.Rows.size(), 2u);
  EXPECT_EQ(r.Rows[0].Measures.MeanHarvest, 0);
  EXPECT_GT(r.Rows[1].Measures.MeanHarvest, 20);

  TScenarioRunner plain(ExamplePath("single_population.mp"), {"3", 1});
  ASSERT_TRUE(plain.Load(error));
  EXPECT_TRUE(std::isnan(Sweep(plain, {"K=800:800:1"}).Rows.at(0).Measures.MeanHarvest));
}

TEST(ScenarioSweep, TwoParametersGiveEveryCombinationFirstSlowest) {
  TempDir dir;
  TScenarioRunner runner(Variant(dir, "m.mp", [](TVostrel& m) { m.MaxRep = 10; }), {"5", 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error));
  const TSweepResult r = Sweep(runner, {"K=300:700:3", "N0@Meadow=100:200:2"});
  ASSERT_EQ(r.Rows.size(), 6u);
  EXPECT_EQ(r.Total, 6);
  std::set<std::pair<double, double>> seen;
  for (const TScenarioRow& row : r.Rows) seen.insert({row.Values.at(0), row.Values.at(1)});
  const std::set<std::pair<double, double>> all = {{300, 100}, {300, 200}, {500, 100},
                                                   {500, 200}, {700, 100}, {700, 200}};
  EXPECT_EQ(seen, all);
  EXPECT_EQ(r.Rows[1].Values, (std::vector<double>{300, 200}));
  EXPECT_EQ(SweepCsv(Axes(runner, {"K=300:700:3", "N0@Meadow=100:200:2"}), r.Rows).front().substr(0, 20),
            "K@all,N0@Meadow,Thre");
}

TEST(ScenarioSweep, SameTableForAnyNumberOfWorkers) {
  TempDir dir;
  const std::string model = Variant(dir, "w.mp", [](TVostrel& m) { m.MaxRep = 40; });
  std::vector<std::vector<std::string>> tables;
  for (uint32_t workers : {1u, 3u}) {
    TScenarioRunner runner(model, {"9", workers});
    std::string error;
    ASSERT_TRUE(runner.Load(error));
    const std::vector<TSweepAxis> axes = Axes(runner, {"RelSur=0.9:1.1:2"});
    tables.push_back(SweepCsv(axes, RunSweep(runner, axes, {}).Rows));
  }
  EXPECT_EQ(tables[0], tables[1]);
}

TEST(ScenarioSweep, StoppingKeepsTheScenariosFinished) {
  TempDir dir;
  TScenarioRunner runner(Variant(dir, "s.mp", [](TVostrel& m) { m.MaxRep = 10; }), {"5", 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error));
  TStudyProgress progress;
  std::vector<int> calls;
  progress.Step = [&calls](int done, int total, const std::string&) {
    calls.push_back(done * 100 + total);
    return done < 2;
  };
  const TSweepResult r = RunSweep(runner, Axes(runner, {"K=300:700:5"}), progress);
  EXPECT_EQ(r.Rows.size(), 2u);
  EXPECT_EQ(r.Total, 5);
  EXPECT_EQ(calls, (std::vector<int>{105, 205}));
  EXPECT_TRUE(r.Error.empty());
}

TEST(ScenarioRefusals, BadNamesTargetsAndValuesAreRefusedBeforeAnyRun) {
  TempDir dir;
  const std::string model = Variant(dir, "r.mp", [](TVostrel& m) {
    m.PopList.Items(1).RelFecStr = "ISLAND.FCH";  // a file, which a study cannot vary
  });
  TScenarioRunner runner(model, {"5", 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error)) << error;
  struct Case {
    const char* axis;
    const char* message;
  };
  // Refused while parsing.
  for (const Case& c : {Case{"Kapacity=1:2:2", "unknown parameter \"Kapacity\""},
                        Case{"K@2=100:200:2", "K@2: the model has no population 2"},
                        Case{"K@Nowhere=100:200:2", "the model has no population Nowhere"},
                        Case{"RelSur=-0.5:1:2", "RelSur@all: -0.5 is out of range (0 to 99999)"},
                        Case{"Cat1Prob=0:1.5:2", "Cat1Prob@all: 1.5 is out of range (0 to 1)"},
                        Case{"N0=1:2:3", "N0@all: 1.5 is not a whole number"},
                        Case{"RelFec=1:2:2", "comes from the file ISLAND.FCH and cannot be varied"},
                        Case{"DispA=0:1:2", "are a matrix, not a function of distance"},
                        Case{"Harvest=0:1:2", "Harvest@all: the model has no harvest"},
                        Case{"Matrix[1,4]=0:1:2", "Matrix[r,c] with r and c from 1 to 3"},
                        Case{"K=1:2", "NAME=FROM:TO:COUNT"},
                        Case{"K", "NAME=FROM:TO:COUNT"}}) {
    TSweepAxis axis;
    EXPECT_FALSE(ParseSweepAxis(c.axis, runner.Base(), axis, error)) << c.axis;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.axis << ": " << error;
  }
  // Refused by model preparation (growth rate below 1 with this density dependence) or by
  // the stage-matrix check (a survival above 1; two survivals of a column that pass alone
  // but sum above 1), before the first run: no row at all.
  struct Sweep {
    std::vector<std::string> axes;
    const char* message;
  };
  for (const Sweep& c :
       {Sweep{{"K=100:200:2", "K@all=300:400:2"}, "K@all is swept twice"},
        Sweep{{"K=1:1000:1000", "N0=1:11:11"}, "more than 10000 scenarios; sweep fewer values"},
        Sweep{{"Rmax=1.2:0.5:2"}, "Rmax@all=0.5 is refused by model preparation: Invalid input: Rmax (1): Rmax of population 1 "},
        Sweep{{"Matrix[2,1]=0.5:3:2"}, "Matrix[2,1]@all=3 is refused: Stage matrix 1"},
        Sweep{{"Matrix[2,1]=0.2:0.6:2", "Matrix[3,1]=0.6:0.6:1"},
              "Matrix[2,1]@all=0.6, Matrix[3,1]@all=0.6 is refused: Stage matrix 1: For each column"}}) {
    TStudyProgress progress;
    int runs = 0;
    progress.Step = [&runs](int, int, const std::string&) { return ++runs > 0; };
    const TSweepResult r = RunSweep(runner, Axes(runner, c.axes), progress);
    EXPECT_TRUE(r.Refused) << c.message;
    EXPECT_TRUE(r.Rows.empty());
    EXPECT_EQ(runs, 0);
    EXPECT_NE(r.Error.find(c.message), std::string::npos) << r.Error;
  }
}

// One value of the model under two names: the later name would win unseen, and a sensitivity
// table would show an effect for a name that never varied alone. Refused by the sweep and by
// the sensitivity analysis alike, naming both; names of different values pass.
TEST(ScenarioRefusals, TwoNamesOfOneValueAreRefusedNamingBoth) {
  TempDir dir;
  TScenarioRunner runner(Variant(dir, "d.mp", [](TVostrel& m) { m.MaxRep = 10; }), {"5", 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error)) << error;
  const struct {
    const char *a, *b;  // NAME=VALUES
    bool shared;
  } cases[] = {
      {"K@1=300:400:2", "K@01=500", true},
      {"K@all=300:400:2", "K@1=500", true},
      {"K@Meadow=300:400:2", "K@1=500", true},
      {"Matrix[2,1]@1=0.2:0.3:2", "Matrix[2,1]@all=0.4", true},
      {"K@1=300:400:2", "N0@1=100", false},
  };
  auto name = [](const char* axis) { return std::string(axis).substr(0, std::string(axis).find('=')); };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const TSweepResult sweep = RunSweep(runner, Axes(runner, {c.a, c.b}), {});
    std::vector<TScenarioParameter> parameters;
    const bool parsed = ParseSensitivityParameters({name(c.a), name(c.b)}, runner.Base(), parameters, error);
    EXPECT_EQ(parsed, !c.shared) << error;
    EXPECT_EQ(sweep.Refused, c.shared) << sweep.Error;
    if (!c.shared) continue;
    for (const std::string& message : {sweep.Error, error})
      for (const char* axis : {c.a, c.b}) EXPECT_NE(message.find(name(axis)), std::string::npos) << message;
  }
}

TEST(ScenarioSweep, AParameterTheModelDoesNotUseIsNamedInANotice) {
  TempDir dir;
  TScenarioRunner runner(Variant(dir, "c.mp", Declining), {"5", 1});  // a ceiling: no Rmax
  std::string error;
  ASSERT_TRUE(runner.Load(error));
  const TSweepResult r = Sweep(runner, {"Rmax=1.1:1.5:2", "K=200:400:2"});
  ASSERT_EQ(r.Rows.size(), 4u) << r.Error;
  ASSERT_EQ(r.Notices.size(), 1u);
  EXPECT_EQ(r.Notices[0].rfind("Rmax@all is not used by the model", 0), 0u) << r.Notices[0];
  // Rows that differ only in Rmax are alike.
  EXPECT_EQ(r.Rows[0].Measures.ExpectedMinimum, r.Rows[2].Measures.ExpectedMinimum);
  EXPECT_EQ(r.Rows[0].Measures.FinalMean, r.Rows[2].Measures.FinalMean);
}

TEST(ScenarioSensitivity, RanksByEffectAndPutsAParameterWithoutEffectLastWithZero) {
  TempDir dir;
  TScenarioRunner runner(Variant(dir, "v.mp", [](TVostrel&) {}), {"5", 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error));
  std::vector<TScenarioParameter> parameters(3);
  // Catastrophe 1 never strikes (probability 0): its multiplier changes nothing.
  const char* names[] = {"Cat1Mult", "RelFec", "Rmax"};
  for (std::size_t i = 0; i < 3; ++i)
    ASSERT_TRUE(ParseScenarioParameter(names[i], runner.Base(), parameters[i], error)) << error;
  const TSensitivityResult r = RunSensitivity(runner, parameters, 0.1, {});
  ASSERT_TRUE(r.Complete) << r.Error;
  ASSERT_EQ(r.Rows.size(), 3u);
  EXPECT_EQ(r.Rows[0].Parameter.Text(), "Rmax@all");
  EXPECT_EQ(r.Rows[1].Parameter.Text(), "RelFec@all");
  EXPECT_EQ(r.Rows[2].Parameter.Text(), "Cat1Mult@all");
  EXPECT_EQ(r.Rows[2].MinimumEffect, 0);
  EXPECT_EQ(r.Rows[2].RiskEffect, 0);
  EXPECT_GT(std::fabs(r.Rows[0].MinimumEffect), std::fabs(r.Rows[1].MinimumEffect));
  EXPECT_GT(r.Rows[0].MinimumEffect, 0) << "a higher growth rate keeps the population higher";
  // Scaling by 1 - change and 1 + change brackets the model as saved.
  EXPECT_LT(r.Rows[0].Low.ExpectedMinimum, r.Base.ExpectedMinimum);
  EXPECT_GT(r.Rows[0].High.ExpectedMinimum, r.Base.ExpectedMinimum);
}

TEST(ScenarioSensitivity, DefaultParametersAreThoseTheModelUses) {
  TVostrel model;
  ASSERT_EQ(ReadModelFile(model, ExamplePath("single_population.mp")), 0);
  EXPECT_EQ(DefaultSensitivityParameters(model),
            (std::vector<std::string>{"N0", "K", "Rmax", "RelFec", "RelSur", "RelVarFec", "RelVarSur", "KSD"}));
  Harvested(model);
  model.SetDDforAllPop(DDType::Exponential);
  EXPECT_EQ(DefaultSensitivityParameters(model),
            (std::vector<std::string>{"N0", "RelFec", "RelSur", "RelVarFec", "RelVarSur", "KSD", "Harvest"}));
}

// Grid values are FROM + i x step at the decimals of the range, the values a reader types
// (a filter for 0.3 finds the 0.3 row); listed values are taken as they are.
TEST(ScenarioSweep, GridValuesCarryNoBinaryNoiseAndListedValuesStayAsGiven) {
  TVostrel model;
  ASSERT_EQ(ReadModelFile(model, ExamplePath("single_population.mp")), 0);
  const struct {
    std::string text;
    std::vector<double> values;
  } cases[] = {
      {"RelSur=0.1:0.5:5", {0.1, 0.2, 0.3, 0.4, 0.5}},
      {"RelSur=0.7:1.3:7", {0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3}},
      {"K=0:1:4", {0.0, 0.333333333333, 0.666666666667, 1.0}},
      {"RelFec=0.05:1.05:3", {0.05, 0.55, 1.05}},
      {"K=100,300,200", {100, 300, 200}},
      {"K=0.30000000000000004", {0.30000000000000004}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TSweepAxis axis;
    std::string error;
    ASSERT_TRUE(ParseSweepAxis(c.text, model, axis, error)) << error;
    EXPECT_EQ(axis.Values(), c.values);  // exactly: the doubles of the decimal texts
    EXPECT_EQ(axis.Count, int(c.values.size()));
  }
  TSweepAxis axis;
  std::string error;
  EXPECT_FALSE(ParseSweepAxis("K=100,,300", model, axis, error));
  EXPECT_NE(error.find("NAME=V1,V2,..."), std::string::npos) << error;
}

// The table files hold each number as the shortest text that reads back as it: no tail of a
// binary fraction (0.05, not 0.050000000000000003), no digit lost (1/3 and 0.1 + 0.2 whole); a
// measure a run could not give is left empty.
TEST(StudyTable, NumbersReadBackExactlyInTheFewestDigits) {
  const double values[] = {0.05, 267.85, 1.0 / 3, 0.1 + 0.2, 1e-300, 123456789012.5, -2.5e+17, 20};
  TStudyTable table;
  table.Columns.push_back({"Value", false, {}, {}});
  for (double v : values) table.Columns[0].Numbers.push_back(v);
  table.Columns[0].Numbers.push_back(std::nan(""));
  const std::vector<std::string> lines = TableCsv(table);
  ASSERT_EQ(lines.size(), std::size(values) + 2);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const std::string& text = lines[i + 1];
    SCOPED_TRACE(text);
    std::size_t used = 0;
    EXPECT_EQ(std::stod(text, &used), values[i]);
    EXPECT_EQ(used, text.size());
    // No printf text with fewer significant digits reads back as the value.
    std::string digits;
    for (char c : text.substr(0, text.find_first_of("eE")))
      if (c >= '0' && c <= '9') digits += c;
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    char shorter[400];
    std::snprintf(shorter, sizeof shorter, "%.*g", std::max(int(digits.size()) - 1, 1), values[i]);
    if (digits.size() > 1) {
      EXPECT_NE(std::stod(shorter), values[i]) << shorter << " would do";
    }
  }
  EXPECT_EQ(lines.back(), "");
}

// The measures the model accumulates in single precision are the decimals their floats stand
// for: at most the 9 significant digits of a float, not 176.48500061035156 for 176.485f.
TEST(StudyTable, MeasuresHeldInSinglePrecisionShowTheDigitsOfAFloat) {
  TempDir dir;
  const std::string path = Variant(dir, "h.mp", [](TVostrel& m) {
    Declining(m);
    Harvested(m);
  });
  TScenarioRunner runner(path, {std::to_string(std::random_device{}() % 100000 + 1), 1});
  std::string error;
  ASSERT_TRUE(runner.Load(error)) << error;
  const std::vector<std::string> lines =
      SweepCsv(Axes(runner, {"Harvest=1:9:3"}), Sweep(runner, {"Harvest=1:9:3"}).Rows);
  ASSERT_EQ(lines.size(), 4u);
  auto fields = [](const std::string& line) {
    std::vector<std::string> f(1);
    for (char c : line) {
      if (c == ',')
        f.emplace_back();
      else
        f.back() += c;
    }
    return f;
  };
  const std::vector<std::string> head = fields(lines[0]);
  int checked = 0;
  for (const char* measure : {"Threshold", "ExpectedMinimumAbundance", "FinalAbundance", "MeanHarvest"}) {
    const std::size_t column = std::size_t(std::find(head.begin(), head.end(), measure) - head.begin());
    ASSERT_LT(column, head.size()) << measure;
    for (std::size_t r = 1; r < lines.size(); ++r) {
      const std::string text = fields(lines[r]).at(column);
      SCOPED_TRACE(std::string(measure) + " " + text);
      if (text.empty()) continue;
      ++checked;
      std::string digits;
      for (char c : text.substr(0, text.find_first_of("eE")))
        if (c >= '0' && c <= '9') digits += c;
      digits.erase(0, digits.find_first_not_of('0'));
      EXPECT_LE(digits.size(), 9u);
    }
  }
  EXPECT_GE(checked, 3 * 3);
}

}  // namespace
}  // namespace vostrel::test
