/*
 * Edits either the dispersal matrix (RMig, every cell) or the correlation matrix (Corr, one cell
 * per pair) through typed cells and a distance function. The constructor copies the function and
 * the flag telling whether the matrix came from the function, then loads the cells. SetCell checks
 * each typed value and clears that flag when a cell's text changes. AutoFill runs the model's
 * Calc_Matr on the model and then restores it, so Ok is the only step that leaves anything in the
 * model. Above the grid limit no cells exist, and Auto Fill is deferred to Ok.
 */
#include "editing/pair_matrix_edit.h"

#include <optional>
#include <utility>
#include <vector>

#include "editing/number_entry.h"
#include "model/vostrel.h"
#include "modelfile/calc_matr.h"

namespace vostrel {

namespace {

bool IsDispersal(TPairMatrixKind kind) { return kind == TPairMatrixKind::Dispersal; }

// Returns a reference into the model, so writes through it change the model's own function.
TriFunctionType& ModelFunction(TVostrel& model, TPairMatrixKind kind) {
  return IsDispersal(kind) ? model.Mig : model.Cor;
}

}  // namespace

// DependsOnTargetK is copied for both kinds but written back only for dispersal.
TPairMatrixEdit::TPairMatrixEdit(TVostrel& model, TPairMatrixKind kind)
    : DependsOnTargetK(model.DispersalDependsOnTargetPopK),
      FModel(&model),
      FKind(kind),
      FPops(model.Pops),
      FFunction(ModelFunction(model, kind)),
      FFromFunction(IsDispersal(kind) ? model.Map_Migr : model.Map_Corr) {
  LoadCells();
}

const char* TPairMatrixEdit::LargeModelText() {
  return "The matrix cannot be edited when the number of populations is very large.  Instead, use the distance "
         "function above and the AutoFill button below.  Alternatively, fill the matrix outside this dialog: the "
         "model file is a text file that holds it one line per population (see \"The model file\" in the user "
         "guide), and the program's Python module and R package set its cells (the parameters \"dispersal\" and "
         "\"correlation\").";
}

void TPairMatrixEdit::Normalize(int& row, int& col) const {
  // E.g. correlation cell (2, 5) becomes (5, 2); dispersal keeps both orders, since dispersal from
  // 2 to 5 differs from 5 to 2.
  if (!IsDispersal(FKind) && col > row) std::swap(row, col);
}

double TPairMatrixEdit::ModelCell(int row, int col) const {
  if (IsDispersal(FKind)) return FModel->RMig(std::size_t(row), std::size_t(col));
  // The correlation diagonal is always shown as 1 without reading Corr.
  if (row == col) return 1.0;
  return FModel->Corr.sym(std::size_t(row), std::size_t(col));
}

void TPairMatrixEdit::LoadCells() {
  // Above the grid limit FCells stays empty, and every later grid step is skipped by the same
  // test.
  if (!GridEditable()) return;
  FCells.Resize(FPops, FPops);
  // A correlation's cell above the diagonal is never read (Normalize): only the lower
  // triangle is written out, which halves the work on a large grid.
  for (int r = 1; r <= FPops; ++r)
    for (int c = 1; c <= (IsDispersal(FKind) ? FPops : r); ++c) {
      const double value = ModelCell(r, c);
      FCells.Load(r, c, RegionalNumberText(value), value);
    }
}

const std::string& TPairMatrixEdit::CellText(int row, int col) const {
  Normalize(row, col);
  return FCells.Text(row, col);
}

bool TPairMatrixEdit::IsInvalid(int row, int col) const {
  Normalize(row, col);
  return FCells.IsInvalid(row, col);
}

std::string TPairMatrixEdit::SetCell(int row, int col, const std::string& text) {
  // Checked before Normalize and before any store, so a diagonal cell keeps its text and value.
  if (row == col)
    return IsDispersal(FKind) ? "You cannot specify dispersal to the same population"
                              : "You cannot specify correlation with the same population";
  Normalize(row, col);
  const double min = IsDispersal(FKind) ? 0.0 : -1.0;
  std::string message;
  const std::optional<double> value = ReadRegionalNumber(text);
  // A text that is not a number is still handed to FCells.Set, together with its message, so the
  // cell shows what was typed and is marked invalid.
  if (!value)
    message = IsDispersal(FKind) ? "Enter a value between 0 and 1, inclusive" : "Enter a value between -1 and 1, inclusive";
  else if (*value < min || *value > 1.0)
    message = CellRangeMessage(min, 1.0);
  // Compared with the cell's current text, so retyping the same text keeps the matrix counted as
  // the function's.
  if (FCells.Text(row, col) != text) FFromFunction = false;
  return FCells.Set(row, col, text, message);
}

const char* TPairMatrixEdit::AutoFillQuestion() const {
  return IsDispersal(FKind)
             ? "Will now fill the dispersal matrix with values computed from interpopulation distances using the "
               "equation given by the dispersal-by-distance function. This will overwrite all values now in the "
               "matrix. Is this alright?"
             : "Will now fill the correlation matrix with values computed from interpopulation distances using the "
               "equation given by the correlation-by-distance function. This will overwrite all values now in the "
               "matrix. Is this alright?";
}

void TPairMatrixEdit::AutoFill() {
  // For a large model nothing is computed now; FFillOnOk makes Ok run Calc_Matr on the model
  // itself.
  FFromFunction = true;
  if (!GridEditable()) {
    FFillOnOk = true;
    return;
  }
  // The model's own routine computes the rates; the model is put back as it was, so that
  // Cancel still leaves it untouched.
  TVostrel& model = *FModel;
  TriFunctionType& function = ModelFunction(model, FKind);
  // Snapshot of the function, the four matrix flags and the cells, in the same row and column
  // order that the restore below walks.
  const TriFunctionType savedFunction = function;
  const bool savedFlags[4] = {model.Map_Migr, model.Mig_Filled, model.Map_Corr, model.Cor_Filled};
  std::vector<float> saved;
  for (int r = 1; r <= FPops; ++r)
    for (int c = 1; c <= (IsDispersal(FKind) ? FPops : r); ++c)
      saved.push_back(IsDispersal(FKind) ? model.RMig(std::size_t(r), std::size_t(c))
                                         : model.Corr(std::size_t(r), std::size_t(c)));
  // The dialog's function goes into the model so that Calc_Matr computes with it.
  function = FFunction.Function();
  Calc_Matr(model, IsDispersal(FKind) ? "M" : "C");
  FFunction = TDistanceFunctionEdit(function);  // with the corrections Calc_Matr made
  // Reads the freshly computed matrix into the grid before the model's own values are put back.
  LoadCells();
  // k walks the snapshot in the order it was filled, one entry per cell.
  std::size_t k = 0;
  for (int r = 1; r <= FPops; ++r)
    for (int c = 1; c <= (IsDispersal(FKind) ? FPops : r); ++c)
      if (IsDispersal(FKind)) model.RMig.Set(std::size_t(r), std::size_t(c), saved[k++]);
      else model.Corr.Set(std::size_t(r), std::size_t(c), saved[k++]);
  function = savedFunction;
  model.Map_Migr = savedFlags[0];
  model.Mig_Filled = savedFlags[1];
  model.Map_Corr = savedFlags[2];
  model.Cor_Filled = savedFlags[3];
}

std::string TPairMatrixEdit::Ok(bool& changed) {
  changed = false;
  // Invalid cells stop Ok before anything is written; `changed` stays false.
  if (GridEditable() && FCells.AnyInvalid()) return kCorrectHighlightedCells;
  TVostrel& model = *FModel;
  const bool dispersal = IsDispersal(FKind);
  TriFunctionType& function = ModelFunction(model, FKind);
  // Compared before the assignment, which happens either way.
  if (!(function == FFunction.Function())) changed = true;
  function = FFunction.Function();
  if (dispersal && model.DispersalDependsOnTargetPopK != DependsOnTargetK) {
    model.DispersalDependsOnTargetPopK = DependsOnTargetK;
    changed = true;
  }
  bool& fromFunction = dispersal ? model.Map_Migr : model.Map_Corr;
  bool& filled = dispersal ? model.Mig_Filled : model.Cor_Filled;
  // The deferred Auto Fill of a large model writes the matrix directly and always counts as a
  // change; the grid and the flags are not touched here.
  if (FFillOnOk) {
    Calc_Matr(model, dispersal ? "M" : "C");
    changed = true;
  } else if (GridEditable()) {
    for (int r = 1; r <= FPops; ++r)
      for (int c = 1; c <= (dispersal ? FPops : r - 1); ++c) {
        if (r == c) continue;
        const float value = float(FCells.Value(r, c));
        const float cell =
            dispersal ? model.RMig(std::size_t(r), std::size_t(c)) : model.Corr(std::size_t(r), std::size_t(c));
        // The typed value is converted to float first, so a double that rounds to the stored float
        // is not counted as a change.
        if (cell != value) changed = true;
        if (dispersal) model.RMig.Set(std::size_t(r), std::size_t(c), value);
        else model.Corr.Set(std::size_t(r), std::size_t(c), value);
      }
    if (fromFunction != FFromFunction) changed = true;
    fromFunction = FFromFunction;
    // The matrix counts as filled only when it is the function's; typed cells leave both flags
    // false.
    filled = FFromFunction;
  }
  if (changed) model.InputChanged = true;
  return {};
}

}  // namespace vostrel
