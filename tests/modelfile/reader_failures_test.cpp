// What the reader does with files it cannot take whole: each failure with its message and
// result code, the warnings that do not stop a read, errors that pass to the caller, and
// files cut short anywhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "model/vostrel.h"
#include "modelfile/example_models.h"
#include "modelfile/modelfile_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

Lines ExampleLines(const std::string& name) { return SplitLines(ReadFileBytes(ExamplePath(name))); }

// Index of the first line equal to `text` (fails the test when there is none).
std::size_t IndexOf(const Lines& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) return i;
  ADD_FAILURE() << "no line " << text;
  return 0;
}

// Line `number` (1-based) replaced.
std::function<void(Lines&)> Replace(std::size_t number, std::string text) {
  return [=](Lines& lines) { lines[number - 1] = text; };
}
// The line `offset` lines after the first line equal to `anchor` replaced.
std::function<void(Lines&)> ReplaceAfter(std::string anchor, std::size_t offset, std::string text) {
  return [=](Lines& lines) { lines[IndexOf(lines, anchor) + offset] = text; };
}

struct ReadCase {
  const char* what;
  std::function<void(Lines&)> edit;
  const char* message;  // after "File not loaded: " (the start of the message)
  int code;
};

class ReaderFailures : public ::testing::Test {
 protected:
  // Reads the lines as a model file; returns the result code.
  int Read(const Lines& lines, TVostrel& model) {
    WriteFileBytes(dir_.file("model.mp"), JoinLines(lines));
    return ReadModelFile(model, dir_.file("model.mp"), true);
  }
  TempDir dir_;
};

TEST_F(ReaderFailures, EachFailureHasItsMessageAndCode) {
  const ReadCase cases[] = {
      {"sibling header", Replace(1, "QUARN/Fenlow: rerazorulation (6.0)"),
       "This model is designed for QUARN Fenlow: Dravix", 3},
      {"not a model file", Replace(1, "Population data, version 6.0"), "Not an input file", 3},
      {"version text not a number", Replace(1, "Rerazorulation input file (x.y) map="), "Not an input file", 3},
      {"version 0", Replace(1, "Rerazorulation input file (0.0) map="), "Not an input file", 3},
      {"newer version", Replace(1, "Rerazorulation input file (6.1) map="), "Cannot import from version 6.1", 3},
      {"Boolean", Replace(9, "maybe"), "Boolean error", 5},
      {"empty Boolean", Replace(9, ""), "Boolean error", 5},
      {"no stages", Replace(10, "0 FALSE"), "Invalid Number of Stages", 5},
      {"stages not a number", Replace(10, "three FALSE"), "Invalid Number of Stages", 5},
      {"too many stages", Replace(10, "9 FALSE"), "Too many Stages", 5},
      {"catastrophe extent", Replace(13, "Global"), "Invalid catastrophe extent", 5},
      {"distribution", Replace(27, "Gaussian,0"), "Invalid distribution type", 5},
      {"when below", Replace(29, "never"), "Invalid \"WhenBelow\" type", 5},
      {"within correlation", Replace(30, "4 (all correlated)"), "Invalid \"Uncorrelated parameters\" type", 5},
      {"negative female stages", Replace(39, "-2"), "Error in reading input data", 5},
      {"risk window too long", Replace(44, "1001"), "Error in reading input data", 5},
      {"population Boolean", Replace(45, "Meadow,10.000,20.000,500,LO,1.2,800,40,,,,1,0,maybe,1,1,1,,1,0,1,,0,0,1.0,1,1,"),
       "Boolean error", 5},
      {"migration title", Replace(46, "Dispersal"), "Error in migration", 5},
      {"migration entry", Replace(49, " x,"), "Error in migration", 5},
      {"correlation title", Replace(50, "Correlations"), "Error in correlation", 5},
      {"correlation entry missing", Replace(53, ""), "Error in correlation", 5},
      {"no stage matrices", Replace(54, "0 type(s) of stage matrix"), "Error reading stage matrix", 5},
      {"stage matrix count", Replace(54, "some type(s) of stage matrix"), "Error reading stage matrices", 5},
      {"negative element", Replace(59, "0.000000000 -0.450000000 1.200000000 "), "Error reading stage matrices", 5},
      {"short matrix row", Replace(60, "0.350000000 0.000000000"), "Error reading stage matrices", 5},
      {"no st.dev. matrices", Replace(62, "0 type(s) of st.dev. matrix"), "Error reading st.dev. matrix", 5},
      {"st.dev. element", Replace(65, "0.04 x 0"), "Error reading standard deviations matrix", 5},
      {"constraints title", Replace(67, "Constraints"), "Error reading constraints matrix", 5},
      {"constraints row", Replace(69, "1 1"), "Error reading constraints matrix", 5},
      {"stage dispersal", Replace(71, "1.0 one 1.0"), "Error in reading input data", 5},
      {"initial abundances", Replace(80, "250 100"), "Error in reading input data", 5},
      {"stage Boolean", Replace(83, "perhaps"), "Boolean error", 5},
      {"too many actions", Replace(96, "51 (pop mgmnt)"), "Error: too many management actions", 5},
      {"action count", Replace(96, "-1 (pop mgmnt)"), "Error reading stage data", 5},
      {"step size", Replace(99, "x"), "Error in reading input data", 5},
      {"no closing line", [](Lines& lines) { lines.pop_back(); }, "Error in reading input data", 5},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = ExampleLines("single_population.mp");
    c.edit(lines);
    Messages messages;
    auto model = NewModel();
    EXPECT_EQ(Read(lines, *model), c.code);
    ASSERT_EQ(messages.texts.size(), 1u) << messages.All();
    EXPECT_EQ(messages.texts[0].rfind(std::string("File not loaded: ") + c.message, 0), 0u) << messages.texts[0];
    EXPECT_EQ(messages.kinds[0], MessageKind::Warning);
    EXPECT_EQ(model->State, StateType::NoData);
  }
}

TEST_F(ReaderFailures, ManagementLineErrors) {
  const ReadCase cases[] = {
      {"word", ReplaceAfter("4 (pop mgmnt)", 1, "1 0   1   1   5  50   x 0 1 0 0.1000  2  2 2 0 300 0 0.0000 0 0 2 0"),
       "Error reading stage data", 5},
      {"short line", ReplaceAfter("4 (pop mgmnt)", 2, "1 1   3   3   1  10   3 1 0 20"), "Error reading stage data", 5},
      {"bad linear condition", ReplaceAfter("4 (pop mgmnt)", 4, "0 0   2   2   1  50   1 0 1 0 0.0500  1  2 4 0 0 0 x"),
       "Error reading stage data", 5},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = ExampleLines("management.mp");
    c.edit(lines);
    Messages messages;
    auto model = NewModel();
    EXPECT_EQ(Read(lines, *model), c.code);
    EXPECT_TRUE(messages.Has(std::string("File not loaded: ") + c.message)) << messages.All();
  }
}

TEST_F(ReaderFailures, TooManyPopulationsKeepsWhatWasRead) {
  CapacityLimits limits = ModelFileCapacity();
  limits.MaxPops = 3;
  auto model = NewModel(limits);
  Messages messages;
  EXPECT_EQ(Read(ExampleLines("metapopulation_dispersal.mp"), *model), 4);
  EXPECT_EQ(messages.All(), "File not loaded: Too many populations (file \"" + dir_.file("model.mp") +
                                "\", line 48): the program holds at most 3 populations\n");
  EXPECT_EQ(model->State, StateType::NoData);
  EXPECT_EQ(model->Title, "Four populations with dispersal and correlation matrices");
  EXPECT_EQ(model->PopList.Items(3).Name.str(), "South");
}

// A line the reader refuses is named by its file and number, with the cell and the reason. A
// value beyond the largest Single is refused like a word: the model could only be saved with
// "+Inf" in its place, and the saved file would not read.
TEST_F(ReaderFailures, ARefusedLineNamesItsFileLineCellAndReason) {
  struct Case {
    const char* what;
    std::function<void(Lines&)> edit;
    std::string anchor;  // the refused line is `offset` lines after the first line equal to it
    std::size_t offset;
    std::string section, why;  // "File not loaded: SECTION (file "PATH", line N): WHY"
  };
  const auto beyond = [](const std::string& text) {
    return "\"" + text + "\" is beyond the largest value the file can hold (3.4E+38)";
  };
  const std::string stages = "1 type(s) of stage matrix", deviations = "1 type(s) of st.dev. matrix";
  const Case cases[] = {
      {"dispersal beyond a Single", ReplaceAfter("Migration", 5, " 0.02000, 0.01000, 0, 1e39,"), "Migration", 5,
       "Error in migration", "the rate from population 4 to population 3: " + beyond("1e39")},
      {"dispersal beyond a double", ReplaceAfter("Migration", 3, " 0, 0.04, 1E400, 0.06,"), "Migration", 3,
       "Error in migration", "the rate from population 3 to population 1: " + beyond("1E400")},
      {"dispersal word", ReplaceAfter("Migration", 4, " 0.05000, 0, many, 0,"), "Migration", 4, "Error in migration",
       "the rate from population 3 to population 2: \"many\" is not a number"},
      {"correlation beyond a Single", ReplaceAfter("Correlation", 5, " 0.40000, -4e38, 1,"), "Correlation", 5,
       "Error in correlation", "the correlation of populations 3 and 2: " + beyond("-4e38")},
      {"stage matrix beyond a Single", ReplaceAfter(stages, 5, "0.300000000 5e38 "), stages, 5,
       "Error reading stage matrices", "row 1, column 2: " + beyond("5e38")},
      {"negative stage matrix element", ReplaceAfter(stages, 6, "0.4 -0.75 "), stages, 6,
       "Error reading stage matrices", "row 2, column 2: -0.75 is negative"},
      {"short st.dev. row", ReplaceAfter(deviations, 3, "0.05 "), deviations, 3,
       "Error reading standard deviations matrix", "row 2, column 2: a number is missing (2 are needed)"},
      {"migration title", ReplaceAfter("Migration", 0, "Dispersal"), "Dispersal", 0, "Error in migration",
       "the line \"Migration\" is expected here"},
      {"cut in the dispersal rows", [](Lines& lines) { lines.resize(IndexOf(lines, "Migration") + 4); }, "Migration",
       3, "Error in migration", "the file ends before the section does"},
      // A message of its own is followed by where the read stopped.
      {"Boolean", ReplaceAfter("500", 2, "maybe"), "500", 2, "Boolean error", ""},
      {"stage count, checked at the end of the general part", ReplaceAfter("500", 3, "none FALSE"), "500", 3,
       "Invalid Number of Stages", ""},
      {"coordinate beyond a Single",
       ReplaceAfter("Monogamous", 7, "South,4.000,-1e39,120,LO,1.1,200,,,,,1,0,TRUE,1,1,1,,1,0,1,,0,0,1.0,1,1,"),
       "Monogamous", 7, "Error in reading input data", "population 3, the Y coordinate: " + beyond("-1e39")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = ExampleLines("metapopulation_dispersal.mp");
    c.edit(lines);
    Messages messages;
    auto model = NewModel();
    EXPECT_EQ(Read(lines, *model), 5);
    const std::size_t line = IndexOf(lines, c.anchor) + c.offset + 1;
    EXPECT_EQ(messages.All(), "File not loaded: " + c.section + " (file \"" + dir_.file("model.mp") + "\", line " +
                                  std::to_string(line) + ")" + (c.why.empty() ? "" : ": " + c.why) + "\n");
    EXPECT_EQ(model->State, StateType::NoData);
  }
}

TEST_F(ReaderFailures, TooManyMatricesAreSkippedAndTheRestIsRead) {
  CapacityLimits limits = ModelFileCapacity();
  limits.MaxMats = 1;
  auto model = NewModel(limits);
  Messages messages;
  EXPECT_EQ(Read(ExampleLines("matrices_and_properties.mp"), *model), 12);
  EXPECT_TRUE(messages.Has("Too many stage matrix types"));
  EXPECT_TRUE(messages.Has("Too many standard deviation matrix types"));
  EXPECT_TRUE(messages.Has("Some populations had undefined Stage matrix types (now they have type 1)"));
  EXPECT_TRUE(messages.Has("Some populations had undefined St.dev. matrix types (now they have type 1)"));
  EXPECT_FALSE(messages.Has("File not loaded"));
  EXPECT_EQ(model->SMats, 1);
  EXPECT_EQ(model->SDMats, 1);
  EXPECT_EQ(model->Mult[1].MatName.str(), "good");
  EXPECT_EQ(model->SDMult[1].SDMName.str(), "low");
  EXPECT_EQ(model->PopList.Items(3).Matrix, 1);
  // The lines after the skipped matrices are read in their places.
  EXPECT_EQ(model->StProp[3].StName.str(), "Tree");
  EXPECT_DOUBLE_EQ(model->StProp[3].Breeding, 0.9);
  EXPECT_DOUBLE_EQ(model->ExplodeThr, 5000.5);
  // A file with surplus matrices is not prepared.
  EXPECT_EQ(model->State, StateType::NoData);

  limits.MaxMats = 2;
  auto two = NewModel(limits);
  EXPECT_EQ(Read(ExampleLines("matrices_and_properties.mp"), *two), 11);
  EXPECT_EQ(two->SDMats, 2);
}

TEST_F(ReaderFailures, WarningsDoNotStopTheRead) {
  Lines lines = ExampleLines("single_population.mp");
  lines[6] = "20000";        // replications above the capacity of 2000
  lines[7] = "5000";         // duration above the capacity of 200
  lines[14] = "sometimes";   // catastrophe spread
  lines[44] = "Meadow,10.000,20.000,500,LO,1.2,800,40,,,,1,0,TRUE,4,1,1,,1,0,3,,0,0,1.0,1,1,";
  Messages messages;
  auto model = NewModel();
  EXPECT_EQ(Read(lines, *model), 0);
  EXPECT_EQ(messages.texts, (std::vector<std::string>{
                                "Changing number of replications to 2000",
                                "Changing duration to 200",
                                "Unknown catastrophe spread type \"sometimes\".\r\n\r\nDefaulting to \"not spread\".",
                                "Some populations had undefined Stage matrix types (now they have type 1)",
                                "Some populations had undefined St.dev. matrix types (now they have type 1)",
                            }));
  EXPECT_EQ(model->MaxRep, 2000);
  EXPECT_EQ(model->MaxDur, 200);
  EXPECT_EQ(model->PopList.Items(1).Matrix, 1);
  EXPECT_EQ(model->State, StateType::InputD);
}

TEST_F(ReaderFailures, TolerantGeneralLines) {
  struct Case {
    std::size_t line;
    const char* text;
    std::function<void(const TVostrel&)> check;
  } cases[] = {
      {7, "", [](const TVostrel& m) { EXPECT_EQ(m.MaxRep, 0); }},
      {7, "-5", [](const TVostrel& m) { EXPECT_EQ(m.MaxRep, 0); }},
      {7, "12.5", [](const TVostrel& m) { EXPECT_EQ(m.MaxRep, 12); }},
      {8, "zero", [](const TVostrel& m) { EXPECT_EQ(m.MaxDur, 1); }},
      {8, "0", [](const TVostrel& m) { EXPECT_EQ(m.MaxDur, 1); }},
      {10, "3", [](const TVostrel& m) { EXPECT_EQ(m.Stages(), 3); EXPECT_FALSE(m.Override); }},
      {10, "3 yes", [](const TVostrel& m) { EXPECT_TRUE(m.Override); }},
      {13, "all populations", [](const TVostrel& m) { EXPECT_EQ(m.Cat1().CatType(), CatKind::Whole); }},
      {13, "correlated", [](const TVostrel& m) { EXPECT_EQ(m.Cat1().CatType(), CatKind::CatCorr); }},
      {13, "single", [](const TVostrel& m) { EXPECT_EQ(m.Cat1().CatType(), CatKind::CatSingle); }},
      {14, "vital rates, dispersal rates, carrying capacities, whatever",
       [](const TVostrel& m) {
         EXPECT_EQ(m.Cat1().Effect(), TCatastropheEffects({TCatastropheEffect::Vital, TCatastropheEffect::DispRates,
                                                           TCatastropheEffect::CarCap, TCatastropheEffect::Abund}));
       }},
      {15, "", [](const TVostrel& m) { EXPECT_EQ(m.Cat1().Spread(), TCatSpread::NotSpread); }},
      {15, "Spread By Vector", [](const TVostrel& m) { EXPECT_EQ(m.Cat1().Spread(), TCatSpread::SpreadByVector); }},
      {16, "n/a", [](const TVostrel& m) { EXPECT_DOUBLE_EQ(m.Cat1().InfectionPerDisp(), 0.0); }},
      {17, "0.5", [](const TVostrel& m) { EXPECT_EQ(m.Cat1().VectorProbDistFunc(), (TriFunctionType{0.5f, 0.1f, 0, 0})); }},
      {25, "true", [](const TVostrel& m) {
         EXPECT_TRUE(m.ResetVRateTrendAfterCat);
         EXPECT_EQ(m.CatastropheCorrelation(), TCatastropheCorrelation::ccZero);
       }},
      {26, "fecundities", [](const TVostrel& m) { EXPECT_EQ(m.DDacting, DDactionType::Fec); }},
      {26, "anything", [](const TVostrel& m) { EXPECT_EQ(m.DDacting, DDactionType::Both); }},
      {27, "Normal", [](const TVostrel& m) { EXPECT_EQ(m.Distrib, DistType::Normal); }},
      {27, "lognormal,pooled", [](const TVostrel& m) { EXPECT_TRUE(m.PoolVar); }},
      {28, "1.5", [](const TVostrel& m) { EXPECT_DOUBLE_EQ(m.DispCV, 1.0); }},
      {28, "-0.2", [](const TVostrel& m) { EXPECT_DOUBLE_EQ(m.DispCV, 0.0); }},
      {28, "wide", [](const TVostrel& m) { EXPECT_DOUBLE_EQ(m.DispCV, 0.0); }},
      {29, "Assume dead", [](const TVostrel& m) { EXPECT_EQ(m.WhenBelow, WhenBelowKind::Dead); }},
      {34, "EX", [](const TVostrel& m) { EXPECT_EQ(m.DDforAllPop(), DDType::Exponential); }},
      {34, "lo", [](const TVostrel& m) { EXPECT_EQ(m.DDforAllPop(), DDType::Exponential); }},
      {34, "BA", [](const TVostrel& m) { EXPECT_EQ(m.DDforAllPop(), DDType::BHAllee); }},
      {39, "two", [](const TVostrel& m) { EXPECT_EQ(m.FemaleStages, 1u); }},
      {41, "many", [](const TVostrel& m) { EXPECT_FLOAT_EQ(m.FemalesPerMale, 2.0f); }},
      {43, "?", [](const TVostrel& m) { EXPECT_DOUBLE_EQ(m.CVerror, 0.0); }},
      {44, "later", [](const TVostrel& m) { EXPECT_EQ(m.FirstTforRisk, 0); }},
      {44, "7", [](const TVostrel& m) { EXPECT_EQ(m.FirstTforRisk, 7); }},
      {56, "1.5", [](const TVostrel& m) { EXPECT_FLOAT_EQ(m.Mult[1].SurvMult, 1.0f); }},
      {57, "-3", [](const TVostrel& m) { EXPECT_FLOAT_EQ(m.Mult[1].FecMult, 0.0f); }},
      {57, "n", [](const TVostrel& m) { EXPECT_FLOAT_EQ(m.Mult[1].FecMult, 1.0f); }},
      {85, "most", [](const TVostrel& m) { EXPECT_DOUBLE_EQ(m.StProp[1].Breeding, 1.0); }},
      {97, "low", [](const TVostrel& m) { EXPECT_DOUBLE_EQ(m.ExtinctThr, 0.0); }},
      {99, "0", [](const TVostrel& m) { EXPECT_EQ(m.StepSize, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    Lines lines = ExampleLines("single_population.mp");
    lines[c.line - 1] = c.text;
    Messages messages;
    auto model = NewModel();
    EXPECT_EQ(Read(lines, *model), 0) << messages.All();
    c.check(*model);
  }
}

TEST_F(ReaderFailures, ConversionErrorsPassToTheCaller) {
  struct Case {
    std::size_t line;
    const char* text;
    const char* message;
  } cases[] = {
      {25, "Maybe,Zero", "Cannot convert \"maybe\" to Boolean"},
      {25, "False,Sometimes", "Unknown catastrophe correlation \"Sometimes\""},
      {32, "Weighted", "Can't convert \"Weighted\" to density dependence basis type"},
      {38, "Hermaphrodites", "Hermaphrodites"},
      {40, "Promiscuous", "Promiscuous"},
      {45, "Meadow,10.000,20.000,500,LO,1.2,800,40,,,,1,0,TRUE,1,1,1,,1,0,1,,2.5,0,1.0,1,1,", "'2.5' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Lines lines = ExampleLines("single_population.mp");
    lines[c.line - 1] = c.text;
    Messages messages;
    auto model = NewModel();
    try {
      Read(lines, *model);
      ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(model->State, StateType::NoData);
    EXPECT_FALSE(messages.Has("File not loaded")) << messages.All();
  }
}

TEST_F(ReaderFailures, FilesCutShortAnywhereFailWithoutCrashing) {
  for (const std::string& name : TemporalDataFiles()) fs::copy_file(ExamplePath(name), dir_.file(name));
  Messages messages;
  auto model = NewModel();
  for (const ExampleModel& example : ExampleModels()) {
    const Lines lines = ExampleLines(example.file);
    for (std::size_t keep = 0; keep < lines.size(); ++keep) {
      SCOPED_TRACE(example.file + " cut after line " + std::to_string(keep));
      Lines cut(lines.begin(), lines.begin() + std::ptrdiff_t(keep));
      int code = -1;
      EXPECT_NO_THROW(code = Read(cut, *model));
      EXPECT_NE(code, 0);
      EXPECT_EQ(model->State, StateType::NoData);
    }
  }
}

TEST_F(ReaderFailures, MissingFiles) {
  Messages messages;
  auto model = NewModel();
  model->Title = "kept";
  EXPECT_EQ(ReadModelFile(*model, "   ", true), 1);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(model->Title, "kept");  // nothing happens without a name
  EXPECT_EQ(ReadModelFile(*model, dir_.file("absent.mp"), true), 2);
  EXPECT_EQ(messages.All(), "Cannot open " + dir_.file("absent.mp") + "\n");
  EXPECT_EQ(ReadModelFile(*model, dir_.file("temp0001.mp"), true), 2);
  EXPECT_EQ(ReadModelFile(*model, dir_.path(), true), 2);
  EXPECT_EQ(messages.texts.size(), 2u);  // the scratch file fails silently
  WriteFileBytes(dir_.file("empty.mp"), "");
  EXPECT_EQ(ReadModelFile(*model, dir_.file("empty.mp"), true), 3);
  EXPECT_TRUE(messages.Has("File not loaded: Not an input file"));
}

}  // namespace
}  // namespace vostrel::test
