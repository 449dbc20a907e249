#pragma once
// ShortString<N>: a text that never holds more than N characters. Names of stages, matrices
// and populations are stored as one byte per character in the model file, so a longer text
// is cut to its first N characters whenever it is assigned, wherever it comes from (file
// reader, dialog, list growth). Characters are counted as code points of the UTF-8 text, so
// a cut never splits a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace vostrel {

// The first maxChars characters (code points) of a UTF-8 text.
inline std::string CutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte that does not continue a multi-byte sequence starts a character.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == maxChars) return std::string(text.substr(0, i));
      ++chars;
    }
  }
  return std::string(text);
}

template <std::size_t N>
class ShortString {
 public:
  static constexpr std::size_t MaxLength = N;

  ShortString() = default;
  ShortString(std::string_view text) : text_(CutToChars(text, N)) {}
  ShortString(const char* text) : text_(CutToChars(text, N)) {}
  ShortString(const std::string& text) : text_(CutToChars(text, N)) {}

  ShortString& operator=(std::string_view text) {
    text_ = CutToChars(text, N);
    return *this;
  }
  ShortString& operator=(const char* text) { return *this = std::string_view(text); }
  ShortString& operator=(const std::string& text) { return *this = std::string_view(text); }

  const std::string& str() const { return text_; }
  operator const std::string&() const { return text_; }
  bool empty() const { return text_.empty(); }

  bool operator==(const ShortString& other) const = default;
  bool operator==(std::string_view other) const { return text_ == other; }

 private:
  std::string text_;
};

}  // namespace vostrel
