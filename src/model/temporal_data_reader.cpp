#include "model/temporal_data_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "util/errors.h"
#include "util/file_safety.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel::temporal_detail {

namespace {

constexpr double kValueCeiling = 2147483647.0;
constexpr double kValueMax = 2147483646.0;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Data files hold numbers only, so every character outside ASCII becomes "?" (which no
// number contains); line ends are CR LF or LF, and a final line break starts no line.
std::vector<std::string> DecodeUtf16Lines(const std::string& path, bool bigEndian) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError("Cannot find file " + EscapeControlCharacters(path));
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  std::vector<std::string> lines = ReadTextLines(path, false);
  if (lines.empty()) return lines;
  std::string& first = lines.front();
  if (StartsWith(first, "\xEF\xBB\xBF")) {
    first.erase(0, 3);
  } else if (StartsWith(first, "\xFF\xFE")) {
    return DecodeUtf16Lines(path, false);
  } else if (StartsWith(first, "\xFE\xFF")) {
    return DecodeUtf16Lines(path, true);
  }
  return lines;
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
