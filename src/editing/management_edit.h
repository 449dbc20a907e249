#pragma once
// TManagementEdit: the logic of the population management dialog: copies of the model's
// management actions, added, deleted, moved and duplicated in a list, the quantity fields
// typed in the regional format, and the checks the dialog makes itself (a proportion between
// 0 and 1, no "to" below its "from"); model preparation checks the rest before a run. OK
// writes the list back; dropping the object leaves the model as it was.

#include <string>
#include <vector>

#include "model/pop_man.h"

namespace vostrel {

class TVostrel;

enum class TManagementRange { Populations, Stages, TimeSteps };

class TManagementEdit {
 public:
  explicit TManagementEdit(TVostrel& model);

  int Count() const { return int(FList.size()); }
  // Action `index` (from 1).
  TPopMan& Item(int index) { return FList.at(std::size_t(index - 1)); }
  const TPopMan& Item(int index) const { return FList.at(std::size_t(index - 1)); }

  bool CanAdd() const;
  // Appends a harvest of every stage of every population at each time step; its position.
  int Add();
  // Inserts a copy after `index`; its position (0 with no selection).
  int Duplicate(int index);
  // Empty when deleted, else "Please select a management action first".
  std::string Delete(int index);
  bool MoveUp(int index);
  bool MoveDown(int index);

  // Quantity fields; empty when stored, else the refusal ("No manager selected" without a
  // valid selection).
  std::string SetNumber(int index, const std::string& text);
  std::string SetProportion(int index, const std::string& text);
  std::string NumberText(int index) const;
  std::string ProportionText(int index) const;

  // "\"to\" value cannot be less than \"from\" value" when the range of the action is
  // reversed; else empty. A translocation's populations are a source and a target, no range.
  std::string CheckRange(int index, TManagementRange range) const;

  // Checks every action's ranges and writes the list into the model. Empty when done, else
  // the first refusal (`failedIndex` names the action). `changed` tells whether the model
  // changed.
  std::string Ok(bool& changed, int& failedIndex);

 private:
  bool Selected(int index) const { return index >= 1 && index <= Count(); }

  TVostrel* FModel;  // not owned
  std::vector<TPopMan> FList;
};

}  // namespace vostrel
