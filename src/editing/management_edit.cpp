/*
 * Works on a vector of TPopMan copies taken from the model's list when constructed; list edits and
 * field sets change only that vector, addressed from 1. Ok first checks the ranges of every
 * action. It then compares the copies with the model's list and only on a difference in count or
 * in some action replaces the whole model list with new copies and sets InputChanged.
 */
#include "editing/management_edit.h"

#include <optional>
#include <utility>

#include "editing/number_entry.h"
#include "model/vostrel.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

constexpr const char* kNoSelection = "No manager selected";
constexpr const char* kReversedRange = "\"to\" value cannot be less than \"from\" value";

}  // namespace

TManagementEdit::TManagementEdit(TVostrel& model) : FModel(&model) {
  for (int a = 1; a <= model.PopManList.Count(); ++a) FList.push_back(model.PopManList.Item(a));
}

bool TManagementEdit::CanAdd() const { return Count() < FModel->MaxPopMan(); }

int TManagementEdit::Add() {
  // 0 tells that nothing was added because the list holds MaxPopMan actions.
  if (!CanAdd()) return 0;
  TPopMan action;
  action.Initialize();
  action.BegPop = 1;
  action.EndPop = FModel->Pops;
  action.BegStage = 1;
  action.EndStage = FModel->Stages();
  action.BegTime = 1;
  action.EndTime = FModel->MaxDur;
  action.Period = 1;
  FList.push_back(action);
  return Count();
}

int TManagementEdit::Duplicate(int index) {
  if (!Selected(index) || !CanAdd()) return 0;
  // Vector position index lies just after action index (from 1), e.g. duplicating action 2 inserts
  // the copy as action 3.
  FList.insert(FList.begin() + index, Item(index));
  return index + 1;
}

std::string TManagementEdit::Delete(int index) {
  if (!Selected(index)) return "Please select a management action first";
  FList.erase(FList.begin() + (index - 1));
  return {};
}

bool TManagementEdit::MoveUp(int index) {
  // False for the first action and for any index outside the list.
  if (index < 2 || index > Count()) return false;
  std::swap(FList[std::size_t(index - 1)], FList[std::size_t(index - 2)]);
  return true;
}

bool TManagementEdit::MoveDown(int index) {
  // False for the last action and for any index outside the list.
  if (index < 1 || index >= Count()) return false;
  std::swap(FList[std::size_t(index - 1)], FList[std::size_t(index)]);
  return true;
}

std::string TManagementEdit::SetNumber(int index, const std::string& text) {
  if (!Selected(index)) return kNoSelection;
  const std::optional<double> value = ReadRegionalNumber(text);
  if (!value) return NotANumberMessage(Trim(text));
  // Only whole numbers from 0 to 2147483647 pass; e.g. 2.5 fails because int64_t truncates it to
  // 2.
  if (*value < 0.0 || *value > 2147483647.0 || *value != double(int64_t(*value)))
    return ValueRangeMessage(0.0, 2147483647.0);
  Item(index).Number = int32_t(*value);
  return {};
}

std::string TManagementEdit::SetProportion(int index, const std::string& text) {
  if (!Selected(index)) return kNoSelection;
  // Untouched text keeps the stored float, which its shortened text might not reproduce exactly.
  if (text == ProportionText(index)) return {};
  const std::optional<double> value = ReadRegionalNumber(text);
  if (!value || *value < 0.0 || *value > 1.0) return "The proportion must be a number between 0 and 1, inclusive.";
  Item(index).Prop = float(*value);
  return {};
}

std::string TManagementEdit::NumberText(int index) const { return std::to_string(Item(index).Number); }

std::string TManagementEdit::ProportionText(int index) const { return RegionalNumberText(Item(index).Prop); }

std::string TManagementEdit::CheckRange(int index, TManagementRange range) const {
  if (!Selected(index)) return kNoSelection;
  const TPopMan& a = Item(index);
  switch (range) {
    case TManagementRange::Populations:
      if (a.Manage != PopManageKind::Transl && a.EndPop < a.BegPop) return kReversedRange;
      break;
    case TManagementRange::Stages:
      if (a.EndStage < a.BegStage) return kReversedRange;
      break;
    case TManagementRange::TimeSteps:
      if (a.EndTime < a.BegTime) return kReversedRange;
      break;
  }
  return {};
}

std::string TManagementEdit::Ok(bool& changed, int& failedIndex) {
  changed = false;
  failedIndex = 0;
  for (int a = 1; a <= Count(); ++a)
    for (TManagementRange range : {TManagementRange::Populations, TManagementRange::Stages, TManagementRange::TimeSteps}) {
      std::string message = CheckRange(a, range);
      if (!message.empty()) {
        failedIndex = a;
        return message;
      }
    }
  TPopManList& list = FModel->PopManList;
  changed = list.Count() != Count();
  // Counts are compared first, then action by action with Different; the loop stops at the first
  // difference.
  for (int a = 1; a <= Count() && !changed; ++a) changed = list.Item(a).Different(Item(a));
  if (!changed) return {};
  // The model list is rebuilt whole, so deletions, reordering and duplicates all carry over.
  list.Clear();
  // Each action is handed to the model list as a newly allocated copy owned by a unique_ptr.
  for (const TPopMan& action : FList) list.Add(std::make_unique<TPopMan>(action));
  FModel->InputChanged = true;
  return {};
}

}  // namespace vostrel
