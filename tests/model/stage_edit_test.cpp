// Editing copies of stages and matrices, renumbering of stage-indexed data and the default
// constraints.

#include <gtest/gtest.h>

#include "model/default_constraints.h"
#include "model/model_test_support.h"
#include "model/stage.h"
#include "model/stage_list_edit.h"
#include "model/stage_matrix.h"
#include "model/std_dev_matrix.h"
#include "model/vostrel.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::SmallCapacity;

TEST(TStage, CopiesAndChangeDetection) {
  TStage fresh;
  EXPECT_TRUE(fresh.IsNew());
  EXPECT_EQ(fresh.Dispersal(), 1.0);
  EXPECT_EQ(fresh.ExcludeStr(), "No");
  EXPECT_EQ(fresh.BasisForDDStr(), "Yes");

  StagePropType record;
  InitializeStagePropType(2, record);
  record.WeightStr = "abc";
  TStage stage;
  stage.CopyFromStagePropType(record);
  EXPECT_FALSE(stage.IsNew());
  EXPECT_EQ(stage.Name(), "Stage 2");
  EXPECT_EQ(stage.Weight(), 0.0);  // not a number

  stage.SetWeight(0.0);
  EXPECT_TRUE(stage.CopyToStagePropType(record));  // "abc" became "0.0"
  EXPECT_FALSE(stage.CopyToStagePropType(record));
  StagePropType same = record;
  same.StMigStr = "1.00";  // the same number written differently
  EXPECT_FALSE(stage.CopyToStagePropType(same));

  stage.SetName("Juveniles of year one");
  stage.SetDispersal(0.25);
  stage.SetExcludeStr("T");
  EXPECT_TRUE(stage.CopyToStagePropType(record));
  EXPECT_EQ(record.StName.str(), "Juveniles ");
  EXPECT_EQ(record.StMigStr.str(), "0.25");
  EXPECT_TRUE(record.Exclude);
  EXPECT_THROW(stage.SetBasisForDDStr("maybe"), EConvertError);
  EXPECT_THROW(stage.SetBreeding(1.5), EAssertionFailed);

  // Numbers too long for the record keep as many digits as fit.
  stage.SetWeight(123456789012.0);
  stage.CopyToStagePropType(record);
  EXPECT_EQ(record.WeightStr.str(), "1.2346E+11");
}

TEST(StageMatrices, CopyFromAndToTheModel) {
  TVostrel model{SmallCapacity()};
  model.SetStages(2);
  model.StMat[1](1, 2) = 1.5;
  model.StMat[1](3, 3) = 9.0;  // outside the stages
  TStageMatrix m;
  m.CopyFromGlobals(model, 1);
  EXPECT_EQ(m.Name(), "default");
  EXPECT_EQ(m.Matrix().Rows(), 2u);
  EXPECT_EQ(m.Matrix().Cells(1, 0), 1.5);
  EXPECT_FALSE(m.CopyToGlobals(model, 1));
  m.SetSurvivalCoeff(0.5f);
  EXPECT_TRUE(m.CopyToGlobals(model, 1));
  EXPECT_EQ(model.Mult[1].SurvMult, 0.5f);
  m.SetName("a very long name");
  EXPECT_TRUE(m.CopyToGlobals(model, 1));
  EXPECT_EQ(model.Mult[1].MatName.str(), "a very lon");
  m.Matrix().SetCells(0, 1, 0.3);
  EXPECT_TRUE(m.CopyToGlobals(model, 2));
  EXPECT_EQ(model.StMat[2](2, 1), 0.3);
  EXPECT_THROW(m.CopyFromGlobals(model, 4), std::exception);

  TStdDevMatrix sd;
  sd.CopyFromGlobals(model, 1);
  EXPECT_FALSE(sd.CopyToGlobals(model, 1));
  sd.Matrix().SetCells(1, 1, 0.1);
  EXPECT_TRUE(sd.CopyToGlobals(model, 1));
  EXPECT_EQ(model.SDevMat[1](2, 2), 0.1);
}

// A three-stage model whose stage-indexed values name their stages: element (i, j) holds
// 10 * i + j, initial abundance of stage j is j.
class RenumberTest : public ::testing::Test {
 protected:
  RenumberTest() {
    model.SetStages(3);
    model.Pops = 2;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        double v = 10.0 * i + j;
        model.StMat[1](i, j) = v;
        model.StMat[3](i, j) = -v;
        model.SDevMat[2](i, j) = v / 100;
        model.CatEffMat(i, j) = float(v);
        model.Cat2EffMat(i, j) = float(v);
        model.ConstraintsMatrix.SetRCCells(i, j, v);
      }
      model.StInit(1, i) = i;
      model.StInit(2, i) = 100 + i;
      model.CatEffNst(1, i) = float(i);
      model.Cat2EffNst(1, i) = float(i);
    }
    model.MatrixChanged.fill(false);
  }
  TVostrel model{SmallCapacity()};
};

TEST_F(RenumberTest, DeletingAStageMovesTheLaterOnesUp) {
  RenumberStageData(model, {1, 3});
  EXPECT_EQ(model.Stages(), 2);
  EXPECT_EQ(model.StMat[1](1, 2), 13.0);
  EXPECT_EQ(model.StMat[1](2, 2), 33.0);
  EXPECT_EQ(model.StMat[1](2, 1), 31.0);
  EXPECT_EQ(model.StMat[1](3, 3), 0.0);  // nothing of the old stage 3 stays behind
  EXPECT_EQ(model.StMat[3](2, 2), -33.0);
  EXPECT_DOUBLE_EQ(model.SDevMat[2](1, 2), 0.13);
  EXPECT_EQ(model.ConstraintsMatrix.Rows(), 2u);
  EXPECT_EQ(model.ConstraintsMatrix.RCCells(2, 2), 33.0);
  EXPECT_EQ(model.StInit(1, 2), 3.0);
  EXPECT_EQ(model.StInit(2, 2), 103.0);
  EXPECT_EQ(model.StInit(2, 3), 0.0);
  EXPECT_EQ(model.CatEffMat(2, 2), 33.0f);
  EXPECT_EQ(model.CatEffMat(3, 3), 1.0f);  // catastrophe effects default to 1
  EXPECT_EQ(model.Cat2EffNst(1, 2), 3.0f);
  EXPECT_EQ(model.Cat2EffNst(1, 3), 1.0f);
  EXPECT_TRUE(model.MatrixChanged[1]);
  EXPECT_TRUE(model.MatrixChanged[100]);
  EXPECT_TRUE(model.InputChanged);
}

TEST_F(RenumberTest, AddingAStageBelowTheFirst) {
  model.SetStages(2);
  model.ConstraintsMatrix.SetRCCells(2, 2, 22.0);
  RenumberStageData(model, {1, 0, 2});
  EXPECT_EQ(model.Stages(), 3);
  EXPECT_EQ(model.StMat[1](3, 3), 22.0);  // old stage 2 is stage 3
  EXPECT_EQ(model.StMat[1](1, 3), 12.0);
  EXPECT_EQ(model.StMat[1](2, 2), 0.0);   // the new stage
  EXPECT_EQ(model.StMat[1](2, 1), 0.0);
  EXPECT_EQ(model.ConstraintsMatrix.RCCells(3, 3), 22.0);
  EXPECT_EQ(model.ConstraintsMatrix.RCCells(2, 3), 0.0);
  EXPECT_EQ(model.CatEffMat(2, 2), 1.0f);
  EXPECT_EQ(model.CatEffNst(1, 2), 1.0f);
  EXPECT_EQ(model.CatEffNst(1, 3), 2.0f);
  EXPECT_EQ(model.StInit(2, 3), 102.0);
  EXPECT_EQ(model.StInit(2, 2), 0.0);
}

TEST_F(RenumberTest, MovingStagesAndUnchangedLists) {
  RenumberStageData(model, {1, 2, 3});
  EXPECT_FALSE(model.MatrixChanged[1]);
  EXPECT_FALSE(model.InputChanged);
  RenumberStageData(model, {3, 1, 2});
  EXPECT_EQ(model.StMat[1](1, 1), 33.0);
  EXPECT_EQ(model.StMat[1](1, 2), 31.0);
  EXPECT_EQ(model.StMat[1](2, 3), 12.0);
  EXPECT_TRUE(model.MatrixChanged[2]);
  EXPECT_THROW(RenumberStageData(model, {1, 1}), EAssertionFailed);
  EXPECT_THROW(RenumberStageData(model, {4}), EAssertionFailed);
}

TEST_F(RenumberTest, ActionStagesFollowTheirStages) {
  struct Case {
    int beg, end;
    int newBeg, newEnd;
  };
  // The model's stages 1, 2, 3, 4 become: old 4 first, old 2 removed, then old 1 and old 3.
  model.SetStages(4);
  const Case cases[] = {
      {1, 1, 2, 2},  // moved
      {1, 4, 1, 2},  // ends swapped into order
      {2, 2, 0, 0},  // its only stage removed: left for preparation to reject
      {2, 3, 3, 3},  // removed first stage gives way to the next one of the range
      {1, 2, 2, 2},  // removed last stage gives way to the previous one
      {3, 5, 3, 5},  // a number that names no stage stays
  };
  for (const Case& c : cases) {
    int a = model.PopManList.Add();
    model.PopManList.Items(a).BegStage = c.beg;
    model.PopManList.Items(a).EndStage = c.end;
  }
  RenumberStageData(model, {4, 1, 3});
  for (int a = 1; a <= model.NPopManage(); ++a) {
    const Case& c = cases[a - 1];
    EXPECT_EQ(model.PopManList.Items(a).BegStage, c.newBeg) << "action " << a;
    EXPECT_EQ(model.PopManList.Items(a).EndStage, c.newEnd) << "action " << a;
  }
}

TEST_F(RenumberTest, ApplyStageListWritesProperties) {
  std::vector<TStage> stages(3);
  for (int s = 1; s <= 3; ++s) {
    stages[std::size_t(s - 1)].CopyFromStagePropType(model.StProp[std::size_t(s)]);
    stages[std::size_t(s - 1)].SetOldIndex(uint32_t(s));
  }
  EXPECT_FALSE(ApplyStageList(model, stages));
  EXPECT_FALSE(model.InputChanged);

  stages[1].SetName("eggs");
  EXPECT_TRUE(ApplyStageList(model, stages));
  EXPECT_EQ(model.StProp[2].StName.str(), "eggs");
  EXPECT_TRUE(model.InputChanged);

  model.InputChanged = false;
  std::vector<TStage> reversed = {stages[2], stages[1], stages[0]};
  EXPECT_TRUE(ApplyStageList(model, reversed));
  EXPECT_EQ(model.StProp[1].StName.str(), "Stage 3");
  EXPECT_EQ(model.StMat[1](1, 1), 33.0);
}

TEST(DefaultConstraints, OneSex) {
  TVostrel model{SmallCapacity()};
  model.SetStages(3);
  FillDefaultConstraints(model);
  for (uint32_t r = 1; r <= 3; ++r)
    for (uint32_t c = 1; c <= 3; ++c) EXPECT_EQ(model.ConstraintsMatrix.RCCells(r, c), r == 1 ? 0.0 : 1.0);
}

TEST(DefaultConstraints, TwoSexes) {
  TVostrel model{SmallCapacity()};
  model.SetStages(4);
  model.SexStructure = SexStructureType::TwoSexes;
  model.FemaleStages = 2;  // stages 1-2 female, 3-4 male
  // Rows are "to" stages, columns "from" stages.
  const double monogamous[4][4] = {{0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
  const double polyandrous[4][4] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 1}};
  struct Case {
    MatingSystemType system;
    const double (*expected)[4];
  };
  for (const Case& c : {Case{MatingSystemType::Monogamous, monogamous}, Case{MatingSystemType::Polygynous, monogamous},
                        Case{MatingSystemType::Polyandrous, polyandrous}}) {
    model.MatingSystem = c.system;
    FillDefaultConstraints(model);
    for (uint32_t r = 1; r <= 4; ++r)
      for (uint32_t col = 1; col <= 4; ++col)
        EXPECT_EQ(model.ConstraintsMatrix.RCCells(r, col), c.expected[r - 1][col - 1])
            << int(c.system) << " row " << r << " col " << col;
  }
}

}  // namespace
}  // namespace vostrel
