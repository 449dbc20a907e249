// The short number format of the results block.

#include <gtest/gtest.h>

#include "results/short_number.h"
#include "util/strutil.h"

namespace vostrel {
namespace {

TEST(ShortNumber, Cases) {
  struct Case {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, "0"},          {5.0f, "5.000"},       {50.0f, "50.00"},        {10.1f, "10.100"},
      {500.0f, "500.0"},    {0.5f, "0.5000"},      {0.12345f, "0.1235"},    {0.001f, "0.0010"},
      {123456.7f, "123457"}, {12345.6f, "12346"},  {999.9f, "999.9"},       {1000.0f, "1000"},
      {105.0f, "105.00"},   {106.0f, "106.0"},     {1.5e9f, "1.5E+0009"},   {2e9f, "2.0E+0009"},
      {0.0002f, "2.0E-0004"}, {-3.0f, "-3.0E+0000"}, {1.7e38f, "1.7E+0038"}, {9.9e8f, "990000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(RStr(c.x), c.text) << c.x;
}

TEST(ShortNumber, LargeValuesOfTheFixedFieldsTakeTheExponentForm) {
  EXPECT_EQ(StrWD(1.7e38, 1, 0), " 1.7E+0038");
  EXPECT_EQ(StrWD(12.25, 3, 1), "12.3");
  EXPECT_EQ(StrWD(7, 3, 0), "  7");
}

}  // namespace
}  // namespace vostrel
