#pragma once
// Text and number utilities: the internal number format (always "." and ","), the user's
// regional format (for display and entry only), the fixed-width "w:d" form of the files,
// tokenizers, Boolean texts and small string helpers.
//
// Every routine that parses returns a default instead of throwing; only StrToBool,
// StripQuotes and Format raise.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

namespace vostrel {

// ---- formatting settings (loaded from the program settings at start-up) ----
extern unsigned Precision;          // width (internal) or significant digits (regional)
extern unsigned Decimals;           // decimals of the standard float format
extern bool MinimizeDecimals;       // strip trailing zeros, keeping one decimal
extern bool MinimizeDecimalPoint;   // whole numbers without decimals
extern char ListSeparator;          // the regional list separator

// The user's regional number format, read from the locale environment at start-up and
// then fixed. Tests may set it directly.
struct RegionalFormat {
  char DecimalSeparator = '.';
  char ListSeparator = ',';
};
RegionalFormat& Regional();
// Reads LC_ALL / LC_NUMERIC / LANG through the C++ locale; falls back to "." and ",".
// Returns the start-up warning text when list and decimal separators coincide (empty otherwise).
std::string InitRegionalFormatFromEnvironment();
// Loads Precision, Decimals, MinimizeDecimals, MinimizeDecimalPoint from the program settings.
class ProgramSettings;
void LoadFormatSettings(ProgramSettings& settings);

// The regional number format as one value: the decimal separator and the settings of the
// standard float format. A report that takes it as a parameter can be written in a format
// other than the program's (tests write every report under "." and ",").
struct RegionalNumberFormat {
  char DecimalSeparator = '.';
  unsigned Precision = 7;
  unsigned Decimals = 6;
  bool MinimizeDecimals = true;
  bool MinimizeDecimalPoint = false;
  // The program's format: Regional() and the formatting settings above.
  static RegionalNumberFormat Current();
};

// ---- internal number format ----
bool IsInternalNumber(const std::string& text);
double InternalStrToFloatDef(const std::string& text, double def);
double InternalStrToFloatDefMinMax(const std::string& text, double max, double min, double def);

// The fixed-width writer form "w:d": fixed point with d decimals padded left to w; the
// exponent form when d < 0 or |value| > 6.64613997892457936e35.
std::string StrWD(double value, int width, int decimals);
std::string InternalFloatToStrF(int width, int decimals, double value);
std::string InternalFloatToStr(double value);       // 1:11
std::string InternalFloatToShortStr(double value);  // 1:4, trailing zeros trimmed
std::string InternalStdFloatToStr(double value);    // Precision:Decimals with the minimizing rules
// Full precision, for numbers a file stores whatever the display preferences: the shortest text
// that reads back as the same value ("1.0" for a whole number, "E" before an exponent); when that
// is longer than maxLength, the value with as many significant digits as fit.
std::string InternalFullFloatToStr(double value, std::size_t maxLength = std::string::npos);
// The numbers of the program's tables (CSV files): the shortest text that reads back as the same
// double ("0.05", "267.85", "3", "1e-05"; never the noise of a binary fraction such as
// 0.050000000000000003), empty for a value that is not finite (one a run could not give).
std::string TableNumberText(double value);
// A value held in single precision (a result the model accumulates in float), as the decimal it
// stands for: the shortest text that reads back as the float, read as a double. 231.8f is
// 231.8000030517578 as a double and 231.8 here. A value no float holds exactly is kept as it is.
double SingleDecimal(double value);
// A number for reading in a report: four significant digits ("0.05", "267.9", "8.967e-05"); a
// whole number, and any number from 10000 up, whole ("512", "12346"); empty when not finite.
std::string ReadingNumberText(double value);

// ---- regional format ----
std::string StdFloatToStr(double value);
std::string StdFloatToStr(double value, const RegionalNumberFormat& format);
std::string FloatToNiceStr(int precision, int digits, double value);
std::string FloatToNiceStr(int precision, int digits, double value, char decimalSep);
double StrToFloatDef(const std::string& text, double def);
double StrToFloatDef(const std::string& text, double def, char decimalSep);
bool IsRegionalNumber(const std::string& text);
std::string InternalStrToRegionalStr(const std::string& text);
std::string RegionalStrToInternalStr(const std::string& text);
std::string InternalFloatStrToRegionalStr(const std::string& text);
std::string FloatStrToPeriodDecimalSeperatorStr(const std::string& text);
std::string FloatStrToSystemDecimalSeparatorStr(const std::string& text);

// ---- other conversions ----
int SignificantDecimalPlaces(int max, double value);
bool StrToBool(const std::string& text);  // raises EConvertError
std::string YesNoStr(bool value);
std::string BoolStr(bool value);
bool TryStrToInt(const std::string& text, int64_t& value);  // integer syntax of the options
int32_t StrToIntDef(const std::string& text, int32_t def);
bool PartialCompare(const std::string& text, const std::string& prefix);
// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double value);
std::string UpperCase(std::string text);  // ASCII letters only
std::string LowerCase(std::string text);
bool SameText(const std::string& a, const std::string& b);  // case-insensitive (ASCII)

// ---- tokenizers (consume from text) ----
bool IsWhiteSpace(char c);  // tab, LF, CR, blank
std::string GetNextWord(std::string& text);
std::string GetNextToken(std::string& text);
std::string GetNextWord(std::string& text, char delimiter, bool eatSpaces);
std::string GetNextToken(std::string& text, char delimiter);
void SplitKeywordAndValue(const std::string& text, char delimiter, std::string& keyword, std::string& value);
std::string StripQuotes(const std::string& text);  // raises EConvertError on mismatch
std::string Trim(const std::string& text);
std::string LeftTrim(const std::string& text);
std::string RightTrim(const std::string& text);
std::string FillStr(char ch, int count);
std::string Spaces(int count);
bool CharInStr(char ch, const std::string& text);
// 1-based position of the last occurrence, 0 when absent.
std::size_t RPos(const std::string& sub, const std::string& text);

// ---- formatting with a Delphi-like format string (%s %d %u %f %g %e %x %%, width, precision) ----
class FmtArg {
 public:
  FmtArg(int v) : v_(int64_t(v)) {}
  FmtArg(unsigned v) : v_(int64_t(v)) {}
  FmtArg(long v) : v_(int64_t(v)) {}
  FmtArg(unsigned long v) : v_(int64_t(v)) {}
  FmtArg(long long v) : v_(int64_t(v)) {}
  FmtArg(unsigned long long v) : v_(int64_t(v)) {}
  FmtArg(double v) : v_(v) {}
  FmtArg(float v) : v_(double(v)) {}
  FmtArg(const char* v) : v_(std::string(v)) {}
  FmtArg(std::string v) : v_(std::move(v)) {}
  const std::variant<int64_t, double, std::string>& value() const { return v_; }

 private:
  std::variant<int64_t, double, std::string> v_;
};
using FmtArgs = std::initializer_list<FmtArg>;
// Raises EConvertError when the format does not fit the arguments.
std::string Format(const std::string& format, FmtArgs args);
// Never raises: a failure gives the substitute text, which is also shown as an error box.
std::string SafeFormat(const std::string& format, FmtArgs args);

// Writes the text to a new file (bytes as given). Raises EInOutError on failure.
void SaveToFile(const std::string& text, const std::string& filename);

}  // namespace vostrel
