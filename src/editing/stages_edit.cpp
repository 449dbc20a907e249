/*
 * Implements the stages dialog. The constructor copies each model stage with its old number; an
 * added stage has old number 0, which DeleteRefusal, StageUses and ConstraintsChange read as a
 * stage holding nothing in the model. DeleteQuestion joins the uses and the constraint shift into
 * one message. Delete and the moves change only the edited list until Apply hands it to
 * ApplyStageList. The Check functions parse regional numbers and check ranges.
 */
#include "editing/stages_edit.h"

#include "model/stage_list_edit.h"
#include <iomanip>
#include <sstream>

#include "model/vostrel.h"

namespace vostrel {

TStagesEdit::TStagesEdit(const TVostrel& model) : FModel(model) {
  for (int s = 1; s <= model.Stages(); ++s) {
    TStage stage;
    // StProp is indexed from 1, like the stages.
    stage.CopyFromStagePropType(model.StProp[std::size_t(s)]);
    stage.SetOldIndex(uint32_t(s));
    FStages.push_back(stage);
  }
}

bool TStagesEdit::CanAdd() const { return Count() < FModel.MaxStages(); }

int TStagesEdit::Add(int after) {
  TStage stage;
  // The name counts the new stage in: with 3 stages it is "Stage 4" wherever it is inserted.
  stage.SetName("Stage " + std::to_string(Count() + 1));
  // `after` is both the insertion offset and the number above, so the new stage gets number after
  // + 1.
  FStages.insert(FStages.begin() + after, stage);
  return after + 1;
}

std::string TStagesEdit::DeleteRefusal(int index) const {
  const int old = int(Stage(index).OldIndex());
  // An added stage is known to no action.
  if (old == 0) return {};
  for (int a = 1; a <= FModel.PopManList.Count(); ++a) {
    const TPopMan& action = FModel.PopManList.Item(a);
    // Actions hold the model's stage numbers, so the stage's old number is compared, not its
    // position in the edited list.
    if (action.BegStage == old || action.EndStage == old)
      return "Cannot delete this stage because population management action #" + std::to_string(a) +
             " refers to it.  Please change the referring population management action before deleting.";
  }
  return {};
}

namespace {

// A stage is in use when any element of its row or its column is non-zero; the model's matrices
// are indexed from 1.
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

namespace {

// The constraints of old stage `row` in the columns of `columns` (old numbers; 0 for an added
// stage, whose constraints are 0), as "1, 0.5, 0".
std::string ConstraintRow(const TVostrel& model, int row, const std::vector<int>& columns) {
  const TCDoubleMatrix& c = model.ConstraintsMatrix;
  std::string text;
  for (int column : columns) {
    // An added stage (0) or a number outside the model's constraints matrix reads as 0.
    const bool held = row > 0 && column > 0 && row <= int(c.Rows()) && column <= int(c.Columns());
    std::ostringstream value;
    // Four significant digits, so 0.33333 shows as 0.3333.
    value << std::setprecision(4) << (held ? c.RCCells(uint32_t(row), uint32_t(column)) : 0.0);
    text += (text.empty() ? "" : ", ") + value.str();
  }
  return text;
}

}  // namespace

std::string TStagesEdit::ConstraintsChange(int index) const {
  // An added stage holds no constraints of the model: deleting it puts the others back.
  if (FModel.Override || index >= Count() || Stage(index).OldIndex() == 0) return {};
  // The stage below moves up into the deleted stage's row, and takes its own constraints along.
  std::vector<int> columns;
  for (int s = 1; s <= Count(); ++s)
    if (s != index) columns.push_back(int(Stage(s).OldIndex()));
  const std::string before = ConstraintRow(FModel, int(Stage(index).OldIndex()), columns);
  const std::string after = ConstraintRow(FModel, int(Stage(index + 1).OldIndex()), columns);
  // Equal rows read the same way after the move, so nothing is said.
  if (before == after) return {};
  return "The constraints move with their stages: row " + std::to_string(index) +
         " of the stage matrices will be stage \"" + Stage(index + 1).Name() + "\"'s, whose constraints are " + after +
         " (now " + before + "; 1 marks a survival, 0 a fecundity).  The values in that row are then read that way: "
         "a fecundity there is taken as a survival, and lowered where the survivals of its column would exceed 1.  "
         "Check the constraints (Stage Matrix, Constraints) after deleting.";
}

std::string TStagesEdit::DeleteQuestion(int index) const {
  const std::vector<std::string> uses = StageUses(index);
  const std::string constraints = ConstraintsChange(index);
  if (uses.empty() && constraints.empty()) return {};
  std::string text;
  if (!uses.empty()) {
    std::string list;
    for (const std::string& use : uses) list += "\n    " + use;
    text = "Stage \"" + Stage(index).Name() + "\" has values in:" + list +
           "\n\nDeleting the stage removes its rows and columns from these.";
  } else {
    text = "Deleting stage \"" + Stage(index).Name() + "\" removes its row and column from the constraints.";
  }
  if (!constraints.empty()) text += "\n\n" + constraints;
  // Without a constraints note the question ends the same paragraph; with one it stands apart.
  return text + (constraints.empty() ? "  Delete it?" : "\n\nDelete it?");
}

// Removes by number from 1 without checking the number or any refusal.
void TStagesEdit::Delete(int index) { FStages.erase(FStages.begin() + (index - 1)); }

bool TStagesEdit::MoveUp(int index) {
  if (index <= 1 || index > Count()) return false;
  std::swap(Stage(index), Stage(index - 1));
  return true;
}

// MoveDown(i) exchanges stage i + 1 with stage i, and is false when i is the last stage.
bool TStagesEdit::MoveDown(int index) { return index >= 1 && MoveUp(index + 1); }

bool TStagesEdit::Apply(TVostrel& model) const { return ApplyStageList(model, FStages); }

namespace {

std::string CheckProportion(const std::string& text, const std::string& what) {
  const TTypedNumber value = ParseRegionalNumber(text);
  if (!value) return NotANumberMessage(text);
  // A non-number gets NotANumberMessage; a number must lie in 0..1 inclusive.
  return CheckRange(value, 0, 1, what + " must be between 0 and 1, inclusive.");
}

}  // namespace

std::string CheckStageDispersal(const std::string& text) { return CheckProportion(text, "Relative dispersal"); }
std::string CheckStageBreeding(const std::string& text) { return CheckProportion(text, "Breeding"); }
std::string CheckStageWeight(const std::string& text) {
  const TTypedNumber value = ParseRegionalNumber(text);
  if (!value) return NotANumberMessage(text);
  // Values up to 1e30 are accepted; the message names only the lower bound.
  return CheckRange(value, 0, 1e30, "Average weight must not be negative.");
}

}  // namespace vostrel
