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

namespace {

bool RowOrColumnUsed(const MatrixX& matrix, int stage, int stages) {
  for (int k = 1; k <= stages; ++k)
    if (matrix[std::size_t(stage)][std::size_t(k)] != 0 || matrix[std::size_t(k)][std::size_t(stage)] != 0) return true;
  return false;
}

}  // namespace

std::vector<std::string> TStagesEdit::StageUses(int index) const {
  std::vector<std::string> uses;
  const int old = int(Stage(index).OldIndex());
  if (old == 0) return uses;
  const int stages = FModel.Stages();
  for (int k = 1; k <= FModel.SMats; ++k)
    if (RowOrColumnUsed(FModel.StMat[std::size_t(k)], old, stages))
      uses.push_back("stage matrix \"" + FModel.Mult[std::size_t(k)].MatName.str() + "\"");
  for (int k = 1; k <= FModel.SDMats; ++k)
    if (RowOrColumnUsed(FModel.SDevMat[std::size_t(k)], old, stages))
      uses.push_back("standard deviation matrix \"" + FModel.SDMult[std::size_t(k)].SDMName.str() + "\"");
  int populations = 0;
  for (int p = 1; p <= FModel.Pops; ++p)
    if (FModel.StInit[std::size_t(p)][std::size_t(old)] != 0) ++populations;
  if (populations > 0)
    uses.push_back("the initial abundances of " + std::to_string(populations) +
                   (populations == 1 ? " population" : " populations"));
  return uses;
}

std::string TStagesEdit::DeleteQuestion(int index) const {
  const std::vector<std::string> uses = StageUses(index);
  if (uses.empty()) return {};
  std::string list;
  for (const std::string& use : uses) list += "\n    " + use;
  return "Stage \"" + Stage(index).Name() + "\" has values in:" + list +
         "\n\nDeleting the stage removes its rows and columns from these.  Delete it?";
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
