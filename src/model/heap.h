#pragma once
// Allocation of the model's arrays at their capacity. The shape of a matrix is checked
// against the fixed bounds of the storage types first; an allocation that fails raises
// EOutOfMemory naming the array, so that start-up can stop the program with a clear message.

#include <cstddef>
#include <new>
#include <string>

#include "config/capacity.h"
#include "util/errors.h"
#include "util/indexed_arrays.h"

namespace vostrel {

// Raises Exception "Heap error 1: Too many rows" beyond MtMaxRow rows and "Heap error 2: Too
// many columns" beyond MtMaxCol columns; returns the byte size of the matrix.
std::size_t Dim(std::size_t rows, std::size_t cols, std::size_t elementSize);

[[noreturn]] void OutOfMemory(const std::string& what);

template <class T>
void Alloc(Mat1<T>& m, std::size_t rows, std::size_t cols, const char* what) {
  Dim(rows, cols, sizeof(T));
  try {
    m.resize(rows, cols);
  } catch (const std::bad_alloc&) {
    OutOfMemory(what);
  }
}

template <class T>
void TriAlloc(TriMat1<T>& m, std::size_t rows, const char* what) {
  Dim(rows, rows, sizeof(T));
  try {
    m.resize(rows);
  } catch (const std::bad_alloc&) {
    OutOfMemory(what);
  }
}

template <class T>
void VAlloc(Vec1<T>& v, std::size_t count, const char* what) {
  Dim(1, count, sizeof(T));
  try {
    v.resize(count);
  } catch (const std::bad_alloc&) {
    OutOfMemory(what);
  }
}

// count + 1 zero-initialised records, for arrays indexed from 0 ("Not enough memory for "
// + what when that fails).
template <class T>
void GetMemory(Vec1<T>& v, std::size_t count, const char* what) {
  try {
    v.resize(count);
  } catch (const std::bad_alloc&) {
    OutOfMemory(what);
  }
}

}  // namespace vostrel
