#pragma once
// TInitialAbundancesEdit: the logic of the initial abundances dialog, a grid of populations
// by stages over the model's StInit. Cells are typed in the regional format and checked
// when left; OK stores them. Auto Fill writes every population's stable stage distribution
// into the model at once (so Cancel restores the rows the dialog started with); Continue
// fills the grid with the final abundances of the last simulation.

#include <string>
#include <vector>

#include "editing/cell_grid.h"

namespace vostrel {

class TVostrel;

inline constexpr double kMaxInitialAbundance = 2147479999.0;

class TInitialAbundancesEdit {
 public:
  explicit TInitialAbundancesEdit(TVostrel& model);

  int Pops() const { return FPops; }
  int Stages() const { return FStages; }
  // Cell (pop, stage), both from 1, as typed or shown.
  const std::string& CellText(int pop, int stage) const { return FCells.Text(pop, stage); }
  // Stores the typed text; returns the message for a refused value (the cell is then
  // highlighted) or an empty text.
  std::string SetCell(int pop, int stage, const std::string& text);
  bool IsInvalid(int pop, int stage) const { return FCells.IsInvalid(pop, stage); }

  // Writes every cell into StInit (InputChanged when a value differs; after Continue also the
  // populations' initial abundances). Empty when done, else "Please correct the highlighted
  // cells." and nothing is written. `changed` tells whether the model changed.
  std::string Ok(bool& changed);
  // Restores the stage abundances the dialog started with (Auto Fill writes them at once).
  void Cancel();

  static const char* AutoFillQuestion();
  // Prepares the model and, when it is usable, writes the stable distributions into StInit
  // and reloads the grid. False when preparation found the model unusable.
  bool AutoFill();

  bool CanContinue() const;
  static const char* ContinueQuestion();
  // The grid takes the final abundances of the last simulation.
  void ContinueFromResults();

 private:
  std::size_t Offset(int pop, int stage) const { return std::size_t(pop - 1) * std::size_t(FStages) + std::size_t(stage - 1); }
  void LoadCells();

  TVostrel* FModel;  // not owned
  int FPops, FStages;
  TCellGrid FCells;
  std::vector<double> FOriginal;  // StInit rows when the dialog was shown
  bool FAutoFilled = false;
  bool FContinued = false;
};

}  // namespace vostrel
