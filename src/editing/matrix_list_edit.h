#pragma once
// TMatrixListEdit: what the stage-matrix and standard-deviation-matrix dialogs share: a list of
// editing copies (TStageMatrix or TStdDevMatrix) loaded from the model, adding a matrix of
// Stages x Stages zeros named with a prefix and the new count, the refusals of a deletion (the
// last matrix, a matrix a population uses, nothing selected), and writing the list back in
// its order. Each copy remembers the matrix's number when the list was loaded, so that the
// populations' matrix numbers can follow their matrices when matrices before them are deleted.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/vostrel.h"

namespace vostrel {

template <class TItem>
class TMatrixListEdit {
 public:
  // `count` matrices of the model; `usedBy(pop)` is the matrix number a population uses.
  TMatrixListEdit(const TVostrel& model, int count, std::function<int32_t(const TPopulation&)> usedBy)
      : FModel(model), FUsedBy(std::move(usedBy)) {
    for (int k = 1; k <= count; ++k) {
      TItem item;
      item.CopyFromGlobals(model, uint32_t(k));
      item.SetOldIndex(uint32_t(k));
      FItems.push_back(std::move(item));
    }
  }

  const TVostrel& Model() const { return FModel; }
  int Count() const { return int(FItems.size()); }
  // Matrices numbered from 1.
  TItem& Item(int index) { return FItems.at(std::size_t(index - 1)); }
  const TItem& Item(int index) const { return FItems.at(std::size_t(index - 1)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TItem& item : FItems) names.push_back(item.Name());
    return names;
  }

  bool CanAdd() const { return Count() < FModel.MaxMats(); }
  // Appends a matrix of zeros named prefix + the new count; returns its number.
  int Add(const std::string& prefix) {
    TItem item;
    item.SetName(prefix + std::to_string(Count() + 1));
    item.Matrix().SetSize(uint32_t(FModel.Stages()), uint32_t(FModel.Stages()));
    item.Matrix().Fill(0.0);
    FItems.push_back(std::move(item));
    return Count();
  }

  // Empty when matrix `index` may be deleted (0: nothing is selected); else the refusal.
  std::string DeleteRefusal(int index, const std::string& lastMatrixMessage) const {
    if (index < 1 || index > Count()) return "Nothing selected";
    if (Count() <= 1) return lastMatrixMessage;
    const uint32_t old = Item(index).OldIndex();
    for (int p = 1; old != 0 && p <= FModel.Pops && p <= FModel.PopList.Count(); ++p) {
      const TPopulation& pop = FModel.PopList.Item(p);
      if (uint32_t(FUsedBy(pop)) == old)
        return "Cannot delete this matrix because it is used by population \"" + std::string(pop.Name.str()) +
               "\".  You can only delete unused matrices.  Please change the referring population before deleting.";
    }
    return {};
  }
  void Delete(int index) { FItems.erase(FItems.begin() + (index - 1)); }

  // The new number of the model's matrix `old`; 0 when it is no longer in the list.
  int NewIndex(uint32_t old) const {
    for (int k = 1; k <= Count(); ++k)
      if (Item(k).OldIndex() == old) return k;
    return 0;
  }

 protected:
  const TVostrel& FModel;
  std::function<int32_t(const TPopulation&)> FUsedBy;
  std::vector<TItem> FItems;
};

// Points every population's matrix number (`field`) at the new number of its matrix; a
// population whose number changed gets its VitalChange flag. Numbers of matrices no longer in
// the list (or beyond it) stay, for model preparation to clamp.
template <class TItem>
void FollowMatrixNumbers(TVostrel& model, const TMatrixListEdit<TItem>& list, int32_t TPopulation::*field) {
  for (int p = 1; p <= model.Pops && p <= model.PopList.Count(); ++p) {
    TPopulation& pop = model.PopList[p];
    const int now = list.NewIndex(uint32_t(pop.*field));
    if (pop.*field > 0 && now != 0 && now != pop.*field) {
      pop.*field = now;
      model.VitalChange[std::size_t(p)] = true;
      model.InputChanged = true;
    }
  }
}

}  // namespace vostrel
