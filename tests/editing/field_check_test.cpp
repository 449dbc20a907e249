// Typed numbers of the dialogs: reading them in the regional format, the range checks at and
// just beyond their limits, and the texts of the refusals.
#include <gtest/gtest.h>

#include "editing/field_check.h"
#include "util/strutil.h"

namespace vostrel::test {
namespace {

class RegionalComma : public ::testing::Test {
 protected:
  void SetUp() override { Regional() = {',', ';'}; }
  void TearDown() override { Regional() = saved; }
  RegionalFormat saved = Regional();
};

TEST_F(RegionalComma, ReadsTheRegionalDecimalSeparator) {
  EXPECT_EQ(ParseRegionalNumber(" 0,25 "), 0.25);
  EXPECT_EQ(ParseRegionalNumber("-3"), -3.0);
  EXPECT_FALSE(ParseRegionalNumber("abc"));
  EXPECT_FALSE(ParseRegionalNumber(""));
  EXPECT_EQ(ParseInternalNumber("0.25"), 0.25);
  EXPECT_EQ(LimitText(0.5), "0,5");
  EXPECT_EQ(RangeMessage("Number must be ", 0, 99999999, "."), "Number must be between 0 and 99999999.");
}

TEST(FieldCheck, RangeLimitsAndRefusals) {
  const std::string msg = "Number must be between 0 and 1";
  struct Case {
    TTypedNumber value;
    bool whole;
    bool accepted;
  };
  const Case cases[] = {
      {0.0, false, true},     {1.0, false, true},    {-1e-9, false, false}, {1.000001, false, false},
      {std::nullopt, false, false}, {0.5, true, false}, {1.0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? *c.value : -999);
    const std::string refusal = c.whole ? CheckWholeRange(c.value, 0, 1, msg) : CheckRange(c.value, 0, 1, msg);
    EXPECT_EQ(refusal, c.accepted ? "" : msg);
  }
  EXPECT_EQ(NotANumberMessage("x1"), "\"x1\" is not a valid number.");
}

}  // namespace
}  // namespace vostrel::test
