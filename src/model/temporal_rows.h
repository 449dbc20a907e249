#pragma once
// TTemporalRows<T>: the rows of a temporal data table as they were read, each with its own
// number of values (at least one). A column beyond a row's last value answers that last value,
// exactly as if every shorter row were padded to the longest one, but without storing the
// padding: a file of many short lines and one long line costs its own size, not its number of
// lines times its longest line. Lookups are inline and allocate nothing.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vostrel {

template <class T>
class TTemporalRows {
 public:
  std::size_t rows() const { return ends_.size() - 1; }
  std::size_t cols() const { return cols_; }  // the longest row

  // Row r (1..rows), column c (1 or more).
  T operator()(std::size_t r, std::size_t c) const {
    const std::size_t first = ends_[r - 1], end = ends_[r];
    return values_[std::min(first + c, end) - 1];
  }

  // Appends a row of `count` (1 or more) values.
  template <class Values>
  void AddRow(const Values& values, std::size_t count) {
    values_.insert(values_.end(), values.begin(), values.begin() + std::ptrdiff_t(count));
    ends_.push_back(values_.size());
    cols_ = std::max(cols_, count);
  }

  // Every value read (the padding repeats them, so it holds no others).
  const std::vector<T>& Values() const { return values_; }

 private:
  std::vector<T> values_;
  std::vector<std::size_t> ends_ = {0};  // row r holds values_[ends_[r - 1] .. ends_[r] - 1]
  std::size_t cols_ = 0;
};

}  // namespace vostrel
