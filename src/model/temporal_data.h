#pragma once
// Lists of temporal data, indexed from 1, through which model objects share loaded files:
// a population or catastrophe keeps the index of its entry, 0 meaning no file. Reading an
// entry beyond the end of a table list first appends new empty tables (default objects for
// probabilities); writing a whole number beyond the end of TElementIArray first appends
// zeros. Index 0 is a programming error everywhere. The table lists own their tables.
//
// Including this header gives the table classes too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/temporal_data_table.h"
#include "model/temporal_probability_data.h"

namespace vostrel {

namespace temporal_detail {
[[noreturn]] void ListIndexFailed(const char* where, uint32_t index, std::size_t count);
}  // namespace temporal_detail

// The growth, ownership and deep-copy rules shared by the three table lists.
template <class T>
class TTemporalList {
 public:
  TTemporalList() = default;
  TTemporalList(const TTemporalList& other) { CopyItems(other); }
  TTemporalList& operator=(const TTemporalList& other) {
    if (this != &other) {
      FItems.clear();
      CopyItems(other);
    }
    return *this;
  }
  TTemporalList(TTemporalList&&) noexcept = default;
  TTemporalList& operator=(TTemporalList&&) noexcept = default;

  // Appends a new empty table and returns its index.
  uint32_t Add() {
    FItems.push_back(std::make_unique<T>());
    return Count();
  }
  // Removes and frees an entry; later entries move down by one.
  void Delete(uint32_t index) {
    if (index == 0 || index > FItems.size()) temporal_detail::ListIndexFailed("Delete", index, FItems.size());
    FItems.erase(FItems.begin() + (index - 1));
  }
  void Clear() { FItems.clear(); }

  static constexpr uint32_t FirstIndex() { return 1; }
  uint32_t LastIndex() const { return Count(); }
  uint32_t Count() const { return uint32_t(FItems.size()); }

  // The entry at index, appending new tables up to index first.
  T& Items(uint32_t index) {
    if (index == 0) temporal_detail::ListIndexFailed("Items", index, FItems.size());
    while (FItems.size() < index) Add();
    return *FItems[index - 1];
  }
  // Read-only access cannot grow the list: an index beyond the count is an error here.
  const T& Items(uint32_t index) const {
    if (index == 0 || index > FItems.size()) temporal_detail::ListIndexFailed("Items", index, FItems.size());
    return *FItems[index - 1];
  }

 protected:
  // The first entry loaded from `filename`, brought up to date by change detection (its
  // errors pass on); 0 when there is none.
  uint32_t FindByFilename(const std::string& filename) {
    if (filename.empty()) return 0;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
      if (SameFileName(FItems[i]->Filename(), filename)) {
        bool corrected = false;  // the entry was reported when it was first read
        FItems[i]->LoadFromFileIfChanged(filename, corrected);
        return uint32_t(i + 1);
      }
    }
    return 0;
  }

  std::vector<std::unique_ptr<T>> FItems;

 private:
  void CopyItems(const TTemporalList& other) {
    FItems.reserve(other.FItems.size());
    for (const auto& item : other.FItems) FItems.push_back(std::make_unique<T>(*item));
  }
};

class TTemporalChangeDataArray : public TTemporalList<TTemporalChangeData> {
 public:
  using TTemporalList::Add;
  // Appends the given table (taking ownership) and returns its index.
  uint32_t Add(std::unique_ptr<TTemporalChangeData> item);
  TTemporalChangeData& MyItems(uint32_t index) { return Items(index); }

  // Index of the entry read from `filename` (brought up to date when the file changed),
  // or 0.
  uint32_t IndexByFilename(const std::string& filename) { return FindByFilename(filename); }

  // Index of the entry for `filename`, which is taken as it is when absolute and else
  // joined to defaultFolder; a file not yet in the list is read into a new entry. Raises
  // EFileNotFound "Could not find temporal change data file "NAME"" (NAME as passed) when
  // no such file exists; a read error passes on and nothing is appended.
  uint32_t FindOrAdd(const std::string& filename, const std::string& defaultFolder);
};

class TTemporalChangeDataIArray : public TTemporalList<TTemporalChangeDataI> {};

class TTemporalProbabilityDataArray : public TTemporalList<TTemporalProbabilityData> {
 public:
  uint32_t IndexByFilename(const std::string& filename) { return FindByFilename(filename); }
};

// Whole numbers indexed from 1 (the largest carrying capacity per carrying-capacity file).
class TElementIArray {
 public:
  // Read and write access; appends zeros up to index first.
  int32_t& Items(uint32_t index) {
    if (index == 0) temporal_detail::ListIndexFailed("TElementIArray.Items", index, FItems.size());
    if (FItems.size() < index) FItems.resize(index, 0);
    return FItems[index - 1];
  }
  // Read access; an index beyond the count reads 0.
  int32_t Items(uint32_t index) const { return GetItem(index); }
  int32_t GetItem(uint32_t index) const {
    if (index == 0) temporal_detail::ListIndexFailed("TElementIArray.Items", index, FItems.size());
    return index <= FItems.size() ? FItems[index - 1] : 0;
  }
  void SetItem(uint32_t index, int32_t value) { Items(index) = value; }

  uint32_t Count() const { return uint32_t(FItems.size()); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<int32_t> FItems;
};

}  // namespace vostrel
