// The one-line text form of a distance function.
#include <gtest/gtest.h>

#include "model/distance_function.h"

namespace vostrel {
namespace {

TEST(DistanceFunction, SavedLineUsesTheInternalFormatWithFourDecimals) {
  EXPECT_EQ(SaveTriFunctionTypeToTextFile({0.5f, 2.0f, 1.0f, 123.25f}), "0.5000,2.0000,1.0000,123.2500");
  EXPECT_EQ(SaveTriFunctionTypeToTextLine({-1.0f, 0.1f, 0.0f, 0.0f}), "-1.0000,0.1000,0.0000,0.0000");
  const TriFunctionType f{0.25f, 80.5f, 1.5f, 300.0f};
  EXPECT_EQ(LoadTriFunctionTypeFromTextFile(SaveTriFunctionTypeToTextFile(f)), f);
  // Values four decimals would change are written so that they read back the same.
  const TriFunctionType small{1.4e-5f, 3.3e-4f, 0.123456f, 98765.4321f};
  EXPECT_EQ(LoadTriFunctionTypeFromTextFile(SaveTriFunctionTypeToTextFile(small)), small);
}

TEST(DistanceFunction, MissingOrUnreadableFieldsTakeTheirDefaults) {
  struct Case {
    const char* line;
    TriFunctionType expected;
  };
  const Case cases[] = {
      {"", {0.0f, 0.1f, 0.0f, 0.0f}},
      {"0.3", {0.3f, 0.1f, 0.0f, 0.0f}},
      {"0.3,5", {0.3f, 5.0f, 0.0f, 0.0f}},
      {"x,y,z,w", {0.0f, 0.1f, 0.0f, 0.0f}},
      {"0.3,,2,9", {0.3f, 0.1f, 2.0f, 9.0f}},
      {" 0.3 , 5 ,1,9", {0.3f, 5.0f, 1.0f, 9.0f}},
      {"1,2,3,4,5", {1.0f, 2.0f, 3.0f, 4.0f}},
      {"1;2,3,4", {0.0f, 3.0f, 4.0f, 0.0f}},
      {"1e39,2,-4e38,1e400", {0.0f, 2.0f, 0.0f, 0.0f}},  // beyond a Single
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LoadTriFunctionTypeFromTextLine(c.line), c.expected);
  }
}

}  // namespace
}  // namespace vostrel
