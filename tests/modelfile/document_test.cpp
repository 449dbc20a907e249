// Documents: the map file of the header and the chart settings of the scale file belong to
// the document they were read into; two documents never share them; the document's name.

#include "modelfile/document.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "model/vostrel.h"
#include "modelfile/header.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/modelfile_test_support.h"
#include "results/scale_file.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// An example model that holds results (of two replications, all zero), so that its chart
// settings are saved and read with it.
std::unique_ptr<TVostrel> ModelWithResults() {
  auto model = NewModel();
  TDocument document(*model);
  EXPECT_EQ(Input_Data(document, ExamplePath("single_population.mp"), false, "", false), 0);
  model->State = StateType::SimResult;
  model->InputChanged = false;
  model->Replication = 2;
  return model;
}

std::string Header(const std::string& path) { return SplitLines(ReadFileBytes(path))[0]; }

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedConfig_ = Config().Cfg;
    Config().Cfg.MapFile.clear();
  }
  void TearDown() override { Config().Cfg = savedConfig_; }

  TempDir dir_;
  Messages messages_;
  ConfigType savedConfig_;
};

TEST_F(DocumentTest, TheHeaderCarriesTheDocumentsMapFile) {
  auto model = NewModel();
  TDocument document(*model);
  EXPECT_EQ(document.MapFile(), "");
  ASSERT_EQ(Output_Data(document, dir_.file("m.mp"), TYesNoPrompt::tyNo, true), 0);
  EXPECT_EQ(Header(dir_.file("m.mp")), std::string("Rerazorulation input file (6.0) map=") + char(0xFF));
  EXPECT_EQ(document.MapFile(), "");  // written as the placeholder, not changed

  TDocument other(*model);
  other.SetMapScale(2.5f);
  ASSERT_EQ(Input_Data(other, dir_.file("m.mp"), false, "", false), 0);
  EXPECT_EQ(other.MapFile(), kNoMapFile);
  EXPECT_FLOAT_EQ(other.MapScale(), 1.0f);  // no map, no scale

  other.SetMapFile("LAND.MAP");
  ASSERT_EQ(Output_Data(other, dir_.file("m.mp"), TYesNoPrompt::tyNo, true), 0);
  EXPECT_EQ(Header(dir_.file("m.mp")), "Rerazorulation input file (6.0) map=LAND.MAP");
  document.SetMapFile("OTHER.MAP");
  document.SetMapScale(2.5f);
  ASSERT_EQ(Input_Data(document, dir_.file("m.mp"), false, "", false), 0);
  EXPECT_EQ(document.MapFile(), "LAND.MAP");
  EXPECT_FLOAT_EQ(document.MapScale(), 2.5f);

  // A header without a map keeps the document's map file and resets the scale.
  std::vector<std::string> lines = SplitLines(ReadFileBytes(dir_.file("m.mp")));
  lines[0] = "Rerazorulation input file (6.0)";
  WriteFileBytes(dir_.file("m.mp"), JoinLines(lines));
  document.SetMapFile("KEEP.MAP");
  ASSERT_EQ(Input_Data(document, dir_.file("m.mp"), false, "", false), 0);
  EXPECT_EQ(document.MapFile(), "KEEP.MAP");
  EXPECT_FLOAT_EQ(document.MapScale(), 1.0f);

  // The configuration is only where a new document starts.
  EXPECT_EQ(Config().Cfg.MapFile, "");
  Config().Cfg.MapFile = "ADDED.MAP";
  EXPECT_EQ(TDocument(*model).MapFile(), "ADDED.MAP");
}

// What a document alone saves after reading `path`: the model file and its scale file.
std::pair<std::string, std::string> SavedAlone(const std::string& path, const std::string& copy) {
  auto model = NewModel();
  TDocument document(*model);
  EXPECT_EQ(Input_Data(document, path, false, "", false), 0);
  EXPECT_EQ(Output_Data(document, copy, TYesNoPrompt::tyYes, true), 0);
  return {ReadFileBytes(copy), ReadFileBytes(ScaleFilename(copy))};
}

TEST_F(DocumentTest, TwoDocumentsSavedInTurnsKeepTheirOwnMapFilesAndChartSettings) {
  // Two files with different map files and chart settings, each with its scale file.
  auto first = ModelWithResults();
  auto second = ModelWithResults();
  {
    TDocument a(*first), b(*second);
    a.SetMapFile("ALPHA.MAP");
    a.PlotSettings()[pTraj].Title = "Alpha trajectory";
    a.PlotSettings()[pTraj].Index = 1;
    b.SetMapFile("BETA.MAP");
    b.PlotSettings()[pIntExt].AutoScale = false;
    b.PlotSettings()[pIntExt].xMaximum = 7.5;
    ASSERT_EQ(Output_Data(a, dir_.file("a.mp"), TYesNoPrompt::tyYes, true), 0);
    ASSERT_EQ(Output_Data(b, dir_.file("b.mp"), TYesNoPrompt::tyYes, true), 0);
  }
  const auto expectedA = SavedAlone(dir_.file("a.mp"), dir_.file("a-alone.mp"));
  const auto expectedB = SavedAlone(dir_.file("b.mp"), dir_.file("b-alone.mp"));
  ASSERT_NE(expectedA, expectedB);

  // Both open at once, saved in turns.
  auto modelA = NewModel(), modelB = NewModel();
  TDocument a(*modelA), b(*modelB);
  ASSERT_EQ(Input_Data(a, dir_.file("a.mp"), false, "", false), 0);
  ASSERT_EQ(Input_Data(b, dir_.file("b.mp"), false, "", false), 0);
  EXPECT_EQ(a.MapFile(), "ALPHA.MAP");
  EXPECT_EQ(b.MapFile(), "BETA.MAP");
  EXPECT_EQ(a.PlotSettings()[pTraj].Title, "Alpha trajectory");
  EXPECT_EQ(b.PlotSettings()[pTraj].Title, InitialOut()[pTraj].Title);
  EXPECT_DOUBLE_EQ(b.PlotSettings()[pIntExt].xMaximum, 7.5);
  EXPECT_DOUBLE_EQ(a.PlotSettings()[pIntExt].xMaximum, InitialOut()[pIntExt].xMaximum);
  for (const char* round : {"1", "2"}) {
    const std::string aName = dir_.file(std::string("a") + round + ".mp");
    const std::string bName = dir_.file(std::string("b") + round + ".mp");
    ASSERT_EQ(Output_Data(a, aName, TYesNoPrompt::tyYes, true), 0);
    ASSERT_EQ(Output_Data(b, bName, TYesNoPrompt::tyYes, true), 0);
    EXPECT_EQ(ReadFileBytes(aName), expectedA.first) << round;
    EXPECT_EQ(ReadFileBytes(ScaleFilename(aName)), expectedA.second) << round;
    EXPECT_EQ(ReadFileBytes(bName), expectedB.first) << round;
    EXPECT_EQ(ReadFileBytes(ScaleFilename(bName)), expectedB.second) << round;
  }
  EXPECT_TRUE(messages_.texts.empty()) << messages_.All();
}

TEST_F(DocumentTest, TheDocumentsName) {
  auto model = NewModel();
  TDocument document(*model);
  EXPECT_EQ(document.Filename(), "Untitled.mp");
  ASSERT_EQ(Input_Data(document, ExamplePath("two_sexes.mp"), false, "", false), 0);
  EXPECT_EQ(document.Filename(), ExamplePath("two_sexes.mp"));
  ASSERT_EQ(Output_Data(document, dir_.file("saved.mp"), TYesNoPrompt::tyNo, true), 0);
  EXPECT_EQ(document.Filename(), dir_.file("saved.mp"));
  // Importing a stage structure keeps the name; a failed load leaves the document untitled.
  ASSERT_EQ(Input_Data(document, ExamplePath("single_population.mp"), true, document.Filename(), false), 0);
  EXPECT_EQ(document.Filename(), dir_.file("saved.mp"));
  WriteFileBytes(dir_.file("bad.mp"), "not a model\r\n");
  EXPECT_EQ(Input_Data(document, dir_.file("bad.mp"), false, "", false), 3);
  EXPECT_EQ(document.Filename(), "Untitled.mp");
  EXPECT_EQ(Output_Data(document, "", TYesNoPrompt::tyNo, true), 1);
  EXPECT_EQ(document.Filename(), "Untitled.mp");
}

}  // namespace
}  // namespace vostrel::test
