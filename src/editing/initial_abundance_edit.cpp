/*
 * The grid is a TCellGrid loaded from StInit, with one TRowUse per population alongside it. A
 * row's use is recomputed when one of its cells is set, and every row's use is recomputed after
 * loading or Continue. A row sets its population's total when a cell value differs from StInit.
 * Auto Fill writes StInit directly and reloads the grid, so after it the rows count as untouched,
 * and FOriginal lets Cancel undo that write. Ok checks every changed row's rounded sum before it
 * writes any total, and only then writes the stage values.
 */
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

namespace {

// The largest initial abundance that model preparation accepts.
constexpr double kMaxRowSum = 2147483647.0;

}  // namespace

TInitialAbundancesEdit::TInitialAbundancesEdit(TVostrel& model)
    : FModel(&model), FPops(model.Pops), FStages(model.Stages()) {
  // This snapshot is taken before any Auto Fill; only Cancel reads it.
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
  RefreshRowUses();
}

void TInitialAbundancesEdit::RefreshRowUses() {
  FRowUses.resize(std::size_t(FPops));
  for (int p = 1; p <= FPops; ++p) FRowUses[std::size_t(p - 1)] = ComputeRowUse(p);
}

std::string TInitialAbundancesEdit::SetCell(int pop, int stage, const std::string& text) {
  // The row use is recomputed even for a refused text: that cell counts in the row sum with its
  // parsed value, or 0 when it is no number.
  std::string refusal = FCells.Set(pop, stage, text, CheckCell(text, 0.0, kMaxInitialAbundance));
  FRowUses[std::size_t(pop - 1)] = ComputeRowUse(pop);
  return refusal;
}

double TInitialAbundancesEdit::RowSum(int pop) const {
  double sum = 0.0;
  for (int s = 1; s <= FStages; ++s) sum += FCells.Value(pop, s);
  return sum;
}

bool TInitialAbundancesEdit::SetsTotal(int pop) const {
  // After Continue every row sets its total, even one whose values equal StInit.
  if (FContinued) return true;
  for (int s = 1; s <= FStages; ++s)
    if (FCells.Value(pop, s) != FModel->StInit(std::size_t(pop), std::size_t(s))) return true;
  return false;
}

std::optional<double> TInitialAbundancesEdit::TotalValue(int pop) const {
  // The row sum is rounded with halves to the even neighbour, e.g. 2.5 gives 2 and 3.5 gives 4.
  if (SetsTotal(pop)) return double(RoundHalfEven(RowSum(pop)));
  // As preparation reads it.
  const std::string& text = FModel->PopList.Item(pop).InitAbund;
  // Otherwise the population's own text is read in the internal format; no total when it is no
  // number, negative, or above kMaxRowSum.
  if (!IsInternalNumber(text)) return std::nullopt;
  const double value = InternalStrToFloatDef(text, 0.0);
  if (value < 0.0 || value > kMaxRowSum) return std::nullopt;
  return double(RoundHalfEven(value));
}

std::string TInitialAbundancesEdit::TotalText(int pop) const {
  // A set total is printed as a whole number; otherwise the stored internal text is shown with the
  // system decimal separator.
  if (SetsTotal(pop)) return std::to_string(RoundHalfEven(RowSum(pop)));
  return FloatStrToSystemDecimalSeparatorStr(FModel->PopList.Item(pop).InitAbund);
}

TInitialAbundancesEdit::TRowUse TInitialAbundancesEdit::ComputeRowUse(int pop) const {
  const std::optional<double> total = TotalValue(pop);
  if (!total) return TRowUse::NoTotal;
  const double sum = RowSum(pop);
  // For a row summing to 0 or less: a total below 1 leaves the row AsShown. Otherwise two or more
  // stages give Equal and a single stage gives Scaled.
  if (sum <= 0.0) return *total < 1.0 ? TRowUse::AsShown : FStages >= 2 ? TRowUse::Equal : TRowUse::Scaled;
  // Preparation multiplies by total / sum: a factor this close to 1 changes nothing one can see.
  return std::fabs(*total - sum) <= 1e-9 * sum ? TRowUse::AsShown : TRowUse::Scaled;
}

std::string TInitialAbundancesEdit::Note() const {
  std::string note =
      "A population's initial abundance (Populations dialog) is the sum of its stage abundances: a row changed "
      "here makes it the row's sum.";
  // Finds the first row not used as shown and counts the rest; only the first is described by
  // name.
  int first = 0, others = 0;
  for (int p = 1; p <= FPops; ++p) {
    if (RowUse(p) == TRowUse::AsShown) continue;
    if (first) ++others;
    else first = p;
  }
  if (!first) return note;
  const std::string name = FModel->PopList.Item(first).Name.str();
  const std::string sum = RegionalNumberText(RowSum(first)), total = TotalText(first);
  switch (RowUse(first)) {
    case TRowUse::Scaled:
      // A changed row is scaled only when its sum is not whole; another one keeps its total.
      note += " The stage abundances of " + name + " sum to " + sum +
              (SetsTotal(first) ? ", but an initial abundance is a whole number, " : ", not to its initial abundance ") +
              total + ": a run uses them scaled to sum to " + total + ".";
      break;
    case TRowUse::Equal:
      note += " " + name + " has no stage abundances: a run divides its initial abundance, " + total +
              ", equally among the stages.";
      break;
    default:
      // Reached for NoTotal; total is then the stored text, empty or not a number.
      note += " " + name + (Trim(total).empty() ? std::string(" has no initial abundance")
                                                : " has no valid initial abundance (\"" + total + "\")") +
              ": change its row here, or give it in the Populations dialog.";
      break;
  }
  if (others)
    note += " The rows of " + std::to_string(others) + (others == 1 ? " other population are" : " other populations are") +
            " not used as shown either.";
  return note;
}

std::string TInitialAbundancesEdit::Ok(bool& changed) {
  // After Auto Fill StInit has already changed, so changed starts true and stays so even when a
  // highlighted cell stops OK.
  changed = FAutoFilled;
  if (FCells.AnyInvalid()) return kCorrectHighlightedCells;
  TVostrel& model = *FModel;
  // The totals, from the rows as typed against the model's rows, before anything is written.
  std::vector<int> sets;
  for (int p = 1; p <= FPops; ++p) {
    if (!SetsTotal(p)) continue;
    const double sum = RowSum(p);
    if (RoundHalfEven(sum) > int64_t(kMaxRowSum))
      return "The stage abundances of " + model.PopList.Item(p).Name.str() + " sum to " + RegionalNumberText(sum) +
             ", more than the largest initial abundance a run accepts, " + RegionalNumberText(kMaxRowSum) + ".";
    sets.push_back(p);
  }
  for (int p : sets) {
    TPopulation& population = model.PopList.Items(p);
    // The total is written as a whole decimal number, so the comparison with the stored text
    // decides whether it changed.
    const std::string text = std::to_string(RoundHalfEven(RowSum(p)));
    if (population.InitAbund != text) changed = true;
    population.InitAbund = text;
  }
  // Every cell is written, including rows that keep their total.
  for (int p = 1; p <= FPops; ++p) {
    for (int s = 1; s <= FStages; ++s) {
      const double value = FCells.Value(p, s);
      double& cell = model.StInit(std::size_t(p), std::size_t(s));
      if (cell != value) changed = true;
      cell = value;
    }
  }
  if (changed) model.InputChanged = true;
  return {};
}

void TInitialAbundancesEdit::Cancel() {
  // Without Auto Fill StInit was never touched, so there is nothing to restore.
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
  // EVector runs only after preparation succeeded and left data; on failure the message has
  // already been shown.
  if (!PrepareAfterEdit(model) || model.State == StateType::NoData) return false;
  EVector(model, true, 0, model.Pops);
  model.InputChanged = true;
  FAutoFilled = true;
  // Auto-filled values replace any Continue results, so rows are again compared with StInit.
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
  // The last time step is taken as MaxDur.
  const auto last = std::size_t(model.MaxDur);
  auto value = [&](int p, int s) {
    // With one stage the population total at the last step is used in place of the final stage
    // abundance.
    return FStages == 1 ? double(model.TotTime(std::size_t(p), last)) : double(model.FinalSta(std::size_t(p), std::size_t(s)));
  };
  // The precision for the whole grid comes from the last cell alone: one decimal when it is at
  // most 10, else none.
  const int decimals = value(FPops, FStages) <= 10.0 ? 1 : 0;
  for (int p = 1; p <= FPops; ++p)
    for (int s = 1; s <= FStages; ++s)
      FCells.Set(p, s, FloatToStrFixed(value(p, s), 15, decimals, Regional().DecimalSeparator), {});
  FContinued = true;
  RefreshRowUses();
}

}  // namespace vostrel
