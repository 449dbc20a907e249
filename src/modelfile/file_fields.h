#pragma once
// The field conventions of the model file, both ways: the Boolean words, the one-letter codes
// of the enumerations, comma-separated fields, blank-separated rows of numbers, and the
// fixed-width number rows the writer produces. The line readers of the general part keep the
// names the file format knows them by (GetBoolean, GetDDModel, GetCat, ...).

#include <cstdint>
#include <string>
#include <vector>

#include "model/rg_types.h"
#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

// ---- reading ----

// Looks only at the first character: "0", "F", "N", "f", "n" false; "1", "T", "Y", "t", "y"
// true; anything else (an empty text too) fails the read with "Boolean error".
bool GetBoolean(const std::string& text);
// The two-letter codes "LO", "BH", "CE", "EA", "LA", "BA", "CA", "UD" (case-sensitive) at the
// start of the text; anything else is Exponential.
DDType GetDDModel(const std::string& text);
// Catastrophe extent by its first letter: A or R regional, C correlated, L or S local;
// anything else fails with "Invalid catastrophe extent".
CatKind GetCat(const std::string& text);
// Effects, comma-separated, each by its first letter: C carrying capacities, D dispersal
// rates, V vital rates, any other abundances. Empty items are no effect.
TCatastropheEffects GetCatAct(const std::string& text);
// F fecundities, S survival rates, anything else all vital rates.
DDactionType GetDDAct(const std::string& text);
// L lognormal, N normal; anything else fails with "Invalid distribution type".
DistType GetDistr(const std::string& text);
// "1", "2" or "3"; anything else fails with "Invalid "Uncorrelated parameters" type".
CorrWithinKind GetCorrWithin(const std::string& text);
// C count, D don't count, A assume dead; anything else fails with "Invalid "WhenBelow" type".
WhenBelowKind GetWhenBelow(const std::string& text);

// The next comma-separated field of a line, as it stands: the text up to the next "," (which
// is consumed) or the end of the line.
std::string Parse(std::string& line);

// A number in the internal format, blanks around it allowed. The file stores its values as
// Singles, so a number beyond the largest Single (or one strtod takes as infinite) is not a
// value the file can hold: false, as for a text that is not a number.
bool ReadNumber(const std::string& text, double& value);
// The same with the reason of a refusal in `problem` (the text quoted: "\"x\" is not a
// number", "\"1e39\" is beyond the largest value the file can hold (3.4E+38)").
bool ReadNumber(const std::string& text, double& value, std::string& problem);
// A whole number that fits 32 bits, blanks around it allowed.
bool ReadInteger(const std::string& text, int32_t& value);
// The whole number that is the first blank-separated word of the line.
bool ReadLeadingInteger(const std::string& line, int32_t& value);
// `count` blank-separated numbers (more words are ignored); false when a word is missing or
// not a number.
bool ReadNumberRow(const std::string& line, int count, std::vector<double>& values);
// The same with the reason of a refusal in `problem`, naming the column ("column 3: ...").
bool ReadNumberRow(const std::string& line, int count, std::vector<double>& values, std::string& problem);

// ---- writing ----

// "TRUE" or "FALSE".
inline std::string FileBool(bool value) { return value ? "TRUE" : "FALSE"; }
inline std::string IntStr(int64_t value) { return std::to_string(value); }
// Elements 1..count of a row, each written as a stored value w:d and followed by one blank.
template <class T>
std::string NumberRow(const T* row, int count, int width, int decimals) {
  std::string text;
  for (int c = 1; c <= count; ++c) {
    text += StoredValueText(double(row[c]), width, decimals);
    text += ' ';
  }
  return text;
}

}  // namespace vostrel
