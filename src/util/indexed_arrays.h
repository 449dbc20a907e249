#pragma once
// Storage types addressed from 1, as the model and the engine index everything.
//
// Vec1<T>: a vector whose valid indices are 0..n (index 0 exists so that arrays the
// model indexes from 0 use the same type; 1-based users simply ignore it).
// Mat1<T>: a rows x columns matrix stored in one block; m[r][c] with r in 1..rows and
// c in 1..cols (row 0 and column 0 exist and are unused). m[r] is a pointer to the row,
// so a hot loop can address a row once and index it directly.
// TriMat1<T>: a lower-triangular matrix whose row i holds columns 1..i, stored packed.
//
// All three are sized once and never reallocate unless resize() is called; the engine
// sizes its working arrays at the start of a run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vostrel {

template <class T>
class Vec1 {
 public:
  Vec1() = default;
  explicit Vec1(std::size_t n, T init = T()) { resize(n, init); }

  void resize(std::size_t n, T init = T()) {
    n_ = n;
    data_.assign(n + 1, init);
  }
  std::size_t size() const { return n_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& at(std::size_t i) {
    if (i > n_) throw std::out_of_range("Vec1 index out of range");
    return data_[i];
  }
  const T& at(std::size_t i) const {
    if (i > n_) throw std::out_of_range("Vec1 index out of range");
    return data_[i];
  }
  void fill(T v) { std::fill(data_.begin(), data_.end(), v); }
  // Pointer to element 0; element i is data()[i].
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  bool operator==(const Vec1& o) const = default;

 private:
  std::size_t n_ = 0;
  std::vector<T> data_;
};

template <class T>
class Mat1 {
 public:
  Mat1() = default;
  Mat1(std::size_t rows, std::size_t cols, T init = T()) { resize(rows, cols, init); }

  void resize(std::size_t rows, std::size_t cols, T init = T()) {
    rows_ = rows;
    cols_ = cols;
    stride_ = cols + 1;
    data_.assign((rows + 1) * stride_, init);
  }
  std::size_t rows() const { return rows_; }
  std::size_t cols() const { return cols_; }
  T* operator[](std::size_t r) { return data_.data() + r * stride_; }
  const T* operator[](std::size_t r) const { return data_.data() + r * stride_; }
  T& operator()(std::size_t r, std::size_t c) { return data_[r * stride_ + c]; }
  const T& operator()(std::size_t r, std::size_t c) const { return data_[r * stride_ + c]; }
  T& at(std::size_t r, std::size_t c) {
    if (r > rows_ || c > cols_) throw std::out_of_range("Mat1 index out of range");
    return data_[r * stride_ + c];
  }
  const T& at(std::size_t r, std::size_t c) const {
    if (r > rows_ || c > cols_) throw std::out_of_range("Mat1 index out of range");
    return data_[r * stride_ + c];
  }
  void fill(T v) { std::fill(data_.begin(), data_.end(), v); }
  bool operator==(const Mat1& o) const = default;

 private:
  std::size_t rows_ = 0, cols_ = 0, stride_ = 1;
  std::vector<T> data_;
};

template <class T>
class TriMat1 {
 public:
  TriMat1() = default;
  explicit TriMat1(std::size_t rows, T init = T()) { resize(rows, init); }

  void resize(std::size_t rows, T init = T()) {
    rows_ = rows;
    data_.assign(rows * (rows + 1) / 2 + 1, init);
  }
  std::size_t rows() const { return rows_; }
  // Row i: valid columns 1..i.
  T* operator[](std::size_t i) { return data_.data() + i * (i - 1) / 2; }
  const T* operator[](std::size_t i) const { return data_.data() + i * (i - 1) / 2; }
  // Symmetric access: (i, j) and (j, i) are the same cell.
  T& sym(std::size_t i, std::size_t j) { return i >= j ? (*this)[i][j] : (*this)[j][i]; }
  const T& sym(std::size_t i, std::size_t j) const { return i >= j ? (*this)[i][j] : (*this)[j][i]; }
  void fill(T v) { std::fill(data_.begin(), data_.end(), v); }
  bool operator==(const TriMat1& o) const = default;

 private:
  std::size_t rows_ = 0;
  std::vector<T> data_;
};

// Storage names the model uses: R = Single (float), X = Double, I = Integer.
using MatrixR = Mat1<float>;
using MatrixX = Mat1<double>;
using MatrixI = Mat1<int32_t>;
using TriMatrixR = TriMat1<float>;
using ArrayPtrR = Vec1<float>;
using ArrayPtrI = Vec1<int32_t>;

}  // namespace vostrel
