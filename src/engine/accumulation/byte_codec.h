#pragma once
// TByteWriter / TByteReader: plain bytes for the parts of a run that travel between the
// processes of a job spread over machines (results of a block of replications, diagnostics,
// messages). The processes run the same program on the same kind of machine, so numbers go in
// their native representation; the reader checks only that it does not run past the end.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace vostrel {

class TByteWriter {
 public:
  explicit TByteWriter(std::string& out) : out_(out) {}
  template <class T>
  void Put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    PutBytes(&value, sizeof value);
  }
  template <class T>
  void PutArray(const T* values, std::size_t count) {
    Put(uint64_t(count));
    PutBytes(values, count * sizeof(T));
  }
  void PutText(const std::string& text) { PutArray(text.data(), text.size()); }
  void PutBytes(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }

 private:
  std::string& out_;
};

class TByteReader {
 public:
  TByteReader(const char* p, std::size_t n) : p_(p), end_(p + n) {}
  template <class T>
  void Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    GetBytes(&value, sizeof value);
  }
  // Reads an array written by PutArray into `count` values at `values`; the counts must agree.
  template <class T>
  void GetArray(T* values, std::size_t count) {
    uint64_t n = 0;
    Get(n);
    if (n != count) throw std::runtime_error("block data: an array of " + std::to_string(n) + " values, expected " +
                                             std::to_string(count));
    GetBytes(values, count * sizeof(T));
  }
  std::string GetText() {
    uint64_t n = 0;
    Get(n);
    if (n > uint64_t(end_ - p_)) throw std::runtime_error("block data: cut short");
    std::string text(p_, std::size_t(n));
    p_ += n;
    return text;
  }
  void GetBytes(void* p, std::size_t n) {
    if (n > std::size_t(end_ - p_)) throw std::runtime_error("block data: cut short");
    std::memcpy(p, p_, n);
    p_ += n;
  }
  bool AtEnd() const { return p_ == end_; }

 private:
  const char* p_;
  const char* end_;
};

}  // namespace vostrel
