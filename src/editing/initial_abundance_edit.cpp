#include "editing/initial_abundance_edit.h"

#include <cmath>
#include <optional>

#include "editing/dialog_preparation.h"
#include "editing/number_entry.h"
#include "engine/analysis/eigen_vector.h"
#include "model/vostrel.h"
#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

TInitialAbundancesEdit::TInitialAbundancesEdit(TVostrel& model)
    : FModel(&model), FPops(model.Pops), FStages(model.Stages()) {
  FOriginal.resize(std::size_t(FPops) * std::size_t(FStages));
  for (int p = 1; p <= FPops; ++p)
    for (int s = 1; s <= FStages; ++s) FOriginal[Offset(p, s)] = model.StInit(std::size_t(p), std::size_t(s));
  LoadCells();
}

void TInitialAbundancesEdit::LoadCells() {
  FCells.Resize(FPops, FStages);
  for (int p = 1; p <= FPops; ++p)
    for (int s = 1; s <= FStages; ++s)
      FCells.Load(p, s, RegionalNumberText(FModel->StInit(std::size_t(p), std::size_t(s))),
                  FModel->StInit(std::size_t(p), std::size_t(s)));
}

std::string TInitialAbundancesEdit::SetCell(int pop, int stage, const std::string& text) {
  return FCells.Set(pop, stage, text, CheckCell(text, 0.0, kMaxInitialAbundance));
}

std::string TInitialAbundancesEdit::Ok(bool& changed) {
  changed = FAutoFilled;
  if (FCells.AnyInvalid()) return kCorrectHighlightedCells;
  TVostrel& model = *FModel;
  for (int p = 1; p <= FPops; ++p) {
    double total = 0.0;
    for (int s = 1; s <= FStages; ++s) {
      const double value = FCells.Value(p, s);
      double& cell = model.StInit(std::size_t(p), std::size_t(s));
      if (cell != value) changed = true;
      cell = value;
      total += value;
    }
    if (FContinued) {
      TPopulation& population = model.PopList.Items(p);
      const std::string text = std::to_string(RoundHalfEven(total));
      if (population.InitAbund != text) changed = true;
      population.InitAbund = text;
    }
  }
  if (changed) model.InputChanged = true;
  return {};
}

void TInitialAbundancesEdit::Cancel() {
  if (!FAutoFilled) return;
  for (int p = 1; p <= FPops; ++p)
    for (int s = 1; s <= FStages; ++s) FModel->StInit(std::size_t(p), std::size_t(s)) = FOriginal[Offset(p, s)];
  FAutoFilled = false;
}

const char* TInitialAbundancesEdit::AutoFillQuestion() {
  return "Will now set the relative values of initial stage abundances to approximate stable distribution.  This "
         "will overwrite all the current values. Is this alright?";
}

bool TInitialAbundancesEdit::AutoFill() {
  TVostrel& model = *FModel;
  if (!PrepareAfterEdit(model) || model.State == StateType::NoData) return false;
  EVector(model, true, 0, model.Pops);
  model.InputChanged = true;
  FAutoFilled = true;
  FContinued = false;
  LoadCells();
  return true;
}

bool TInitialAbundancesEdit::CanContinue() const { return FModel->State == StateType::SimResult; }

const char* TInitialAbundancesEdit::ContinueQuestion() {
  return "Will now set the initial abundances to those at the end of the previous simulation.  This will overwrite "
         "the current values, and make the results unavailable.  Do you want to continue?";
}

void TInitialAbundancesEdit::ContinueFromResults() {
  const TVostrel& model = *FModel;
  const auto last = std::size_t(model.MaxDur);
  auto value = [&](int p, int s) {
    return FStages == 1 ? double(model.TotTime(std::size_t(p), last)) : double(model.FinalSta(std::size_t(p), std::size_t(s)));
  };
  const int decimals = value(FPops, FStages) <= 10.0 ? 1 : 0;
  for (int p = 1; p <= FPops; ++p)
    for (int s = 1; s <= FStages; ++s)
      FCells.Set(p, s, FloatToStrFixed(value(p, s), 15, decimals, Regional().DecimalSeparator), {});
  FContinued = true;
}

}  // namespace vostrel
