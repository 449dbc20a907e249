/*
 * Converts numbers to and from text in two forms: an internal one with '.' as decimal separator
 * and ',' as list separator, and a regional one whose separators come from the environment's
 * locale. It also provides string helpers for words, keywords, quotes, booleans and integers. The
 * format globals and Regional() are process-wide. InitRegionalFormatFromEnvironment sets the
 * separators and LoadFormatSettings sets the rest. The formatters read this state on every call,
 * so a change takes effect at once. Both forms are parsed by ParseNumberAt, with a different
 * separator and different handling of surrounding spaces.
 */
#include "util/strutil.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>

#include "util/errors.h"
#include "util/float_text.h"
#include "util/output.h"
#include "util/settings.h"

namespace vostrel {

unsigned Precision = 7;
unsigned Decimals = 6;
bool MinimizeDecimals = true;
bool MinimizeDecimalPoint = false;
// Mirrors Regional().ListSeparator once InitRegionalFormatFromEnvironment has run.
char ListSeparator = ',';

RegionalFormat& Regional() {
  static RegionalFormat format;
  return format;
}

std::string InitRegionalFormatFromEnvironment() {
  RegionalFormat& r = Regional();
  // Starting from a fresh RegionalFormat means no separator from an earlier call survives a locale
  // that cannot be read.
  r = RegionalFormat{};
  try {
    std::locale loc("");
    const auto& punct = std::use_facet<std::numpunct<char>>(loc);
    r.DecimalSeparator = punct.decimal_point();
  } catch (const std::exception&) {
    r.DecimalSeparator = '.';
  }
  // POSIX locales carry no list separator; where the decimal separator is a comma the usual
  // list separator is the semicolon.
  r.ListSeparator = r.DecimalSeparator == ',' ? ';' : ',';
  ListSeparator = r.ListSeparator;
  if (r.ListSeparator == r.DecimalSeparator) {
    const char* replacement = r.ListSeparator == ',' ? ";" : ",";
    return std::string("The regional list separator and decimal separator are configured to be the same "
                       "character.  We will instead use \"") +
           replacement + "\" as the list separator.";
  }
  // An empty text means there is nothing to tell the user.
  return {};
}

// A snapshot of the current separator and format globals, for code that must format with one fixed
// set of choices.
RegionalNumberFormat RegionalNumberFormat::Current() {
  return {Regional().DecimalSeparator, vostrel::Precision, vostrel::Decimals, vostrel::MinimizeDecimals,
          vostrel::MinimizeDecimalPoint};
}

void LoadFormatSettings(ProgramSettings& settings) {
  int d = settings.ReadInteger("Decimals", 6);
  int p = settings.ReadInteger("Precision", 7);
  // A negative stored value falls back to the default, so Decimals of -1 gives 6 rather than a
  // huge unsigned count.
  Decimals = d < 0 ? 6u : unsigned(d);
  Precision = p < 0 ? 7u : unsigned(p);
  MinimizeDecimals = settings.ReadBool("MinimizeDecimals", true);
  MinimizeDecimalPoint = settings.ReadBool("MinimizeDecimalPoint", false);
}

// ---------------------------------------------------------------------------------------
// Parsing

namespace {

// Parses sign, digits, optional decimal separator and fraction, optional exponent starting
// at text[pos]; on success sets value and pos past the number.
bool ParseNumberAt(const std::string& text, std::size_t& pos, char decimalSep, double& value) {
  std::size_t i = pos;
  std::string buf;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) buf += text[i++];
  // Integer and fraction digits count together, so "5." and ".5" parse while "." and "-" do not.
  std::size_t digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    buf += text[i++];
    ++digits;
  }
  if (i < text.size() && text[i] == decimalSep) {
    // The regional separator is written as '.', so strtod always sees one spelling.
    buf += '.';
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      buf += text[i++];
      ++digits;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exp = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp += text[j++];
    std::size_t expDigits = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      exp += text[j++];
      ++expDigits;
    }
    // An "e" with no digits after it fails the whole number instead of ending it before the "e",
    // so "1e" is rejected; on any failure pos is unchanged.
    if (expDigits == 0) return false;
    buf += exp;
    i = j;
  }
  // An exponent too large for a double, as in "1e999", gives infinity and still counts as a
  // number.
  value = std::strtod(buf.c_str(), nullptr);
  pos = i;
  return true;
}

bool ParseInternal(const std::string& text, double& value) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // Only leading spaces are skipped, so " 1.5" parses while "1.5 " and a leading tab do not.
  if (!ParseNumberAt(text, pos, '.', value)) return false;
  return pos == text.size();
}

bool ParseRegional(const std::string& text, char decimalSep, double& value) {
  // Regional text is trimmed of tabs, line breaks and spaces at both ends first.
  std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t pos = 0;
  if (!ParseNumberAt(t, pos, decimalSep, value)) return false;
  return pos == t.size();
}

bool ParseRegional(const std::string& text, double& value) { return ParseRegional(text, Regional().DecimalSeparator, value); }

void ReplaceAll(std::string& s, char from, char to) {
  if (from == to) return;
  for (char& c : s)
    if (c == from) c = to;
}

}  // namespace

bool IsInternalNumber(const std::string& text) {
  double v;
  return ParseInternal(text, v);
}

double InternalStrToFloatDef(const std::string& text, double def) {
  double v;
  return ParseInternal(text, v) ? v : def;
}

double InternalStrToFloatDefMinMax(const std::string& text, double max, double min, double def) {
  double v = InternalStrToFloatDef(text, def);
  // Min is applied after max, so when min exceeds max the result is min: max 1, min 2 and text "5"
  // give 2.
  if (v > max) v = max;
  if (v < min) v = min;
  return v;
}

// ---------------------------------------------------------------------------------------
// Internal formatting

namespace {

// Removes trailing zeros of the decimals while the character before the last is not the
// decimal separator, so that at least one decimal stays.
std::string TrimDecimalZeros(std::string s, char sep) {
  // Text without the separator, or in exponent form, is left alone; "1.500" becomes "1.5", and
  // "2.000" becomes "2.0".
  if (s.find(sep) == std::string::npos || s.find_first_of("eE") != std::string::npos) return s;
  while (s.size() >= 2 && s.back() == '0' && s[s.size() - 2] != sep) s.pop_back();
  return s;
}

}  // namespace

std::string StrWD(double value, int width, int decimals) {
  if (std::isnan(value)) return std::string(width > 3 ? width - 3 : 0, ' ') + "Nan";
  if (std::isinf(value)) {
    std::string t = value < 0 ? "-Inf" : "+Inf";
    return std::string(width > int(t.size()) ? width - int(t.size()) : 0, ' ') + t;
  }
  // Negative decimals, or a magnitude beyond this bound, select exponent notation.
  if (decimals < 0 || std::fabs(value) > 6.64613997892457936e35) {
    int w = std::max(width, 10);
    // The field is at least 10 wide and 9 of it is taken by sign, first digit, point and the
    // six-character exponent. For example, 12345 at width 12 gets 3 decimals, giving "
    // 1.235E+0004".
    int after = std::min(w - 9, 17);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", after, std::fabs(value));
    // buf is d.dddE[+-]xx; rewrite the exponent with four digits.
    std::string s = buf;
    std::size_t e = s.find('E');
    int exponent = std::atoi(s.c_str() + e + 1);
    char expbuf[16];
    std::snprintf(expbuf, sizeof expbuf, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    // A non-negative value takes a space in the sign's place, so positive and negative numbers
    // line up.
    std::string text = std::string(value < 0 ? "-" : " ") + s.substr(0, e) + expbuf;
    if (int(text.size()) < w) text.insert(0, std::size_t(w) - text.size(), ' ');
    return text;
  }
  std::string s = FixedHalfAway(value, decimals);
  // A negative value that rounds to all zeros, such as text "-0.00", loses its minus.
  if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)) s.erase(0, 1);
  if (int(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), ' ');
  return s;
}

std::string InternalFloatToStrF(int width, int decimals, double value) { return StrWD(value, width, decimals); }

// Width 1 means no padding.
std::string InternalFloatToStr(double value) { return StrWD(value, 1, 11); }

// 2.5 becomes "2.5000" and then "2.5"; exponent text stays as StrWD made it.
std::string InternalFloatToShortStr(double value) { return TrimDecimalZeros(StrWD(value, 1, 4), '.'); }

std::string InternalStdFloatToStr(double value) {
  // Precision serves here as the field width; a whole number prints with no decimals, so 3.0
  // becomes "3" padded to Precision.
  if (MinimizeDecimalPoint && value == std::floor(value) && std::fabs(value) < 1e18) return StrWD(value, int(Precision), 0);
  std::string s = StrWD(value, int(Precision), int(Decimals));
  return MinimizeDecimals ? TrimDecimalZeros(s, '.') : s;
}

namespace {

// The text of to_chars in the internal form: "E" for the exponent, ".0" after a whole number.
std::string InternalCharsText(const char* first, const char* last) {
  std::string s(first, last);
  for (char& c : s)
    if (c == 'e') c = 'E';
  // Whole numbers get ".0", as "3" becomes "3.0"; "1e+20" has become "1E+20" and gains nothing.
  if (s.find_first_of(".En") == std::string::npos) s += ".0";  // "n": inf and nan stay as they are
  return s;
}

}  // namespace

std::string InternalFullFloatToStr(double value, std::size_t maxLength) {
  char buf[400];
  // Plain notation unless it runs long (tiny and huge values); then the shortest of both.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  // Fixed notation longer than 24 characters falls back to the shortest round-trip form; 1e-30
  // then gives "1E-30" instead of 32 characters.
  if (r.ec != std::errc() || r.ptr - buf > 24) r = std::to_chars(buf, buf + sizeof buf, value);
  std::string s = InternalCharsText(buf, r.ptr);
  // While the text is longer than maxLength, it is redone with 16, then 15 significant digits and
  // so on. At 1 digit the loop stops even if the text is still too long.
  for (int digits = 16; s.size() > maxLength && digits >= 1; --digits) {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    s = InternalCharsText(buf, r.ptr);
  }
  return s;
}

std::string TableNumberText(double value) {
  if (!std::isfinite(value)) return {};
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

double SingleDecimal(double value) {
  const float single = float(value);
  // Only a value a float holds exactly is changed: the float's shortest text is read back as a
  // double, so double(0.1f) becomes 0.1.
  if (!std::isfinite(value) || double(single) != value) return value;
  char buf[64];
  // One byte is kept free for the terminator strtod needs.
  const auto end = std::to_chars(buf, buf + sizeof buf - 1, single).ptr;
  *end = '\0';
  return std::strtod(buf, nullptr);
}

std::string ReadingNumberText(double value) {
  if (!std::isfinite(value)) return {};
  char buf[64];
  const double size = std::fabs(value);
  // Whole numbers, and any magnitude from 1e4 up to 1e15, print rounded without decimals, so
  // 12345.6 gives "12346". Other values get four significant digits, so 3.14159 gives "3.142" and
  // 1e15 gives "1e+15".
  if ((value == std::floor(value) || size >= 1e4) && size < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", value == 0 ? 0.0 : value);  // no "-0"
  else
    std::snprintf(buf, sizeof buf, "%.4g", value);
  return buf;
}

// ---------------------------------------------------------------------------------------
// Regional formatting

std::string StdFloatToStr(double value) { return StdFloatToStr(value, RegionalNumberFormat::Current()); }

std::string StdFloatToStr(double value, const RegionalNumberFormat& f) {
  const char sep = f.DecimalSeparator;
  if (f.MinimizeDecimalPoint && value == std::floor(value) && std::fabs(value) < 1e18)
    return FloatToStrFixed(value, int(f.Precision), 0, sep);
  std::string s = FloatToStrFixed(value, int(f.Precision), int(f.Decimals), sep);
  return f.MinimizeDecimals ? TrimDecimalZeros(s, sep) : s;
}

std::string FloatToNiceStr(int precision, int digits, double value) {
  return FloatToNiceStr(precision, digits, value, Regional().DecimalSeparator);
}

std::string FloatToNiceStr(int precision, int digits, double value, char sep) {
  std::string s = FloatToStrFixed(value, precision, digits, sep);
  if (s.find_first_of("eE") != std::string::npos || s.find(sep) == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == sep) s.pop_back();
  return s;
}

double StrToFloatDef(const std::string& text, double def) {
  double v;
  return ParseRegional(text, v) ? v : def;
}

double StrToFloatDef(const std::string& text, double def, char decimalSep) {
  double v;
  return ParseRegional(text, decimalSep, v) ? v : def;
}

bool IsRegionalNumber(const std::string& text) {
  double v;
  return ParseRegional(text, v);
}

std::string InternalStrToRegionalStr(const std::string& text) {
  std::string s = text;
  // Commas are replaced before periods. With decimal ',' and list ';', "1.5" would otherwise
  // become "1,5" and then "1;5".
  ReplaceAll(s, ',', Regional().ListSeparator);
  ReplaceAll(s, '.', Regional().DecimalSeparator);
  return s;
}

std::string RegionalStrToInternalStr(const std::string& text) {
  std::string s = text;
  // The decimal separator is replaced first for the same reason. With decimal ',' and list ';',
  // "1,5;2" becomes "1.5;2" and then "1.5,2"; the other order would give "1.5.2".
  ReplaceAll(s, Regional().DecimalSeparator, '.');
  ReplaceAll(s, Regional().ListSeparator, ',');
  return s;
}

std::string InternalFloatStrToRegionalStr(const std::string& text) {
  return IsInternalNumber(text) ? InternalStrToRegionalStr(text) : text;
}

std::string FloatStrToPeriodDecimalSeperatorStr(const std::string& text) {
  // Only text that is wholly a regional number is changed; anything else comes back as given.
  if (!IsRegionalNumber(text)) return text;
  std::string s = text;
  ReplaceAll(s, Regional().DecimalSeparator, '.');
  return s;
}

std::string FloatStrToSystemDecimalSeparatorStr(const std::string& text) {
  if (!IsInternalNumber(text)) return text;
  std::string s = text;
  ReplaceAll(s, '.', Regional().DecimalSeparator);
  return s;
}

// ---------------------------------------------------------------------------------------
// Other conversions

int SignificantDecimalPlaces(int max, double value) {
  std::string s = FloatToStrFixed(value, 18, max, '.');
  std::size_t dot = s.find('.');
  // The result is the position of the last non-zero decimal, so 2.5 with max 6 gives "2.500000"
  // and 1. Exponent text, or text without a point, gives 0.
  if (dot == std::string::npos || s.find_first_of("eE") != std::string::npos) return 0;
  int last = 0;
  for (std::size_t i = dot + 1; i < s.size(); ++i)
    if (s[i] != '0') last = int(i - dot);
  return last;
}

bool StrToBool(const std::string& text) {
  // Matching ignores letter case but not spaces, so " yes" throws EConvertError.
  std::string t = LowerCase(text);
  if (t == "yes" || t == "y" || t == "true" || t == "t" || t == "1") return true;
  if (t == "no" || t == "n" || t == "false" || t == "f" || t == "0") return false;
  throw EConvertError("Cannot convert \"" + t + "\" to Boolean");
}

std::string YesNoStr(bool value) { return value ? "Yes" : "No"; }
std::string BoolStr(bool value) { return value ? "True" : "False"; }

bool TryStrToInt(const std::string& text, int64_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  int base = 10;
  // "$" or "0x" selects hex; a prefix or sign with no digits after it fails.
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    int digit;
    char c = text[i];
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    v = v * base + digit;
    // Checking after each digit against 2^32 keeps the running value far from int64 overflow,
    // however long the text.
    if (v > int64_t(1) << 32) return false;
  }
  v = neg ? -v : v;
  // Decimal text must fit int32. Hex text may reach UINT32_MAX, and values above INT32_MAX become
  // the same bits as an int32, so "$FFFFFFFF" gives -1.
  if (v < INT32_MIN || v > (base == 16 ? int64_t(UINT32_MAX) : int64_t(INT32_MAX))) return false;
  if (base == 16 && v > INT32_MAX) v = int32_t(uint32_t(v));  // hex spells the bit pattern
  value = v;
  return true;
}

int32_t StrToIntDef(const std::string& text, int32_t def) {
  int64_t v;
  return TryStrToInt(text, v) ? int32_t(v) : def;
}

bool PartialCompare(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// nearbyint follows the current rounding mode, which by default rounds halves to even: 2.5 gives 2
// and 3.5 gives 4.
int64_t RoundHalfEven(double value) { return int64_t(std::nearbyint(value)); }

std::string UpperCase(std::string text) {
  // Only ASCII letters change case.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// ---------------------------------------------------------------------------------------
// Tokenizers and strings

bool IsWhiteSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

std::string GetNextWord(std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  std::size_t j = i;
  while (j < text.size() && !IsWhiteSpace(text[j])) ++j;
  std::string word = text.substr(i, j - i);
  // The word is removed but the whitespace after it stays: "  ab cd" returns "ab" and leaves "
  // cd". Text holding only whitespace returns an empty word and empties the text.
  text.erase(0, j);
  return word;
}

std::string GetNextToken(std::string& text) { return GetNextWord(text); }

std::string GetNextWord(std::string& text, char delimiter, bool eatSpaces) {
  std::size_t i = 0;
  if (eatSpaces)
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  std::size_t j = text.find(delimiter, i);
  std::string word;
  if (j == std::string::npos) {
    word = text.substr(i);
    text.clear();
  } else {
    word = text.substr(i, j - i);
    // The delimiter is consumed but the word keeps any trailing spaces: "a , b" with ',' returns
    // "a " and leaves " b".
    text.erase(0, j + 1);
  }
  return word;
}

std::string GetNextToken(std::string& text, char delimiter) { return GetNextWord(text, delimiter, true); }

void SplitKeywordAndValue(const std::string& text, char delimiter, std::string& keyword, std::string& value) {
  // The split is at the first delimiter only, so "a=b=c" gives keyword "a" and value "b=c".
  std::size_t p = text.find(delimiter);
  if (p == std::string::npos) {
    keyword = Trim(text);
    value.clear();
  } else {
    keyword = Trim(text.substr(0, p));
    value = Trim(text.substr(p + 1));
  }
}

std::string StripQuotes(const std::string& text) {
  // Text that does not start with a quote is returned unchanged, even if it ends with one.
  if (text.empty() || (text[0] != '\'' && text[0] != '"')) return text;
  if (text.size() == 1) throw EConvertError("StripQuotes: mismatched quotes (1 character string)");
  // The closing character must be the opening quote: "'abc'" gives abc, while a double quote
  // closed by a single one throws.
  if (text.back() != text.front())
    throw EConvertError(std::string("StripQuotes: mismatched quotes (\"") + text.front() + "\" and \"" + text.back() + "\")");
  return text.substr(1, text.size() - 2);
}

std::string LeftTrim(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  return text.substr(i);
}

std::string RightTrim(const std::string& text) {
  std::size_t n = text.size();
  while (n > 0 && IsWhiteSpace(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string Trim(const std::string& text) { return RightTrim(LeftTrim(text)); }

std::string FillStr(char ch, int count) { return count > 0 ? std::string(std::size_t(count), ch) : std::string(); }
std::string Spaces(int count) { return FillStr(' ', count); }
bool CharInStr(char ch, const std::string& text) { return text.find(ch) != std::string::npos; }

std::size_t RPos(const std::string& sub, const std::string& text) {
  std::size_t p = text.rfind(sub);
  // The position is one-based, with 0 for absent: "b" in "abcb" gives 4. An empty sub gives the
  // text's size plus one.
  return p == std::string::npos ? 0 : p + 1;
}

std::string SafeFormat(const std::string& format, FmtArgs args) {
  try {
    // On a failure the error is shown in a box and its text is returned in place of the message,
    // so the caller still gets a string.
    return Format(format, args);
  } catch (const std::exception& e) {
    std::string text = "Could not create message from format \"" + format + "\" because: " + e.what() + " (" +
                       ExceptionClassName(e) + ")";
    ShowMessageBox(MessageKind::Error, text);
    return text;
  }
}

void SaveToFile(const std::string& text, const std::string& filename) {
  std::ofstream out(filename, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + filename + "\"");
  out << text;
  out.close();
  // Checking after close also catches a failure that only shows when the buffered output is
  // flushed.
  if (!out) throw EInOutError("Cannot write file \"" + filename + "\"");
}

}  // namespace vostrel
