// Number formats: internal parsing, the fixed-width writer form, the standard formats and the
// regional conversions.
#include <gtest/gtest.h>

#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {
namespace {

// Restores the regional format and the formatting settings after each test.
class NumberFormatTest : public ::testing::Test {
 protected:
  // Regional() hands out the process-wide format by reference, so saving it here and assigning it
  // back in TearDown undoes UseDecimalComma. The display settings are reset to fixed values rather
  // than saved ones.
  void SetUp() override { saved_ = Regional(); }
  void TearDown() override {
    Regional() = saved_;
    Precision = 7;
    Decimals = 6;
    MinimizeDecimals = true;
    MinimizeDecimalPoint = false;
  }
  // A comma decimal point with a semicolon list separator makes the regional forms below
  // distinguishable from the internal period-and-comma form.
  void UseDecimalComma() {
    Regional().DecimalSeparator = ',';
    Regional().ListSeparator = ';';
  }
  RegionalFormat saved_;
};

TEST_F(NumberFormatTest, InternalParsing) {
  struct Case {
    const char* text;
    bool isNumber;
    double value;
  } cases[] = {
      {" 2.5", true, 2.5}, {"2.5 ", false, 0}, {"2,5", false, 0}, {"1e3", true, 1000},
      {"-0.25", true, -0.25}, {"+3", true, 3}, {"", false, 0}, {".5", true, 0.5},
      {"5.", true, 5}, {"1e", false, 0}, {"e3", false, 0}, {"2.5E-2", true, 0.025}, {"abc", false, 0},
  };
  // Internal parsing allows leading but not trailing blanks, only a period as the point, a sign, a
  // bare leading or trailing point, and an exponent only with digits on both sides. Empty text is
  // no number.
  for (const Case& c : cases) {
    EXPECT_EQ(IsInternalNumber(c.text), c.isNumber) << c.text;
    EXPECT_DOUBLE_EQ(InternalStrToFloatDef(c.text, -99), c.isNumber ? c.value : -99) << c.text;
  }
  EXPECT_DOUBLE_EQ(InternalStrToFloatDefMinMax("5", 1, 0, 0.5), 1);
  EXPECT_DOUBLE_EQ(InternalStrToFloatDefMinMax("-5", 1, 0, 0.5), 0);
  EXPECT_DOUBLE_EQ(InternalStrToFloatDefMinMax("x", 1, 0, 0.5), 0.5);
}

TEST_F(NumberFormatTest, WidthAndDecimalsForm) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {3, 5, 3, "3.000"},        {3, 8, 3, "   3.000"},     {-3, 8, 3, "  -3.000"},
      {12.5, 1, 0, "13"},        {-0.125, 1, 2, "-0.13"},   {9.995, 1, 2, "9.99"},
      {99.5, 1, 0, "100"},        {1234.5678, 3, 2, "1234.57"},
      {2e-8, 10, -1, " 2.0E-0008"}, {-2e-8, 10, -1, "-2.0E-0008"}, {1.5e-7, 12, -1, " 1.500E-0007"},
      {7e40, 10, 2, " 7.0E+0040"}, {0.00012345, 5, -1, " 1.2E-0004"},
  };
  // Width pads on the left and never cuts digits, so 1234.57 comes out whole at width 3. Decimals
  // -1 picks exponent form, where a wider field gets more mantissa digits: width 10 gives "2.0",
  // width 12 gives "1.500". 9.995 gives 9.99 because its stored double lies just below the tie.
  for (const Case& c : cases)
    EXPECT_EQ(StrWD(c.value, c.width, c.decimals), c.text) << c.value << ":" << c.width << ":" << c.decimals;
  // Widths above 26 keep 17 digits after the point and pad with blanks.
  std::string wide = StrWD(1.0 / 3, 30, -1);
  // The 30 characters are a blank for the sign, 19 mantissa characters and a 6-character exponent,
  // which make 26, plus 4 padding blanks in front.
  EXPECT_EQ(wide.size(), 30u);
  EXPECT_EQ(wide, "     3.33333333333333315E-0001");
}

TEST_F(NumberFormatTest, InternalStandardForms) {
  // InternalFloatToStr keeps 11 decimals. The short form rounds 0.12345 to four significant
  // digits, but a whole number still keeps ".0".
  EXPECT_EQ(InternalFloatToStr(0.5), "0.50000000000");
  EXPECT_EQ(InternalFloatToShortStr(2.5), "2.5");
  EXPECT_EQ(InternalFloatToShortStr(3), "3.0");
  EXPECT_EQ(InternalFloatToShortStr(0.12345), "0.1235");
  EXPECT_EQ(InternalStdFloatToStr(1), "1.0");
  EXPECT_EQ(InternalStdFloatToStr(0.25), "0.25");
  EXPECT_EQ(InternalStdFloatToStr(1234567.5), "1234567.5");
  // With MinimizeDecimals off, the point is followed by Decimals digits. With MinimizeDecimalPoint
  // on, a whole number loses its point and is right-aligned in seven characters.
  MinimizeDecimals = false;
  EXPECT_EQ(InternalStdFloatToStr(0.25), "0.250000");
  MinimizeDecimalPoint = true;
  EXPECT_EQ(InternalStdFloatToStr(4), "      4");
}

TEST_F(NumberFormatTest, RegionalForms) {
  EXPECT_EQ(StdFloatToStr(0.25), "0.25");
  EXPECT_EQ(StdFloatToStr(1), "1.0");
  EXPECT_EQ(StdFloatToStr(1.0 / 3), "0.333333");
  EXPECT_EQ(FloatToNiceStr(15, 3, 12.5), "12.5");
  EXPECT_EQ(FloatToNiceStr(15, 3, 12), "12");
  // Under comma decimals, StrToFloatDef trims blanks and rejects the period form. The list
  // converters swap both separators, and text whose dot is not between digits stays unchanged.
  UseDecimalComma();
  EXPECT_EQ(StdFloatToStr(2.5), "2,5");
  EXPECT_EQ(FloatToNiceStr(15, 2, 0.125), "0,13");
  EXPECT_DOUBLE_EQ(StrToFloatDef(" 1,5 ", -1), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloatDef("1.5", -1), -1);
  EXPECT_TRUE(IsRegionalNumber("-2,5e1"));
  EXPECT_FALSE(IsRegionalNumber("  "));
  EXPECT_EQ(InternalStrToRegionalStr("1.5,2.5"), "1,5;2,5");
  EXPECT_EQ(RegionalStrToInternalStr("1,5;2,5"), "1.5,2.5");
  EXPECT_EQ(InternalFloatStrToRegionalStr("1.5"), "1,5");
  EXPECT_EQ(InternalFloatStrToRegionalStr("pop.kch"), "pop.kch");
  EXPECT_EQ(FloatStrToPeriodDecimalSeperatorStr("3,25"), "3.25");
  EXPECT_EQ(FloatStrToSystemDecimalSeparatorStr("3.25"), "3,25");
  EXPECT_EQ(FloatStrToSystemDecimalSeparatorStr("x.y"), "x.y");
}

TEST_F(NumberFormatTest, SignificantDecimalPlaces) {
  EXPECT_EQ(SignificantDecimalPlaces(3, 100.5), 1);
  EXPECT_EQ(SignificantDecimalPlaces(3, 12), 0);
  EXPECT_EQ(SignificantDecimalPlaces(3, 0.1234), 3);
  EXPECT_EQ(SignificantDecimalPlaces(6, 0.25), 2);
}

// Exact ties round away from zero; values that only print like ties (1.005 is stored a little
// below) and values next to a tie keep glibc's rounding, at small and large magnitudes and
// beyond the decimals where 10^decimals is exact.
TEST_F(NumberFormatTest, FixedHalfAwayRoundsTiesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } const cases[] = {
      {0.125, 2, "0.13"},         {-0.125, 2, "-0.13"},       {2.5, 0, "3"},
      {0.5, 0, "1"},              {-0.5, 0, "-1"},            {9.5, 0, "10"},
      {99.995, 2, "100.00"},      {0.375, 2, "0.38"},         {1.005, 2, "1.00"},
      {0.12500001, 2, "0.13"},    {0.12499999, 2, "0.12"},    {0.0, 3, "0.000"},
      {1099511627776.5, 0, "1099511627777"},                  {0.5 / 1048576.0, 20, "0.00000047683715820313"},
      {0x1p-30, 30, "0.000000000931322574615478515625"},     {0x1p-31, 30, "0.000000000465661287307739257813"},
      {1234567.25, 1, "1234567.3"}, {0.8, 6, "0.800000"},     {0.34, 7, "0.3400000"},
  };
  // Exact ties include binary fractions beyond 10^decimals. 2^-31 has 31 decimals ending in
  // ...2578125, so at 30 decimals it is a tie and rounds away to ...257813. Likewise, 2^-21 at 20
  // decimals ends in ...20313.
  for (const Case& c : cases) EXPECT_EQ(FixedHalfAway(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST_F(NumberFormatTest, IntegersBooleansAndRounding) {
  // A leading $ reads hexadecimal, so $1F gives 31. Trailing junk, empty text and values beyond
  // int all give the default.
  EXPECT_EQ(StrToIntDef("42", -1), 42);
  EXPECT_EQ(StrToIntDef("-7", 0), -7);
  EXPECT_EQ(StrToIntDef("$1F", 0), 31);
  EXPECT_EQ(StrToIntDef("12x", -1), -1);
  EXPECT_EQ(StrToIntDef("", -1), -1);
  EXPECT_EQ(StrToIntDef("99999999999", -1), -1);
  // Ties go to the even neighbour, so -2.5 rounds to -2, not -3.
  EXPECT_EQ(RoundHalfEven(12.5), 12);
  EXPECT_EQ(RoundHalfEven(13.5), 14);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  for (const char* t : {"yes", "Y", "TRUE", "t", "1"}) EXPECT_TRUE(StrToBool(t)) << t;
  for (const char* t : {"no", "N", "False", "f", "0"}) EXPECT_FALSE(StrToBool(t)) << t;
  try {
    StrToBool("Maybe");
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    // The message shows the input lowercased, "maybe".
    EXPECT_STREQ(e.what(), "Cannot convert \"maybe\" to Boolean");
  }
  EXPECT_EQ(YesNoStr(true), "Yes");
  EXPECT_EQ(BoolStr(false), "False");
}

TEST_F(NumberFormatTest, FullPrecisionFormIgnoresTheDisplaySettings) {
  struct Case {
    double value;
    std::size_t maxLength;
    const char* text;
  } cases[] = {
      {0.125, std::string::npos, "0.125"},
      {1.0, std::string::npos, "1.0"},
      {0.0, std::string::npos, "0.0"},
      {-2.5, std::string::npos, "-2.5"},
      {1.0 / 3.0, std::string::npos, "0.3333333333333333"},
      {1e-30, std::string::npos, "1E-30"},
      {1.0 / 3.0, 10, "0.33333333"},
      {123456789012.0, 10, "1.2346E+11"},
      {2.0, 10, "2.0"},
  };
  // Each case is checked under two display settings, and the output must not change. Without a
  // length cap, the text is what reads back exactly. A cap of 10 shortens the digits, or switches
  // to exponent form, to fit.
  for (bool shortDisplay : {false, true}) {
    Decimals = shortDisplay ? 2 : 6;
    Precision = shortDisplay ? 4 : 7;
    MinimizeDecimalPoint = shortDisplay;
    for (const Case& c : cases) EXPECT_EQ(InternalFullFloatToStr(c.value, c.maxLength), c.text) << c.value;
  }
  // Every value reads back exactly.
  for (double v : {0.1, 2.0 / 3.0, 1e-7, 6.02214076e23, -123.456, 4.9e-324})
    EXPECT_EQ(InternalStrToFloatDef(InternalFullFloatToStr(v), 0.0), v) << InternalFullFloatToStr(v);
}

}  // namespace
}  // namespace vostrel
