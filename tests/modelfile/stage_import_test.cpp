// Importing only the stage structure of another model file into the current model.

#include <gtest/gtest.h>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/modelfile_test_support.h"
#include "modelfile/preparation_seam.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// A two-stage model with five populations, its own settings and one management action.
std::unique_ptr<TVostrel> CurrentModel() {
  auto m = NewModel();
  m->Title = "Mine";
  m->MaxDur = 30;
  m->SetStages(2);
  m->Pops = 5;
  for (int p = 1; p <= 5; ++p) {
    m->PopList.Items(p).Name = "P" + std::to_string(p);
    m->StInit(std::size_t(p), 1) = 10.0 * p;
    m->StInit(std::size_t(p), 2) = 5.0 * p;
  }
  m->Cat1().SetName("Mine too");
  m->SMats = 2;
  m->Mult[2] = MultMatType{"second", 0.5f, 0.5f};
  m->SetNPopManage(1);
  m->State = StateType::SimResult;
  return m;
}

TEST(StageImport, TakesTheStageStructureAndKeepsEverythingElse) {
  auto m = CurrentModel();
  TDocument document(*m);
  std::vector<std::string> prepared;
  SetModelPreparation([&](TVostrel&, const std::string& filename) { prepared.push_back(filename); });
  Messages messages;
  EXPECT_EQ(Input_Data(document, ExamplePath("two_sexes.mp"), true, "/work/current.mp", true), 0);
  SetModelPreparation(nullptr);
  EXPECT_EQ(prepared, std::vector<std::string>{"/work/current.mp"});
  EXPECT_EQ(messages.All(), "Warning: \"stages\" in Population Management may need to be modified\n");
  // From the file.
  EXPECT_EQ(m->Stages(), 4);
  EXPECT_EQ(m->SexStructure, SexStructureType::TwoSexes);
  EXPECT_EQ(m->FemaleStages, 2u);
  EXPECT_EQ(m->MatingSystem, MatingSystemType::Polygynous);
  EXPECT_FLOAT_EQ(m->FemalesPerMale, 4.0f);
  EXPECT_EQ(m->SMats, 1);
  EXPECT_EQ(m->Mult[1].MatName.str(), "default");
  EXPECT_EQ(m->Mult[2].MatName.str(), "");
  EXPECT_DOUBLE_EQ(m->StMat[1](2, 2), 0.85);
  EXPECT_DOUBLE_EQ(m->ConstraintsMatrix.RCCells(3, 2), 0.0);
  EXPECT_EQ(m->StProp[4].StName.str(), "M adult");
  EXPECT_DOUBLE_EQ(m->StProp[4].Breeding, 0.8);
  // Kept from the current model.
  EXPECT_EQ(m->Title, "Mine");
  EXPECT_EQ(m->MaxDur, 30);
  EXPECT_EQ(m->Cat1().Name(), "Mine too");
  EXPECT_EQ(m->Pops, 5);
  EXPECT_EQ(m->PopList.Items(5).Name.str(), "P5");
  EXPECT_DOUBLE_EQ(m->StInit(5, 1), 50.0);
  EXPECT_DOUBLE_EQ(m->StInit(5, 2), 25.0);
  EXPECT_EQ(m->NPopManage(), 1);
  EXPECT_TRUE(m->InputChanged);  // the results no longer match
  EXPECT_EQ(m->SMI, 1);
}

TEST(StageImport, FromAFileWithMorePopulationsThanTheModel) {
  auto m = CurrentModel();
  TDocument document(*m);
  m->SetNPopManage(0);
  Messages messages;
  WithoutPreparation layoutOnly;  // the current model's populations are not complete
  EXPECT_EQ(Input_Data(document, ExamplePath("distance_functions.mp"), true, "", true), 0);
  EXPECT_TRUE(messages.texts.empty()) << messages.All();
  EXPECT_EQ(m->Pops, 5);
  EXPECT_FALSE(m->Map_Migr);
  EXPECT_DOUBLE_EQ(m->StMat[1](1, 2), 1.6);
}

TEST(StageImport, MalformedSectionsFail) {
  TempDir dir;
  std::vector<std::string> lines = SplitLines(ReadFileBytes(ExamplePath("metapopulation_dispersal.mp")));
  ASSERT_EQ(lines[55], "Correlation");
  lines.erase(lines.begin() + 55);
  WriteFileBytes(dir.file("bad.mp"), JoinLines(lines));
  auto m = CurrentModel();
  TDocument document(*m);
  Messages messages;
  EXPECT_EQ(Input_Data(document, dir.file("bad.mp"), true, "", true), 5);
  EXPECT_EQ(messages.All(), "File not loaded: Error in correlation (file \"" + dir.file("bad.mp") +
                                "\", line 56): the line \"Correlation\" is expected here\n");
  EXPECT_EQ(m->State, StateType::NoData);
  EXPECT_EQ(m->Title, "Mine");
}

}  // namespace
}  // namespace vostrel::test
