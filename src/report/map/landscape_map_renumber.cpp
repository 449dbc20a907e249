/*
 * Walks the text line by line and remembers whether the previous line was a bare POLY, in any
 * case. Only the line straight after a POLY is read as a fill "P n". Its number is replaced by
 * newPos[n] when that differs. Every line keeps its own line end, so the lines that are not
 * touched come back byte for byte.
 */
#include "report/map/landscape_map_renumber.h"

#include <cctype>
#include <sstream>

namespace vostrel {

namespace {

std::string Trimmed(const std::string& line) {
  const auto b = line.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return line.substr(b, line.find_last_not_of(" \t\r\n") - b + 1);
}

// The population of a "P n" line, or 0.
int FillPopulation(const std::string& line) {
  std::istringstream in(Trimmed(line));
  std::string letter;
  int population = 0;
  if (!(in >> letter >> population) || (letter != "P" && letter != "p")) return 0;
  in >> std::ws;
  // Anything after the number makes the line no fill, so "P 3 x" gives 0.
  return in.eof() ? population : 0;
}

}  // namespace

std::string RenumberPolygonFills(const std::string& text, const std::vector<int>& newPos, bool& changed) {
  changed = false;
  std::string out;
  out.reserve(text.size());
  bool afterPoly = false;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // The last line may have no '\n'; it then ends at the end of the text.
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    at = end;
    // This is read before afterPoly is updated, so it still refers to the line before.
    const int p = afterPoly ? FillPopulation(line) : 0;
    std::string upper = Trimmed(line);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    afterPoly = upper == "POLY";
    // Index 0 of newPos is never used. For example, with newPos {0, 2, 1}, "P 1" becomes "P 2".
    if (p >= 1 && std::size_t(p) < newPos.size() && newPos[std::size_t(p)] != p) {
      // The number alone is replaced, so the line keeps its spacing and its line end.
      const std::string number = std::to_string(p);
      // The number is the line's last token, so its last occurrence is the number itself: for "P
      // 11", rfind("11") finds 2.
      const std::size_t n = line.rfind(number);
      out += line.substr(0, n) + std::to_string(newPos[std::size_t(p)]) + line.substr(n + number.size());
      changed = true;
    } else {
      out += line;
    }
  }
  return out;
}

}  // namespace vostrel
