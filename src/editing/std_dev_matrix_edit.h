#pragma once
// TStdDevMatrixEdit: the logic of the standard-deviation-matrix dialog and of its fill
// dialog: copies of the st.dev. matrices, the add and delete rules, the fill of a matrix from
// a stage matrix's averages and two coefficients of variation, and writing the copies back.

#include <string>

#include "editing/field_check.h"
#include "editing/matrix_list_edit.h"
#include "model/std_dev_matrix.h"

namespace vostrel {

class TStdDevMatrixEdit : public TMatrixListEdit<TStdDevMatrix> {
 public:
  explicit TStdDevMatrixEdit(const TVostrel& model);

  // A new matrix "StDevMat" + count.
  int Add() { return TMatrixListEdit::Add("StDevMat"); }
  std::string DeleteRefusal(int index) const;

  // The fill dialog's title and confirmation for matrix `index` and the model's stage matrix
  // `stageMatrix`.
  std::string FillTitle(int index) const;
  std::string FillQuestion(int index, int stageMatrix) const;
  // Matrix `index` from the averages of the model's stage matrix `stageMatrix`: with
  // constraints ignored cvFecundity x average; otherwise the fecundity part
  // (1 - k) x a x cvFecundity plus cvSurvival x min(k x a, 1 - k x a); a sum not above 0 gives 0.
  void Fill(int index, int stageMatrix, double cvFecundity, double cvSurvival);

  // Writes the matrices back; true (and InputChanged) when anything changed.
  bool Apply(TVostrel& model) const;
};

// The two coefficients of variation: "This value must be between 0 and 99999".
std::string CheckCoefficientOfVariation(TTypedNumber value);
// Cells of a st.dev. matrix: "Number must be between 0 and 999999".
std::string CheckStdDevCell(TTypedNumber value);

}  // namespace vostrel
