/*
 * Turns the text fields of the model file into values: enumeration codes by their first character
 * (the first two for density dependence), Booleans, comma- and blank-separated fields, and
 * numbers. Depending on the field, a code reader either fails the read through FailRead or falls
 * back to a default. The number readers return false and, in their longer forms, give the reason
 * in a problem text. Values a Single cannot hold are refused, so whatever is read can be saved and
 * read back.
 */
#include "modelfile/file_fields.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "modelfile/model_file_lines.h"

namespace vostrel {

namespace {

char FirstUpper(const std::string& text) {
  return text.empty() ? '\0' : char(std::toupper(static_cast<unsigned char>(text[0])));
}

}  // namespace

bool GetBoolean(const std::string& text) {
  // This matches the raw first character, so both cases are listed explicitly; an empty text
  // becomes '\0' and falls through to FailRead.
  switch (text.empty() ? '\0' : text[0]) {
    case '0': case 'F': case 'N': case 'f': case 'n': return false;
    case '1': case 'T': case 'Y': case 't': case 'y': return true;
    default: FailRead("Boolean error");
  }
}

DDType GetDDModel(const std::string& text) {
  static constexpr DDType kCoded[] = {DDType::Logistic, DDType::Bevholt, DDType::Ceiling, DDType::ExAllee,
                                      DDType::LogAllee, DDType::BHAllee, DDType::CeAllee, DDType::UserDefined};
  // substr on a shorter text keeps what there is, so "L" or an empty text matches no code and
  // gives Exponential.
  std::string code = text.substr(0, 2);
  for (DDType type : kCoded)
    if (code == CodeDDType[type]) return type;
  return DDType::Exponential;
}

CatKind GetCat(const std::string& text) {
  switch (FirstUpper(text)) {
    case 'A': case 'R': return CatKind::Whole;
    case 'C': return CatKind::CatCorr;
    case 'L': case 'S': return CatKind::CatSingle;
    default: FailRead("Invalid catastrophe extent");
  }
}

TCatastropheEffects GetCatAct(const std::string& text) {
  TCatastropheEffects effects;
  std::string rest = text;
  while (!rest.empty()) {
    std::string item = GetNextWord(rest, ',', true);
    // Empty items are skipped; the loop relies on GetNextWord shortening rest on each pass.
    if (item.empty()) continue;
    switch (FirstUpper(item)) {
      case 'C': effects.Include(TCatastropheEffect::CarCap); break;
      case 'D': effects.Include(TCatastropheEffect::DispRates); break;
      case 'V': effects.Include(TCatastropheEffect::Vital); break;
      // Any other first character, including a digit or blank, counts as abundances, so an unknown
      // effect never fails the read.
      default: effects.Include(TCatastropheEffect::Abund); break;
    }
  }
  return effects;
}

DDactionType GetDDAct(const std::string& text) {
  switch (FirstUpper(text)) {
    case 'F': return DDactionType::Fec;
    case 'S': return DDactionType::Surv;
    // An unknown or empty text means both fecundities and survival, with no failure.
    default: return DDactionType::Both;
  }
}

DistType GetDistr(const std::string& text) {
  switch (FirstUpper(text)) {
    case 'L': return DistType::LogNorm;
    case 'N': return DistType::Normal;
    default: FailRead("Invalid distribution type");
  }
}

CorrWithinKind GetCorrWithin(const std::string& text) {
  switch (text.empty() ? '\0' : text[0]) {
    case '1': return CorrWithinKind::FSK;
    case '2': return CorrWithinKind::FSS;
    case '3': return CorrWithinKind::SSS;
    default: FailRead("Invalid \"Uncorrelated parameters\" type");
  }
}

WhenBelowKind GetWhenBelow(const std::string& text) {
  switch (FirstUpper(text)) {
    case 'C': return WhenBelowKind::Count;
    case 'D': return WhenBelowKind::NoCount;
    case 'A': return WhenBelowKind::Dead;
    default: FailRead("Invalid \"WhenBelow\" type");
  }
}

std::string Parse(std::string& line) { return GetNextWord(line, ',', false); }

bool ReadNumber(const std::string& text, double& value) {
  std::string problem;
  return ReadNumber(text, value, problem);
}

bool ReadNumber(const std::string& text, double& value, std::string& problem) {
  const std::string t = Trim(text);
  if (!IsInternalNumber(t)) {
    problem = "\"" + t + "\" is not a number";
    return false;
  }
  const double v = InternalStrToFloatDef(t, 0.0);
  // A Single cannot hold it: it would be saved as "+Inf" and the saved file could not be read.
  if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) {
    // For example, "1e39" parses to a finite double above the float maximum and is refused, while
    // "3e38" is accepted.
    problem = "\"" + t + "\" is beyond the largest value the file can hold (3.4E+38)";
    return false;
  }
  value = v;
  return true;
}

bool ReadInteger(const std::string& text, int32_t& value) {
  int64_t v = 0;
  if (!TryStrToInt(Trim(text), v)) return false;
  // The text is read into 64 bits, so a value such as 3000000000 is seen whole and refused here
  // instead of wrapping to a negative 32-bit number.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  value = int32_t(v);
  return true;
}

bool ReadLeadingInteger(const std::string& line, int32_t& value) {
  // This works on a copy, so the caller's line keeps its first word.
  std::string rest = line;
  return ReadInteger(GetNextWord(rest), value);
}

bool ReadNumberRow(const std::string& line, int count, std::vector<double>& values) {
  std::string problem;
  return ReadNumberRow(line, count, values, problem);
}

bool ReadNumberRow(const std::string& line, int count, std::vector<double>& values, std::string& problem) {
  // The row is 1-based: element 0 stays 0 and elements 1..count take the columns; because the row
  // is zeroed first, a failed read leaves zeros from the bad column on.
  values.assign(std::size_t(count) + 1, 0.0);
  std::string rest = line;
  for (int c = 1; c <= count; ++c) {
    const std::string word = GetNextWord(rest);
    if (word.empty()) {
      problem = "column " + std::to_string(c) + ": a number is missing (" + std::to_string(count) + " are needed)";
      return false;
    }
    // ReadNumber writes its reason into problem, which is then prefixed with the column, e.g.
    // "column 3: \"x\" is not a number".
    if (!ReadNumber(word, values[std::size_t(c)], problem)) {
      problem = "column " + std::to_string(c) + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace vostrel
