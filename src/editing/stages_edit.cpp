#include "editing/stages_edit.h"

#include "model/stage_list_edit.h"
#include "model/vostrel.h"

namespace vostrel {

TStagesEdit::TStagesEdit(const TVostrel& model) : FModel(model) {
  for (int s = 1; s <= model.Stages(); ++s) {
    TStage stage;
    stage.CopyFromStagePropType(model.StProp[std::size_t(s)]);
    stage.SetOldIndex(uint32_t(s));
    FStages.push_back(stage);
  }
}

bool TStagesEdit::CanAdd() const { return Count() < FModel.MaxStages(); }

int TStagesEdit::Add(int after) {
  TStage stage;
  stage.SetName("Stage " + std::to_string(Count() + 1));
  FStages.insert(FStages.begin() + after, stage);
  return after + 1;
}

std::string TStagesEdit::DeleteRefusal(int index) const {
  const int old = int(Stage(index).OldIndex());
  if (old == 0) return {};
  for (int a = 1; a <= FModel.PopManList.Count(); ++a) {
    const TPopMan& action = FModel.PopManList.Item(a);
    if (action.BegStage == old || action.EndStage == old)
      return "Cannot delete this stage because population management action #" + std::to_string(a) +
             " refers to it.  Please change the referring population management action before deleting.";
  }
  return {};
}

void TStagesEdit::Delete(int index) { FStages.erase(FStages.begin() + (index - 1)); }

bool TStagesEdit::MoveUp(int index) {
  if (index <= 1 || index > Count()) return false;
  std::swap(Stage(index), Stage(index - 1));
  return true;
}

bool TStagesEdit::MoveDown(int index) { return index >= 1 && MoveUp(index + 1); }

bool TStagesEdit::Apply(TVostrel& model) const { return ApplyStageList(model, FStages); }

namespace {

std::string CheckProportion(const std::string& text, const std::string& what) {
  const TTypedNumber value = ParseRegionalNumber(text);
  if (!value) return NotANumberMessage(text);
  return CheckRange(value, 0, 1, what + " must be between 0 and 1, inclusive.");
}

}  // namespace

std::string CheckStageDispersal(const std::string& text) { return CheckProportion(text, "Relative dispersal"); }
std::string CheckStageBreeding(const std::string& text) { return CheckProportion(text, "Breeding"); }
std::string CheckStageWeight(const std::string& text) {
  const TTypedNumber value = ParseRegionalNumber(text);
  if (!value) return NotANumberMessage(text);
  return CheckRange(value, 0, 1e30, "Average weight must not be negative.");
}

}  // namespace vostrel
