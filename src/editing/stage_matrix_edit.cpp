/*
 * Implements the stage-matrix dialog's edits. The matrix list comes from TMatrixListEdit over the
 * model's SMats matrices, with each population's Matrix number. The constraints copy is sized
 * Stages x Stages, so AutoFill, NeedsConstraintsQuestion and Apply can read its cells 1..Stages.
 * Apply writes the matrices, then the count, then the population matrix numbers, then the
 * constraints, and raises the change flags.
 */
#include "editing/stage_matrix_edit.h"

#include "model/default_constraints.h"
#include "scenario/scenario_parameter.h"
#include "util/strutil.h"

namespace vostrel {

TStageMatrixEdit::TStageMatrixEdit(const TVostrel& model)
    : TMatrixListEdit(model, model.SMats, [](const TPopulation& p) { return p.Matrix; }) {
  FConstraints.AssignFrom(model.ConstraintsMatrix);
  // Resizing after the copy gives the edited constraints a row and column per stage of the model.
  FConstraints.SetRCSize(uint32_t(model.Stages()), uint32_t(model.Stages()));
}

std::string TStageMatrixEdit::DeleteRefusal(int index) const {
  return TMatrixListEdit::DeleteRefusal(index, "Cannot delete last stage matrix");
}

std::string TStageMatrixEdit::AutoFillQuestion(const std::string& name, double fecundity, double survival) const {
  return "Will now set the stage matrix \"" + name + "\" to the matrix \"" + Item(1).Name() +
         "\" and then multiply the fecundities with " + StdFloatToStr(fecundity) + " and survival rates with " +
         StdFloatToStr(survival) + ".\n\nThis will overwrite all values now in the matrix. Is this alright?";
}

void TStageMatrixEdit::AutoFill(int index, double fecundity, double survival) {
  // The first matrix is taken by value, so an Auto Fill into matrix 1 itself still reads its own
  // cells.
  const TMatrix first = Item(1).Matrix();
  TMatrix& target = Item(index).Matrix();
  target.SetSize(first.Columns(), first.Rows());
  for (uint32_t row = 0; row < first.Rows(); ++row)
    for (uint32_t col = 0; col < first.Columns(); ++col) {
      // Constraints are indexed from 1 and matrix cells from 0, with the column first. With
      // constraint k = 0.25, fecundity 2 and survival 1, a cell of 4 becomes 4 * (0.75 * 2 + 0.25
      // * 1) = 7.
      const double k = FConstraints.RCCells(row + 1, col + 1);
      const double a = first.Cells(col, row);
      target.SetCells(col, row, a * ((1.0 - k) * fecundity + k * survival));
    }
}

void TStageMatrixEdit::FillDefaultConstraints() {
  const int n = FModel.Stages();
  for (int row = 1; row <= n; ++row)
    for (int col = 1; col <= n; ++col)
      FConstraints.SetRCCells(uint32_t(row), uint32_t(col), DefaultConstraint(FModel, row, col));
}

bool TStageMatrixEdit::NeedsConstraintsQuestion() const {
  // With Override or a single stage no question is asked.
  if (FModel.Override || FModel.Stages() <= 1) return false;
  double sum = 0.0;
  for (uint32_t r = 1; r <= FConstraints.Rows(); ++r)
    for (uint32_t c = 1; c <= FConstraints.Columns(); ++c) sum += FConstraints.RCCells(r, c);
  return sum == 0.0;
}

bool TStageMatrixEdit::Apply(TVostrel& model) const {
  bool changed = false;
  auto markFrom = [&](int first, int last) {
    for (int j = first; j <= last && j <= MaxStMat; ++j) model.MatrixChanged[std::size_t(j)] = true;
    model.InputChanged = true;
    changed = true;
  };
  for (int k = 1; k <= Count(); ++k) {
    // A matrix that moved marks its own position and every later one up to MaxMats, never past
    // MaxStMat.
    if (Item(k).OldIndex() != uint32_t(k)) markFrom(k, model.MaxMats());
    if (Item(k).CopyToGlobals(model, uint32_t(k))) markFrom(k, k);
  }
  if (model.SMats != Count()) {
    model.SMats = Count();
    model.InputChanged = changed = true;
  }
  FollowMatrixNumbers(model, *this, &TPopulation::Matrix);

  bool constraintsChanged = false;
  for (uint32_t r = 1; r <= FConstraints.Rows(); ++r)
    for (uint32_t c = 1; c <= FConstraints.Columns(); ++c)
      if (model.ConstraintsMatrix.RCCells(r, c) != FConstraints.RCCells(r, c)) {
        model.ConstraintsMatrix.SetRCCells(r, c, FConstraints.RCCells(r, c));
        constraintsChanged = true;
      }
  if (constraintsChanged) {
    // Changed constraints concern every matrix, so every MatrixChanged flag is set.
    model.SetAllMatrixChanged(true);
    model.InputChanged = changed = true;
  }
  return changed;
}

std::string CheckStageMatrixCell(TTypedNumber value) {
  // The rule a study and a script apply to an element too.
  const TParameterSpec& element = *FindParameterSpec("Matrix[r,c]");
  return CheckRange(value, element.Min, element.Max, "Number must be between 0 and 999999");
}

std::string CheckConstraintsCell(TTypedNumber value) {
  return CheckRange(value, 0, 1, "Number must be between 0 and 1.");
}

std::string CheckMatrixCoefficient(TTypedNumber value) {
  return CheckRange(value, 0, 999999, "This value must be between 0 and 999999");
}

}  // namespace vostrel
