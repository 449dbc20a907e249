#include "model/temporal_data_reader.h"

#include <algorithm>
#include <cstdint>

#include "util/errors.h"
#include "util/file_safety.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel::temporal_detail {

namespace {

constexpr double kValueCeiling = 2147483647.0;
constexpr double kValueMax = 2147483646.0;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Temporal data hold a few numbers per time step; a file far larger than any of them is
// not one, and is refused before it fills the memory.
constexpr uint64_t kMaxTemporalDataBytes = uint64_t(64) << 20;

// Data files hold numbers only, so every character outside ASCII becomes "?" (which no
// number contains); line ends are CR LF or LF, and a final line break starts no line.
std::vector<std::string> DecodeUtf16Lines(const std::string& bytes, bool bigEndian) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
    const unsigned lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
    const unsigned unit = (hi << 8) | lo;
    if (unit == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else if (unit >= 0xDC00 && unit < 0xE000) {
      // second half of a surrogate pair: its first half already gave the "?"
    } else {
      line += unit < 0x80 ? char(unit) : '?';
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool ParseRegional(const std::string& text, double& value) {
  if (!IsRegionalNumber(text)) return false;
  value = StrToFloatDef(text, 0.0);
  return true;
}

std::size_t CountWords(const std::string& line) {
  std::size_t words = 0;
  bool inWord = false;
  for (char ch : line) {
    const bool white = IsWhiteSpace(ch);
    if (!white && !inWord) ++words;
    inWord = !white;
  }
  return words;
}

}  // namespace

std::vector<std::string> ReadTemporalDataLines(const std::string& path) {
  // Only a regular file of a sensible size: a FIFO or a device under a data file's name must
  // neither hang the program nor flood its memory.
  std::string bytes, problem;
  if (!ReadRegularFile(path, bytes, problem, kMaxTemporalDataBytes))
    throw EInOutError("Cannot open file \"" + EscapeControlCharacters(path) + "\" (" + problem + ")");
  if (StartsWith(bytes, "\xFF\xFE")) return DecodeUtf16Lines(bytes, false);
  if (StartsWith(bytes, "\xFE\xFF")) return DecodeUtf16Lines(bytes, true);
  if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.erase(0, 3);
  return SplitTextLines(bytes, false);
}

bool ParseTemporalNumber(const std::string& word, double& value) {
  if (ParseRegional(word, value)) return true;
  const std::string regional = InternalFloatStrToRegionalStr(word);
  return regional != word && ParseRegional(regional, value);
}

double CorrectTemporalValue(double value, double replacement, bool& KFSerror) {
  if (value >= kValueCeiling) return kValueMax;
  if (!(value >= 0.0)) {
    KFSerror = true;
    return replacement;
  }
  return value;
}

std::size_t TemporalTableColumns(const std::vector<std::string>& lines, const std::string& filename) {
  std::size_t cols = 0;
  for (const std::string& line : lines) cols = std::max(cols, CountWords(line));
  if (cols == 0) throw Exception("Temporal change file " + EscapeControlCharacters(filename) + " is empty");
  return cols;
}

std::size_t ParseTemporalTableRow(const std::string& line, std::size_t r, const std::string& filename,
                                  bool& KFSerror, std::vector<double>& row) {
  std::string rest = line;
  if (Trim(rest).empty())
    throw EInOutError(Format("Row %d is empty in file %s", {r, EscapeControlCharacters(filename)}));
  std::size_t c = 0;
  for (std::string word = GetNextWord(rest); !word.empty(); word = GetNextWord(rest)) {
    ++c;
    double value = 0.0;
    if (!ParseTemporalNumber(word, value))
      throw EInOutError(
          Format("Cannot read data at row %d, column %d in file %s", {r, c, EscapeControlCharacters(filename)}));
    row[c] = CorrectTemporalValue(value, 0.0, KFSerror);
  }
  return c;
}

}  // namespace vostrel::temporal_detail
