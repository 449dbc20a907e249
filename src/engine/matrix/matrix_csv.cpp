#include "engine/matrix/matrix_csv.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "util/file_safety.h"
#include "util/output.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// A matrix of a few thousand stages written with full precision stays far below this; a larger
// file is no matrix the analysis could finish, and is refused before it fills the memory.
constexpr uint64_t kMaxMatrixFileBytes = uint64_t(64) << 20;

bool IsDelimiter(char c) { return c == ',' || c == ';' || c == '\t'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One number: the whole word, finite, not negative. A denormal number (strtod says ERANGE
// for it, as for an overflow) is a value like any other.
bool ParseNumber(const std::string& word, double& x, std::string& problem) {
  errno = 0;
  char* end = nullptr;
  x = std::strtod(word.c_str(), &end);
  const bool overflow = errno == ERANGE && std::isinf(x);
  if (end != word.c_str() + word.size() || overflow || !std::isfinite(x)) {
    problem = "\"" + word + "\" is not a number";
    return false;
  }
  if (x < 0) {
    problem = "\"" + word + "\" is negative; a projection matrix holds no negative rates";
    return false;
  }
  return true;
}

// The numbers of one line, or a message on what is wrong with it. Commas, semicolons and tabs
// end a field, blanks separate numbers within one; a field with nothing in it is refused (it
// would shift every number after it to another column), but delimiters after the last number
// are not fields.
bool ParseRow(const std::string& line, std::vector<double>& row, std::string& problem) {
  row.clear();
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t end = i;
    while (end < line.size() && !IsDelimiter(line[end])) ++end;
    std::size_t wordsIn = 0;
    for (std::size_t k = i; k < end;) {
      while (k < end && IsBlank(line[k])) ++k;
      std::size_t stop = k;
      while (stop < end && !IsBlank(line[stop])) ++stop;
      if (stop == k) break;
      double x = 0;
      if (!ParseNumber(line.substr(k, stop - k), x, problem)) return false;
      row.push_back(x);
      ++wordsIn;
      k = stop;
    }
    if (end >= line.size()) return true;
    if (wordsIn == 0) {
      const std::size_t rest = line.find_first_not_of(" ,;\t", end);
      if (rest == std::string::npos) return true;
      problem = "column " + std::to_string(row.size() + 1) + " is empty";
      return false;
    }
    i = end + 1;
  }
}

}  // namespace

bool ReadMatrixCsv(const std::string& path, TDenseMatrix& matrix) {
  const std::string shown = EscapeControlCharacters(path);
  std::string bytes, problem;
  if (!ReadRegularFile(path, bytes, problem, kMaxMatrixFileBytes)) {
    ErrorMsg("Cannot open " + shown + ": " + problem);
    return false;
  }
  // A spreadsheet's "CSV UTF-8" starts with a byte order mark.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::vector<std::vector<double>> rows;
  int number = 0;
  for (const std::string& line : SplitTextLines(bytes, false)) {
    ++number;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::vector<double> row;
    if (!ParseRow(line, row, problem)) {
      ErrorMsg(shown + ", line " + std::to_string(number) + ": " + problem);
      return false;
    }
    if (!rows.empty() && row.size() != rows.front().size()) {
      ErrorMsg(shown + ", line " + std::to_string(number) + ": " + std::to_string(row.size()) +
               " numbers where the first row has " + std::to_string(rows.front().size()));
      return false;
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty() || rows.size() != rows.front().size()) {
    ErrorMsg(shown + ": a square matrix is needed; the file has " + std::to_string(rows.size()) + " rows of " +
             std::to_string(rows.empty() ? 0 : rows.front().size()) + " numbers");
    return false;
  }
  matrix = TDenseMatrix(int(rows.size()));
  for (int i = 0; i < matrix.n; ++i)
    for (int j = 0; j < matrix.n; ++j) matrix(i, j) = rows[std::size_t(i)][std::size_t(j)];
  return true;
}

}  // namespace vostrel
