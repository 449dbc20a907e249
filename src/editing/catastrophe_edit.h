#pragma once
// TCatastrophesEdit: the logic of the catastrophes dialog and its advanced settings: copies
// of the model's two catastrophes (name, extent, probability, effects, spread with its
// infection probability and probability-distance function) and of their stage multipliers of
// abundances and vital rates, typed in the regional format. OK writes them back and runs
// model preparation; dropping the object leaves the model as it was.

#include <array>
#include <string>

#include "editing/cell_grid.h"
#include "editing/distance_function_edit.h"
#include "model/catastrophe.h"

namespace vostrel {

class TVostrel;

inline constexpr double kMaxCatastropheMultiplier = 999999.0;

class TCatastrophesEdit {
 public:
  explicit TCatastrophesEdit(TVostrel& model);

  int Stages() const { return FStages; }
  // Catastrophe 1 or 2.
  TCatastrophe& Catastrophe(int which) { return FCats.at(std::size_t(which - 1)); }
  const TCatastrophe& Catastrophe(int which) const { return FCats.at(std::size_t(which - 1)); }

  // The probability as shown (a number in the regional format or a file name).
  std::string ProbabilityText(int which) const;
  // Empty when stored, else "The catastrophe probability must be between 0 and 1, inclusive.".
  std::string SetProbability(int which, const std::string& text);

  // Stage multipliers of abundances: one row, a cell per stage.
  const std::string& AbundanceCell(int which, int stage) const { return FAbund[Slot(which)].Text(1, stage); }
  std::string SetAbundanceCell(int which, int stage, const std::string& text);
  bool AbundanceCellInvalid(int which, int stage) const { return FAbund[Slot(which)].IsInvalid(1, stage); }
  // Multipliers of vital rates: a cell per stage-matrix element.
  const std::string& VitalRateCell(int which, int row, int col) const { return FVital[Slot(which)].Text(row, col); }
  std::string SetVitalRateCell(int which, int row, int col, const std::string& text);
  bool VitalRateCellInvalid(int which, int row, int col) const { return FVital[Slot(which)].IsInvalid(row, col); }

  // Advanced settings.
  bool ResetVRateTrendAfterCat = false;
  std::string InfectionText(int which) const;
  // Empty when stored, else "Please enter a number between 0 and 1, inclusive.".
  std::string SetInfection(int which, const std::string& text);
  // The vector's probability-distance function, edited by its own dialog: the dialog works
  // on a copy from VectorFunction and stores it back with SetVectorFunction on OK.
  TDistanceFunctionEdit VectorFunction(int which) const {
    return TDistanceFunctionEdit(Catastrophe(which).VectorProbDistFunc());
  }
  void SetVectorFunction(int which, const TDistanceFunctionEdit& f) { Catastrophe(which).SetVectorProbDistFunc(f.Function()); }

  // Writes everything back and runs model preparation. Empty when done, else "Please correct
  // the highlighted values or click Cancel" and nothing is written. `changed` tells whether
  // the model changed.
  std::string Ok(bool& changed);

 private:
  static std::size_t Slot(int which) { return std::size_t(which - 1); }

  TVostrel* FModel;  // not owned
  int FStages;
  std::array<TCatastrophe, 2> FCats;
  std::array<TCellGrid, 2> FAbund, FVital;
  std::array<bool, 2> FInfectionInvalid{};
};

}  // namespace vostrel
