// The stage-matrix, constraints and standard-deviation-matrix dialogs' logic: adding and the
// refusals of deleting, Auto Fill and the st.dev. fill formulas, the constraints question, and
// what applying the copies writes into the model and which change flags it sets.
#include <gtest/gtest.h>

#include "editing/stage_matrix_edit.h"
#include "editing/std_dev_matrix_edit.h"
#include "model/model_test_support.h"
#include "model/vostrel.h"

namespace vostrel::test {
namespace {

// The fixture gives every test the same start. There are two stages and three stage and three
// standard deviation matrices, named M1 to M3 and S1 to S3. Population A uses matrix 1 and B uses
// matrix 3, so matrix 2 is the only one no population refers to.
class MatrixEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    model.SetStages(2);
    model.SMats = model.SDMats = 3;
    for (int k = 1; k <= 3; ++k) {
      model.Mult[std::size_t(k)].MatName = "M" + std::to_string(k);
      model.SDMult[std::size_t(k)].SDMName = "S" + std::to_string(k);
      // Row 2, column 1 holds 0.1, 0.2 and 0.3 in matrices 1 to 3, so after a delete the value
      // shows which matrix landed in which slot.
      model.StMat[std::size_t(k)](2, 1) = 0.1 * k;
    }
    // Only M1 gets a fecundity and a survival, because Auto Fill copies M1 and rescales exactly
    // these cells.
    model.StMat[1](1, 2) = 2.0;  // fecundity
    model.StMat[1](2, 2) = 0.8;  // survival
    // Both cells of row 2 are marked as survivals and row 1 stays 0, so (1,1) and (1,2) count as
    // fecundities in the fill tests below.
    model.ConstraintsMatrix.SetRCCells(2, 1, 1.0);
    model.ConstraintsMatrix.SetRCCells(2, 2, 1.0);
    model.Pops = 2;
    model.PopList[1].Name = "A";
    model.PopList[1].Matrix = model.PopList[1].SDMatrix = 1;
    model.PopList[2].Name = "B";
    model.PopList[2].Matrix = model.PopList[2].SDMatrix = 3;
    // The flags are cleared so that each test sees only the flags that its own Apply sets.
    model.MatrixChanged.fill(false);
    model.InputChanged = false;
  }
  TVostrel model{SmallCapacity()};
};

TEST_F(MatrixEdit, DeleteRefusals) {
  TStageMatrixEdit st(model);
  TStdDevMatrixEdit sd(model);
  // Index 0 stands for no selection in both dialogs.
  EXPECT_EQ(st.DeleteRefusal(0), "Nothing selected");
  EXPECT_EQ(sd.DeleteRefusal(0), "Nothing selected");
  EXPECT_EQ(st.DeleteRefusal(1),
            "Cannot delete this matrix because it is used by population \"A\".  You can only delete unused matrices.  "
            "Please change the referring population before deleting.");
  // Only the first 62 characters are compared, the part that names population B.
  EXPECT_EQ(sd.DeleteRefusal(3).substr(0, 62), "Cannot delete this matrix because it is used by population \"B\"");
  EXPECT_EQ(st.DeleteRefusal(2), "");
  // The capacity already holds three matrices, so Add is refused before any delete.
  EXPECT_FALSE(st.CanAdd());  // three is this capacity's maximum
  // Delete changes the copy even for matrix 3, which B uses; DeleteRefusal is only a query.
  st.Delete(3);
  st.Delete(2);
  // With one matrix left the last-matrix message comes first, although A still uses matrix 1.
  EXPECT_EQ(st.DeleteRefusal(1), "Cannot delete last stage matrix");
  // This is a fresh copy of the unchanged model, so it again holds three standard deviation
  // matrices. Deleting index 2 twice removes S2 and then S3, which has moved into slot 2.
  TStdDevMatrixEdit one(model);
  one.Delete(2);
  one.Delete(2);
  EXPECT_EQ(one.DeleteRefusal(1), "Cannot delete last standard deviation matrix");
}

TEST_F(MatrixEdit, DeletingAMatrixMovesLaterOnesAndThePopulationsFollow) {
  TStageMatrixEdit st(model);
  st.Delete(2);
  // After the delete two matrices remain, so the added one gets index 3 and as many rows as there
  // are stages.
  const int added = st.Add();
  EXPECT_EQ(added, 3);
  EXPECT_EQ(st.Item(added).Name(), "StageMat3");
  EXPECT_EQ(st.Item(added).Matrix().Rows(), 2u);
  EXPECT_TRUE(st.Apply(model));
  EXPECT_EQ(model.SMats, 3);
  EXPECT_EQ(model.Mult[2].MatName.str(), "M3");
  EXPECT_NEAR(model.StMat[2](2, 1), 0.3, 1e-12);
  // A newly added matrix starts with all cells 0.
  EXPECT_EQ(model.StMat[3](2, 1), 0.0);
  // B pointed at matrix 3; once M3 moves to slot 2, Apply renumbers B's reference to 2.
  EXPECT_EQ(model.PopList[2].Matrix, 2);  // follows its matrix
  EXPECT_EQ(model.PopList[1].Matrix, 1);
  EXPECT_TRUE(model.InputChanged);
  EXPECT_FALSE(model.MatrixChanged[1]);
  EXPECT_TRUE(model.MatrixChanged[2]);
  EXPECT_TRUE(model.MatrixChanged[3]);
}

TEST_F(MatrixEdit, ApplyingAnUneditedListChangesNothing) {
  // Copies equal to the model make Apply return false and leave InputChanged clear.
  EXPECT_FALSE(TStageMatrixEdit(model).Apply(model));
  EXPECT_FALSE(TStdDevMatrixEdit(model).Apply(model));
  EXPECT_FALSE(model.InputChanged);
  TStageMatrixEdit st(model);
  // SetCells counts from 0, so cell (0, 0) of the copy is the model's StMat[3](1, 1).
  st.Item(3).Matrix().SetCells(0, 0, 4.0);
  EXPECT_TRUE(st.Apply(model));
  EXPECT_EQ(model.StMat[3](1, 1), 4.0);
  EXPECT_TRUE(model.MatrixChanged[3]);
  EXPECT_FALSE(model.MatrixChanged[2]);
}

TEST_F(MatrixEdit, AutoFillScalesFecunditiesAndSurvivalsOfTheFirstMatrix) {
  TStageMatrixEdit st(model);
  // The survival factor 2 is written as "2.0", while 0.5 is written as it is.
  EXPECT_EQ(st.AutoFillQuestion("M2", 0.5, 2),
            "Will now set the stage matrix \"M2\" to the matrix \"M1\" and then multiply the fecundities with 0.5 and "
            "survival rates with 2.0.\n\nThis will overwrite all values now in the matrix. Is this alright?");
  st.AutoFill(2, 0.5, 2.0);
  // Cells takes column then row, counted from 0. For example, Cells(1, 0) is row 1, column 2 (M1's
  // fecundity 2.0), and Cells(0, 1) is row 2, column 1 (M1's 0.1 doubled to 0.2).
  const TMatrix& m = st.Item(2).Matrix();
  EXPECT_DOUBLE_EQ(m.Cells(1, 0), 1.0);  // fecundity 2 x 0.5
  EXPECT_DOUBLE_EQ(m.Cells(1, 1), 1.6);  // survival 0.8 x 2
  EXPECT_DOUBLE_EQ(m.Cells(0, 1), 0.2);
  // With Override set, Auto Fill is not offered at all.
  model.Override = true;
  EXPECT_FALSE(TStageMatrixEdit(model).CanAutoFill());
}

TEST_F(MatrixEdit, ConstraintsQuestionAndDefaultFill) {
  TStageMatrixEdit st(model);
  // The fixture's constraints are not all zero, so no question is needed until Fill(0.0) clears
  // them.
  EXPECT_FALSE(st.NeedsConstraintsQuestion());
  st.Constraints().Fill(0.0);
  EXPECT_TRUE(st.NeedsConstraintsQuestion());
  model.Override = true;
  EXPECT_FALSE(st.NeedsConstraintsQuestion());
  model.Override = false;
  st.FillDefaultConstraints();
  EXPECT_EQ(st.Constraints().RCCells(1, 2), 0.0);
  EXPECT_EQ(st.Constraints().RCCells(2, 1), 1.0);
  // FillDefaultConstraints writes only the copy; the model's own (1,1) has never been set.
  EXPECT_EQ(model.ConstraintsMatrix.RCCells(1, 1), 0.0);  // only the copy
  st.Constraints().SetRCCells(1, 1, 0.25);
  EXPECT_TRUE(st.Apply(model));
  EXPECT_EQ(model.ConstraintsMatrix.RCCells(1, 1), 0.25);
  // Applying a changed constraints matrix sets the flags of matrices 1 and 3, which A and B use;
  // this test checks only these two.
  EXPECT_TRUE(model.MatrixChanged[1] && model.MatrixChanged[3]);
}

TEST_F(MatrixEdit, StdDevFill) {
  model.StMat[2](1, 1) = 3.0;  // fecundity (constraint 0)
  model.StMat[2](2, 2) = 0.7;  // survival above 0.5: CV x (1 - 0.7)
  model.StMat[2](2, 1) = 0.2;  // survival below 0.5: CV x 0.2
  // Fill(1, 2, 0.1, 0.5) fills S1 from M2, with CV 0.1 for fecundities and 0.5 for survivals.
  TStdDevMatrixEdit sd(model);
  EXPECT_EQ(sd.FillTitle(1), "Filling standard deviations matrix \"S1\"");
  EXPECT_EQ(sd.FillQuestion(1, 2),
            "Will now fill the standard deviations matrix \"S1\" based on the average values in the stage matrix "
            "\"M2\" and the CVs you specified.\n\nThis will overwrite all values now in the standard deviations "
            "matrix \"S1\".  Is this all right?");
  sd.Fill(1, 2, 0.1, 0.5);
  const TMatrix& m = sd.Item(1).Matrix();
  // The fecundity cell gives 3.0 × 0.1 = 0.3. The survival 0.7 gives 0.5 × (1 − 0.7) = 0.15, the
  // survival 0.2 gives 0.5 × 0.2 = 0.1, and the empty (1,2) stays 0.
  EXPECT_NEAR(m.Cells(0, 0), 0.3, 1e-12);
  EXPECT_NEAR(m.Cells(1, 1), 0.15, 1e-12);
  EXPECT_NEAR(m.Cells(0, 1), 0.1, 1e-12);
  EXPECT_EQ(m.Cells(1, 0), 0.0);
  // A survival of 1.5 gives 0.5 × (1 − 1.5) = −0.25, and the fill stores 0 instead.
  model.StMat[2](2, 2) = 1.5;  // a survival above 1 gives a negative sum: 0
  sd.Fill(1, 2, 0.1, 0.5);
  EXPECT_EQ(sd.Item(1).Matrix().Cells(1, 1), 0.0);
  model.Override = true;  // constraints ignored: CV for a fecundity x average everywhere
  sd.Fill(1, 2, 0.1, 0.5);
  // With Override set, the same cell gives 0.1 × 1.5 = 0.15.
  EXPECT_NEAR(sd.Item(1).Matrix().Cells(1, 1), 0.15, 1e-12);
  EXPECT_TRUE(sd.Apply(model));
  // Apply copies Cells(1, 1) of the copy into the model's row 2, column 2.
  EXPECT_NEAR(model.SDevMat[1](2, 2), 0.15, 1e-12);
  EXPECT_TRUE(model.InputChanged);
}

// Each check receives a typed number. It accepts 0 and its limit, and refuses anything just beyond
// the limit, a negative number and std::nullopt, always with the same message.
TEST(MatrixCellChecks, LimitsAndMessages) {
  struct Case {
    std::string (*check)(TTypedNumber);
    double atLimit, beyond;
    const char* message;
  };
  // The coefficient of variation is capped at 99999 and is already refused at 99999.5.
  const Case cases[] = {
      {CheckConstraintsCell, 1.0, 1.0001, "Number must be between 0 and 1."},
      {CheckStageMatrixCell, 999999, 1000000, "Number must be between 0 and 999999"},
      {CheckStdDevCell, 999999, 1000000, "Number must be between 0 and 999999"},
      {CheckMatrixCoefficient, 999999, 1000000, "This value must be between 0 and 999999"},
      {CheckCoefficientOfVariation, 99999, 99999.5, "This value must be between 0 and 99999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(c.check(0.0), "");
    EXPECT_EQ(c.check(c.atLimit), "");
    EXPECT_EQ(c.check(c.beyond), c.message);
    EXPECT_EQ(c.check(-0.001), c.message);
    EXPECT_EQ(c.check(std::nullopt), c.message);
  }
}

}  // namespace
}  // namespace vostrel::test
