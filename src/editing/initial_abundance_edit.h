#pragma once
// TInitialAbundancesEdit: the logic of the initial abundances dialog, a grid of populations
// by stages over the model's StInit. Cells are typed in the regional format and checked
// when left; OK stores them. Auto Fill writes every population's stable stage distribution
// into the model at once (so Cancel restores the rows the dialog started with); Continue
// fills the grid with the final abundances of the last simulation.
//
// Model preparation scales every row to sum to its population's initial abundance (the
// Populations dialog's field, TPopulation::InitAbund). So that what is typed is what a run
// uses, OK makes the initial abundance of every population whose row changed the row's sum
// (rounded to whole individuals, as preparation counts them); the dialog shows these totals as
// they are typed, and says which rows a run will not use as shown (a sum that is not whole, an
// empty row, a population without a valid initial abundance).

#include <optional>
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

  // The sum of the row's values as they stand.
  double RowSum(int pop) const;
  // Whether OK sets the population's initial abundance to its row's sum: a value of the row
  // differs from the model's, or the grid holds the results of Continue.
  bool SetsTotal(int pop) const;
  // The population's initial abundance as it will be after OK, in the regional format: the
  // row's sum rounded to whole individuals (halves to the even neighbour) for a row OK sets,
  // else the population's own text.
  std::string TotalText(int pop) const;
  // How a run uses the row, once preparation has scaled it to the population's initial abundance.
  enum class TRowUse {
    AsShown,   // it sums to the initial abundance (or both are 0)
    Scaled,    // it is scaled to sum to the initial abundance
    Equal,     // empty: the initial abundance is divided equally among the stages
    NoTotal,   // the population's initial abundance is not a valid number: preparation refuses it
  };
  TRowUse RowUse(int pop) const { return FRowUses[std::size_t(pop - 1)]; }
  // The line under the grid: how the rows and the populations' initial abundances go together,
  // and what a run uses for the first population whose row it does not use as shown.
  std::string Note() const;

  // Writes every cell into StInit and makes the initial abundance of every population whose
  // row changed the row's sum (InputChanged when a value differs). Empty when done, else
  // "Please correct the highlighted cells." or the refusal of a sum beyond the largest initial
  // abundance, and nothing is written. `changed` tells whether the model changed.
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
  // The initial abundance a run will take for the population (whole individuals); empty when
  // its text is not a valid number.
  std::optional<double> TotalValue(int pop) const;
  TRowUse ComputeRowUse(int pop) const;
  // Recomputes RowUse of every row (after the grid was loaded or filled).
  void RefreshRowUses();

  TVostrel* FModel;  // not owned
  int FPops, FStages;
  TCellGrid FCells;
  std::vector<double> FOriginal;  // StInit rows when the dialog was shown
  std::vector<TRowUse> FRowUses;  // of rows 1..Pops at [pop - 1], kept as cells are typed
  bool FAutoFilled = false;
  bool FContinued = false;
};

}  // namespace vostrel
