#pragma once
// TStageMatrixEdit: the logic of the stage-matrix dialog and of the constraints dialog it
// opens. It holds copies of the stage matrices and of the constraints matrix; Auto Fill makes
// a matrix from the first one and the two coefficients; OK asks the constraints question when
// constraints are in use and all zero; Apply writes the copies back with the change flags.

#include <string>

#include "editing/field_check.h"
#include "editing/matrix_list_edit.h"
#include "model/double_matrix.h"
#include "model/stage_matrix.h"

namespace vostrel {

class TStageMatrixEdit : public TMatrixListEdit<TStageMatrix> {
 public:
  explicit TStageMatrixEdit(const TVostrel& model);

  // A new matrix "StageMat" + count.
  int Add() { return TMatrixListEdit::Add("StageMat"); }
  std::string DeleteRefusal(int index) const;

  // Auto Fill is possible only while constraints are in use.
  bool CanAutoFill() const { return !FModel.Override; }
  // The confirmation of Auto Fill into the matrix named `name` (as typed) with the two coefficients.
  std::string AutoFillQuestion(const std::string& name, double fecundity, double survival) const;
  // Matrix `index` := the first matrix with its fecundity parts (1 - constraint) times the
  // fecundity coefficient and its survival parts (constraint) times the survival coefficient.
  void AutoFill(int index, double fecundity, double survival);

  // The constraints matrix being edited (Stages x Stages).
  TCDoubleMatrix& Constraints() { return FConstraints; }
  const TCDoubleMatrix& Constraints() const { return FConstraints; }
  void FillDefaultConstraints();
  // OK must ask the constraints question: constraints in use, several stages, all zero.
  bool NeedsConstraintsQuestion() const;

  // Writes the matrices and the constraints into the model; true when anything changed.
  // A matrix at another position than before sets InputChanged and MatrixChanged from its
  // position on; a changed matrix its own flag; changed constraints every flag.
  bool Apply(TVostrel& model) const;

 private:
  TCDoubleMatrix FConstraints{0, 0};
};

// Cells of a stage matrix: "Number must be between 0 and 999999"; of the constraints matrix:
// "Number must be between 0 and 1."; of the coefficients: "This value must be between 0 and 999999".
std::string CheckStageMatrixCell(TTypedNumber value);
std::string CheckConstraintsCell(TTypedNumber value);
std::string CheckMatrixCoefficient(TTypedNumber value);

inline constexpr const char* kFillConstraintsQuestion =
    "Will now fill with default constraints.  This will overwrite all values now in the Constraints matrix.  "
    "Is this alright?";
inline constexpr const char* kConstraintsQuestion =
    "You did not enter any constraints.  Do you want to edit the constraints \n"
    "matrix, fill it with defaults, or leave all constraints=0?";

}  // namespace vostrel
