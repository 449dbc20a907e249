/*
 * Implements the catastrophes dialog's editing on copies of the model's data. The constructor
 * copies both catastrophes and loads their stage multipliers into cell grids. The setters check
 * the typed text and mark cells or fields invalid. Ok refuses to write while anything is marked;
 * otherwise it stores everything into the model, tracks whether anything differed, and runs
 * preparation.
 */
#include "editing/catastrophe_edit.h"

#include <optional>

#include "editing/dialog_preparation.h"
#include "editing/number_entry.h"
#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr const char* kProbabilityRange = "The catastrophe probability must be between 0 and 1, inclusive.";

// The probability is compared by its stored text, so the same value typed differently counts as a
// change.
bool SameSettings(const TCatastrophe& a, const TCatastrophe& b) {
  return a.Name() == b.Name() && a.CatType() == b.CatType() && a.Effect() == b.Effect() && a.ProbStr() == b.ProbStr() &&
         a.Spread() == b.Spread() && a.InfectionPerDisp() == b.InfectionPerDisp() &&
         a.VectorProbDistFunc() == b.VectorProbDistFunc();
}

}  // namespace

TCatastrophesEdit::TCatastrophesEdit(TVostrel& model)
    : ResetVRateTrendAfterCat(model.ResetVRateTrendAfterCat),
      FModel(&model),
      FStages(model.Stages()),
      FCats{model.Cat1(), model.Cat2()} {
  // The grids are 1-based like the model's matrices. The abundance grid is one row with a cell per
  // stage, and the vital-rate grid has a cell per matrix element. Each cell is loaded with its
  // regional text and its value.
  for (int k = 1; k <= 2; ++k) {
    FAbund[Slot(k)].Resize(1, FStages);
    FVital[Slot(k)].Resize(FStages, FStages);
    for (int c = 1; c <= FStages; ++c) {
      const double abund = model.CatEffNsts(k)(1, std::size_t(c));
      FAbund[Slot(k)].Load(1, c, RegionalNumberText(abund), abund);
      for (int r = 1; r <= FStages; ++r) {
        const double vital = model.CatEffMats(k)(std::size_t(r), std::size_t(c));
        FVital[Slot(k)].Load(r, c, RegionalNumberText(vital), vital);
      }
    }
  }
}

std::string TCatastrophesEdit::ProbabilityText(int which) const {
  return FloatStrToSystemDecimalSeparatorStr(Catastrophe(which).ProbStr());
}

std::string TCatastrophesEdit::SetProbability(int which, const std::string& typed) {
  const std::string text = Trim(typed);
  const std::optional<double> value = ReadRegionalNumber(text);
  // Text that is no number, such as a file name, is stored as typed. A number must lie in [0, 1]
  // and is stored with a period separator, so "0,25" typed with a comma separator is stored as
  // "0.25", and ProbabilityText shows it back in the regional format.
  if (value && (*value < 0.0 || *value > 1.0)) return kProbabilityRange;
  Catastrophe(which).SetProbStr(value ? FloatStrToPeriodDecimalSeperatorStr(text) : text);
  return {};
}

std::string TCatastrophesEdit::SetAbundanceCell(int which, int stage, const std::string& text) {
  return FAbund[Slot(which)].Set(1, stage, text, CheckCell(text, 0.0, kMaxCatastropheMultiplier));
}

std::string TCatastrophesEdit::SetVitalRateCell(int which, int row, int col, const std::string& text) {
  return FVital[Slot(which)].Set(row, col, text, CheckCell(text, 0.0, kMaxCatastropheMultiplier));
}

std::string TCatastrophesEdit::InfectionText(int which) const {
  return RegionalNumberText(Catastrophe(which).InfectionPerDisp());
}

std::string TCatastrophesEdit::SetInfection(int which, const std::string& text) {
  if (text == InfectionText(which)) {  // untouched: keep the value, not the shorter text
    FInfectionInvalid[Slot(which)] = false;
    return {};
  }
  const std::optional<double> value = ReadRegionalNumber(text);
  // A refused value leaves the catastrophe's value unchanged; only the flag is set, and it blocks
  // Ok.
  FInfectionInvalid[Slot(which)] = !value || *value < 0.0 || *value > 1.0;
  if (FInfectionInvalid[Slot(which)]) return "Please enter a number between 0 and 1, inclusive.";
  Catastrophe(which).SetInfectionPerDisp(*value);
  return {};
}

std::string TCatastrophesEdit::Ok(bool& changed) {
  changed = false;
  for (std::size_t k = 0; k < 2; ++k)
    if (FAbund[k].AnyInvalid() || FVital[k].AnyInvalid() || FInfectionInvalid[k])
      return "Please correct the highlighted values or click Cancel";
  TVostrel& model = *FModel;
  for (int k = 1; k <= 2; ++k) {
    TCatastrophe& target = model.Catastrophes(k);
    // This comparison must run before AssignFrom overwrites the target, or every edit would look
    // unchanged.
    if (!SameSettings(target, Catastrophe(k))) changed = true;
    target.AssignFrom(Catastrophe(k));
    // Model cells are float, so a typed value counts as a change only if it still differs after
    // narrowing to float.
    auto store = [&](float& cell, double typed) {
      const float value = float(typed);
      if (cell != value) changed = true;
      cell = value;
    };
    for (int c = 1; c <= FStages; ++c) {
      store(model.CatEffNsts(k)(1, std::size_t(c)), FAbund[Slot(k)].Value(1, c));
      for (int r = 1; r <= FStages; ++r)
        store(model.CatEffMats(k)(std::size_t(r), std::size_t(c)), FVital[Slot(k)].Value(r, c));
    }
  }
  if (model.ResetVRateTrendAfterCat != ResetVRateTrendAfterCat) changed = true;
  model.ResetVRateTrendAfterCat = ResetVRateTrendAfterCat;
  if (changed) model.InputChanged = true;
  // Preparation runs on every successful Ok, whether or not anything changed.
  PrepareAfterEdit(model);
  return {};
}

}  // namespace vostrel
