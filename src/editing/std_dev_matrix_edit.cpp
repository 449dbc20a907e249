/*
 * Implements the standard-deviation-matrix editor on top of the generic matrix-list editor, which
 * the constructor gives the model's matrix count and the population field that refers to these
 * matrices. Fill rebuilds one edited copy cell by cell from a chosen stage matrix's averages and
 * two coefficients of variation. Apply writes the copies back to the model, counts a reordering as
 * a change, and hands the populations' SDMatrix member to FollowMatrixNumbers.
 */
#include "editing/std_dev_matrix_edit.h"

#include <algorithm>

namespace vostrel {

TStdDevMatrixEdit::TStdDevMatrixEdit(const TVostrel& model)
    : TMatrixListEdit(model, model.SDMats, [](const TPopulation& p) { return p.SDMatrix; }) {}

std::string TStdDevMatrixEdit::DeleteRefusal(int index) const {
  return TMatrixListEdit::DeleteRefusal(index, "Cannot delete last standard deviation matrix");
}

std::string TStdDevMatrixEdit::FillTitle(int index) const {
  return "Filling standard deviations matrix \"" + Item(index).Name() + "\"";
}

std::string TStdDevMatrixEdit::FillQuestion(int index, int stageMatrix) const {
  const std::string sd = Item(index).Name();
  const std::string st = FModel.Mult[std::size_t(stageMatrix)].MatName.str();
  return "Will now fill the standard deviations matrix \"" + sd + "\" based on the average values in the stage matrix \"" +
         st + "\" and the CVs you specified.\n\nThis will overwrite all values now in the standard deviations matrix \"" +
         sd + "\".  Is this all right?";
}

void TStdDevMatrixEdit::Fill(int index, int stageMatrix, double cvFecundity, double cvSurvival) {
  // The target is resized to stages x stages before filling, so it always matches the current
  // stage count, whatever size it had before.
  const int n = FModel.Stages();
  TMatrix& target = Item(index).Matrix();
  target.SetSize(uint32_t(n), uint32_t(n));
  const MatrixX& averages = FModel.StMat[std::size_t(stageMatrix)];
  for (int row = 1; row <= n; ++row)
    for (int col = 1; col <= n; ++col) {
      const double a = averages[std::size_t(row)][std::size_t(col)];
      double sd;
      if (FModel.Override) {
        sd = cvFecundity * a;
      } else {
        const double k = FModel.ConstraintsMatrix.RCCells(uint32_t(row), uint32_t(col));
        // The average is split into a constrained part k x a and a free part (1 - k) x a. Example:
        // k = 0, a = 3, cvFecundity = 0.1 gives 0.3 + cvSurvival x min(0, 1) = 0.3; k = 1, a =
        // 0.4, cvSurvival = 0.2 gives 0 + 0.2 x min(0.4, 0.6) = 0.08.
        sd = (1.0 - k) * a * cvFecundity + cvSurvival * std::min(k * a, 1.0 - k * a);
      }
      // The averages are read 1-based by row then column, while SetCells receives zero-based
      // indices with the column first. Negative results are written as 0.
      target.SetCells(uint32_t(col - 1), uint32_t(row - 1), sd > 0.0 ? sd : 0.0);
    }
}

bool TStdDevMatrixEdit::Apply(TVostrel& model) const {
  bool changed = false;
  for (int k = 1; k <= Count(); ++k) {
    // An item whose position differs from the one it came from counts as a change even when its
    // contents are equal.
    const bool moved = Item(k).OldIndex() != uint32_t(k);
    // CopyToGlobals comes first in the expression so that it runs for every item, even after an
    // earlier item has already set changed.
    changed = Item(k).CopyToGlobals(model, uint32_t(k)) || moved || changed;
  }
  // Adding or deleting matrices changes the count even when no item reported a change.
  if (model.SDMats != Count()) {
    model.SDMats = Count();
    changed = true;
  }
  FollowMatrixNumbers(model, *this, &TPopulation::SDMatrix);
  if (changed) model.InputChanged = true;
  return changed;
}

std::string CheckCoefficientOfVariation(TTypedNumber value) {
  return CheckRange(value, 0, 99999, "This value must be between 0 and 99999");
}

std::string CheckStdDevCell(TTypedNumber value) {
  return CheckRange(value, 0, 999999, "Number must be between 0 and 999999");
}

}  // namespace vostrel
