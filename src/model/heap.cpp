#include "model/heap.h"

namespace vostrel {

std::size_t Dim(std::size_t rows, std::size_t cols, std::size_t elementSize) {
  if (rows > std::size_t(MtMaxRow)) throw Exception("Heap error 1: Too many rows");
  if (cols > std::size_t(MtMaxCol)) throw Exception("Heap error 2: Too many columns");
  return rows * cols * elementSize;
}

void OutOfMemory(const std::string& what) { throw EOutOfMemory("Not enough memory for " + what); }

}  // namespace vostrel
