// The dispersal and correlation dialogs' logic: cells, the distance function, Auto Fill and
// the model too large for a grid.

#include "editing/pair_matrix_edit.h"

#include <cmath>

#include <gtest/gtest.h>

#include "editing/editing_test_support.h"
#include "util/strutil.h"

namespace vostrel {
namespace {

// Every test starts from the three populations that MakeThreePopulations sets up, within the
// editing capacity.
class PairMatrixEditTest : public ::testing::Test {
 protected:
  PairMatrixEditTest() { test::MakeThreePopulations(model); }
  TVostrel model{test::EditingCapacity()};
};

// The message is empty when the typed text is accepted.
struct CellCase {
  TPairMatrixKind kind;
  int row, col;
  const char* typed;
  const char* message;
};

TEST_F(PairMatrixEditTest, CellsAcceptTheirLimitsAndRefuseJustBeyond) {
  using K = TPairMatrixKind;
  // Dispersal cells accept 0 to 1 and correlation cells accept −1 to 1. Text that is not a number
  // gets the "Enter a value" message instead of the range message, and a diagonal cell is refused
  // in either kind.
  const CellCase cases[] = {
      {K::Dispersal, 1, 2, "1", ""},
      {K::Dispersal, 1, 2, "0", ""},
      {K::Dispersal, 1, 2, "1.01", "Number must be between 0 and 1"},
      {K::Dispersal, 2, 1, "-0.01", "Number must be between 0 and 1"},
      {K::Dispersal, 2, 1, "x", "Enter a value between 0 and 1, inclusive"},
      {K::Dispersal, 2, 2, "0.1", "You cannot specify dispersal to the same population"},
      {K::Correlation, 3, 1, "-1", ""},
      {K::Correlation, 1, 3, "-1.01", "Number must be between -1 and 1"},
      {K::Correlation, 3, 2, "", "Enter a value between -1 and 1, inclusive"},
      {K::Correlation, 1, 1, "1", "You cannot specify correlation with the same population"},
  };
  for (const CellCase& c : cases) {
    TPairMatrixEdit edit(model, c.kind);
    EXPECT_EQ(edit.SetCell(c.row, c.col, c.typed), c.message) << c.typed;
    bool changed = false;
    // A diagonal refusal leaves no invalid cell behind. For example, the case (2, 2, "0.1")
    // returns a message from SetCell, yet Ok returns "".
    const bool invalid = *c.message && c.row != c.col;
    EXPECT_EQ(edit.Ok(changed), invalid ? "Please correct the highlighted cells." : "") << c.typed;
  }
}

TEST_F(PairMatrixEditTest, OkWithoutEditsKeepsValuesShownShorterThanTheyAre) {
  // These values have more digits than a cell shows. Ok must keep them as they are instead of
  // reading back the shorter shown text.
  model.RMig.Set(1, 2, 0.123456789f);
  model.Mig = TriFunctionType{0.123456789f, 1.0f / 3.0f, 0, 0};
  for (TPairMatrixKind kind : {TPairMatrixKind::Dispersal, TPairMatrixKind::Correlation}) {
    TPairMatrixEdit edit(model, kind);
    // The flag starts as true so the test can see Ok clear it.
    bool changed = true;
    ASSERT_EQ(edit.Ok(changed), "");
    EXPECT_FALSE(changed);
  }
  EXPECT_EQ(model.RMig(1, 2), 0.123456789f);
  EXPECT_EQ(model.Mig.b, 1.0f / 3.0f);
  EXPECT_FALSE(model.InputChanged);
}

TEST_F(PairMatrixEditTest, CorrelationCellsAreOnePerPairAndOkWritesTheLowerTriangle) {
  TPairMatrixEdit edit(model, TPairMatrixKind::Correlation);
  // A correlation pair has one cell, so (1,3) and (3,1) show the same text.
  EXPECT_EQ(edit.CellText(1, 3), edit.CellText(3, 1));
  ASSERT_EQ(edit.SetCell(1, 3, "-0.5"), "");
  EXPECT_EQ(edit.CellText(3, 1), "-0.5");
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  EXPECT_TRUE(changed);
  // Ok stores the pair in the lower triangle, as Corr(3, 1). Corr(3, 2) keeps the 0.5 it got from
  // the fixture.
  EXPECT_FLOAT_EQ(model.Corr(3, 1), -0.5f);
  EXPECT_FLOAT_EQ(model.Corr(3, 2), 0.5f);
  EXPECT_TRUE(model.InputChanged);
}

TEST_F(PairMatrixEditTest, FunctionParametersAcceptTheirLimitsAndRefuseJustBeyond) {
  using P = TDistanceParameter;
  // A and C accept 0 to 10 and B accepts 0 to 99999998. A text that is not a number is quoted in
  // its message.
  const struct {
    P parameter;
    const char* typed;
    const char* message;
  } cases[] = {
      {P::A, "10", ""},
      {P::A, "10.01", "This value must be between 0 and 10, inclusive."},
      {P::B, "99999998", ""},
      {P::B, "99999999", "This value must be between 0 and 99999998, inclusive."},
      {P::C, "-0.1", "This value must be between 0 and 10, inclusive."},
      {P::Dmax, "far", "\"far\" is not a valid number."},
  };
  for (const auto& c : cases) {
    TDistanceFunctionEdit f(TriFunctionType{1, 2, 3, 4});
    EXPECT_EQ(f.Set(c.parameter, c.typed), c.message) << c.typed;
  }
}

TEST_F(PairMatrixEditTest, AutoFillComputesFromTheFunctionAndOkMakesTheFunctionTheSource) {
  TPairMatrixEdit edit(model, TPairMatrixKind::Dispersal);
  edit.Function().Set(TDistanceParameter::A, "0.5");
  edit.Function().Set(TDistanceParameter::B, "10");
  edit.Function().Set(TDistanceParameter::C, "1");
  edit.Function().Set(TDistanceParameter::Dmax, "15");
  // With a = 0.5, b = 10 and c = 1, the cell for populations 1 and 2 is expected to be 0.5·e⁻¹.
  edit.AutoFill();
  EXPECT_NEAR(StrToFloatDef(edit.CellText(1, 2), -1), 0.5 * std::exp(-1.0), 1e-6);
  EXPECT_EQ(StrToFloatDef(edit.CellText(1, 3), -1), 0.0);  // 20 apart, beyond Dmax
  // AutoFill fills only the edit's cells; the model keeps 0.12 and Map_Migr stays false until Ok.
  EXPECT_FLOAT_EQ(model.RMig(1, 2), 0.12f) << "the model waits for OK";
  EXPECT_FALSE(model.Map_Migr);
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  // After Ok the filled rate is found at RMig(2, 1) as well.
  EXPECT_NEAR(model.RMig(2, 1), 0.5 * std::exp(-1.0), 1e-6);
  EXPECT_EQ(model.Mig.Dmax, 15.0f);
  EXPECT_TRUE(model.Map_Migr);

  TPairMatrixEdit typed(model, TPairMatrixKind::Dispersal);
  // Typing a single cell in a new edit is enough to turn Map_Migr off again on Ok.
  typed.SetCell(3, 1, "0.2");
  ASSERT_EQ(typed.Ok(changed), "");
  EXPECT_FALSE(model.Map_Migr) << "a typed rate makes the matrix the source";
  EXPECT_FLOAT_EQ(model.RMig(3, 1), 0.2f);
}

TEST(PairMatrixEditLargeModel, NoGridBeyond500PopulationsAndAutoFillFillsOnOk) {
  TVostrel model(test::TestCapacity(501, 2, 2, 10, 10));
  model.Pops = 501;
  for (int i = 1; i <= 501; ++i) model.PopList.Items(i).X_coord = float(i);
  TPairMatrixEdit edit(model, TPairMatrixKind::Correlation);
  // Above 500 populations the grid cannot be edited, but AutoFill still takes effect on Ok.
  EXPECT_FALSE(edit.GridEditable());
  edit.Function().Set(TDistanceParameter::A, "1");
  edit.Function().Set(TDistanceParameter::B, "1");
  edit.AutoFill();
  bool changed = false;
  ASSERT_EQ(edit.Ok(changed), "");
  EXPECT_NEAR(model.Corr(501, 500), std::exp(-1.0), 1e-6);
  EXPECT_TRUE(model.Map_Corr);

  // At exactly 500 populations the grid is editable again.
  model.Pops = 500;
  EXPECT_TRUE(TPairMatrixEdit(model, TPairMatrixKind::Dispersal).GridEditable());
}

// The note of a matrix too large to edit points to the program's own ways of filling it, each
// of which the user guide introduces.
TEST_F(PairMatrixEditTest, TheLargeMatrixNoteNamesTheProgramsOwnWays) {
  const std::string note = TPairMatrixEdit::LargeModelText();
  for (const char* way : {"distance function", "AutoFill", "model file", "Python module", "R package",
                          "\"dispersal\"", "\"correlation\""})
    EXPECT_NE(note.find(way), std::string::npos) << way << " in: " << note;
  // The note must not speak of outside programs to fill the matrix.
  EXPECT_EQ(note.find("programs to fill"), std::string::npos) << "no programs the guide never introduces: " << note;
}

}  // namespace
}  // namespace vostrel
