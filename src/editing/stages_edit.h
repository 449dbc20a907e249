#pragma once
// TStagesEdit: the logic of the stages dialog: the edited stage list (each stage remembering
// its number when the dialog was shown), adding below a row, deleting (refused while a
// management action refers to the stage, questioned while matrices or abundances hold values
// of it), moving, the checks of the typed properties, and
// applying the list, which renumbers all stage-indexed data.

#include <string>
#include <vector>

#include "editing/field_check.h"
#include "model/stage.h"

namespace vostrel {

class TVostrel;

class TStagesEdit {
 public:
  explicit TStagesEdit(const TVostrel& model);

  int Count() const { return int(FStages.size()); }
  // Stages numbered from 1.
  TStage& Stage(int index) { return FStages.at(std::size_t(index - 1)); }
  const TStage& Stage(int index) const { return FStages.at(std::size_t(index - 1)); }

  bool CanAdd() const;
  // Inserts a new stage below stage `after` (0: at the top); returns its number.
  int Add(int after);
  bool CanDelete() const { return Count() > 1; }
  // Empty when stage `index` may be deleted; else the refusal naming the management action.
  std::string DeleteRefusal(int index) const;
  // What of the model holds values for stage `index`, by name: the stage and standard-deviation
  // matrices with a non-zero element in its row or column, and the initial abundances; empty
  // for an added stage. Deleting the stage drops those values.
  std::vector<std::string> StageUses(int index) const;
  // How deleting stage `index` changes the constraints of its row: the stage below moves up
  // with its own constraints; empty when they are the same, for an added stage, or when the
  // constraints are ignored.
  std::string ConstraintsChange(int index) const;
  // The question before deleting a stage that StageUses names or whose row's constraints
  // change (ConstraintsChange); empty when neither.
  std::string DeleteQuestion(int index) const;
  void Delete(int index);
  // Exchanges stage `index` with the one above (below); false at the end of the list.
  bool MoveUp(int index);
  bool MoveDown(int index);

  // Writes the list into the model (see ApplyStageList); true when anything changed.
  bool Apply(TVostrel& model) const;

 private:
  const TVostrel& FModel;
  std::vector<TStage> FStages;
};

// The typed properties: empty when accepted; "\"x\" is not a valid number." for a non-number;
// "Relative dispersal must be between 0 and 1, inclusive." and "Breeding must be ...".
std::string CheckStageDispersal(const std::string& text);
std::string CheckStageBreeding(const std::string& text);
std::string CheckStageWeight(const std::string& text);

}  // namespace vostrel
