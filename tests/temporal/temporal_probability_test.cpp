// Catastrophe probability files: two columns with carry-over of the factor, lookups,
// corrections and errors.
#include <gtest/gtest.h>

#include "model/temporal_data.h"
#include "temporal/temporal_test_util.h"

namespace vostrel {
namespace {

using test::ExpectError;
using test::TempDir;
using test::WriteDataFile;

// A table with no file answers a one-row range. Every timestep reads probability 0 since the last
// catastrophe and factor 1 since time zero. Index 0 lies below FirstIndex and fails an assertion.
TEST(TemporalProbabilityData, FreshObjectAnswersTheDefaults) {
  TTemporalProbabilityData p;
  EXPECT_EQ(p.Filename(), "");
  EXPECT_EQ(p.FirstIndex(), 1u);
  EXPECT_EQ(p.LastIndex(), 1u);
  for (uint32_t t : {1u, 2u, 1000u}) {
    EXPECT_EQ(p.GetProbSinceLast(t), 0.0f);
    EXPECT_EQ(p.GetProbSinceTime0(t), 1.0f);
  }
  EXPECT_TRUE(p.AllZero());
  EXPECT_THROW(p.GetProbSinceLast(0), EAssertionFailed);
  EXPECT_THROW(p.GetProbSinceTime0(0), EAssertionFailed);
}

// Row 1 has no second number, so its factor is 1. Row 2 sets 0.5, and row 3 again has one number,
// so it carries 0.5 from row 2. Lookups past the last row, such as timestep 10, answer row 3.
TEST(TemporalProbabilityData, OneNumberLinesCarryThePreviousFactor) {
  TempDir dir;
  const std::string path = dir.file("p.pch");
  WriteDataFile(path, "0.1\r\n0.2 0.5\r\n0.3\r\n");
  TTemporalProbabilityData p;
  bool kfs = false;
  ASSERT_TRUE(p.LoadFromFile(path, kfs));
  EXPECT_FALSE(kfs);
  EXPECT_EQ(p.Filename(), path);
  EXPECT_EQ(p.LastIndex(), 3u);
  const float sinceLast[] = {0.1f, 0.2f, 0.3f};
  const float sinceTime0[] = {1.0f, 0.5f, 0.5f};
  for (uint32_t t = 1; t <= 3; ++t) {
    EXPECT_EQ(p.GetProbSinceLast(t), sinceLast[t - 1]) << t;
    EXPECT_EQ(p.GetProbSinceTime0(t), sinceTime0[t - 1]) << t;
  }
  EXPECT_EQ(p.GetProbSinceLast(10), 0.3f);
  EXPECT_EQ(p.GetProbSinceTime0(10), 0.5f);
  EXPECT_FALSE(p.AllZero());
}

// Only the first two numbers of a row are read, and 1.5 stays 1.5, so probabilities above one pass
// unchanged.
TEST(TemporalProbabilityData, TextAfterTheSecondNumberIsIgnoredAndValuesAreNotCappedAtOne) {
  TempDir dir;
  const std::string path = dir.file("p.pch");
  WriteDataFile(path, "1.5 2 comment here\n");
  TTemporalProbabilityData p;
  bool kfs = false;
  p.LoadFromFile(path, kfs);
  EXPECT_EQ(p.GetProbSinceLast(1), 1.5f);
  EXPECT_EQ(p.GetProbSinceTime0(1), 2.0f);
}

// AllZero is true when each row's product of the two columns is zero. In the second case, row 1
// gives 0.5×0, and row 2 carries factor 0, giving 0.2×0.
TEST(TemporalProbabilityData, AllZeroLooksAtTheProductOfBothColumns) {
  TempDir dir;
  const std::string path = dir.file("p.pch");
  struct Case {
    const char* bytes;
    bool allZero;
  };
  const Case cases[] = {
      {"0 1\n0\n", true},
      {"0.5 0\n0.2\n", true},      // the factor 0 is carried to row 2
      {"0 1\n0.2 0\n0\n", true},
      {"0 0\n0.2 1\n", false},
      {"1e-30 1e-30\n", false},    // tiny, but not zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteDataFile(path, c.bytes);
    TTemporalProbabilityData p;
    bool kfs = false;
    p.LoadFromFile(path, kfs);
    EXPECT_EQ(p.AllZero(), c.allZero);
  }
}

// Negative values become 0 in the first column and 1 in the factor, and 3e9 and 5e9 are cut to
// 2147483646. The second load shows that a negative factor alone sets the flag.
TEST(TemporalProbabilityData, CorrectionsOfBothColumns) {
  TempDir dir;
  const std::string path = dir.file("p.pch");
  WriteDataFile(path, "-0.1 -2\n3e9 5e9\n");
  TTemporalProbabilityData p;
  bool kfs = false;
  p.LoadFromFile(path, kfs);
  EXPECT_TRUE(kfs);
  EXPECT_EQ(p.GetProbSinceLast(1), 0.0f);
  EXPECT_EQ(p.GetProbSinceTime0(1), 1.0f);
  EXPECT_EQ(p.GetProbSinceLast(2), float(2147483646.0));
  EXPECT_EQ(p.GetProbSinceTime0(2), float(2147483646.0));

  WriteDataFile(path, "0.1 -2\n");
  bool onlyFactor = false;
  p.LoadFromFile(path, onlyFactor);
  EXPECT_TRUE(onlyFactor);
}

// Each case first loads a good file, so the failure can be seen to clear the name. A blank or
// whitespace-only row, or text where a number must stand, reports its row and column kind. A file
// with no bytes is reported as empty.
TEST(TemporalProbabilityData, ReadErrors) {
  TempDir dir;
  const std::string path = dir.file("p.pch");
  struct Case {
    const char* bytes;
    std::string message;
  };
  const Case cases[] = {
      {"0.1\n\n0.3\n", "Cannot read probability since last catastrophe at row 2 in file " + path},
      {"0.1\n \t\n", "Cannot read probability since last catastrophe at row 2 in file " + path},
      {"x 0.5\n", "Cannot read probability since last catastrophe at row 1 in file " + path},
      {"0.1\n0.2 half\n", "Cannot read probability since time zero at row 2 in file " + path},
      {"", "Temporal probability file \"" + path + "\" is empty"},
  };
  const std::string good = dir.file("good.pch");
  WriteDataFile(good, "0.5\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteDataFile(path, c.bytes);
    TTemporalProbabilityData p;
    bool kfs = false;
    p.LoadFromFile(good, kfs);
    ExpectError<EInOutError>([&] { p.LoadFromFile(path, kfs); }, c.message);
    EXPECT_EQ(p.Filename(), "");
  }
  TTemporalProbabilityData p;
  bool kfs = false;
  const std::string missing = dir.file("none.pch");
  ExpectError<EInOutError>([&] { p.LoadFromFile(missing, kfs); }, "Cannot find file " + missing);
}

// With a comma as the regional separator, both columns accept either form, so 0.25 and 0,75 read
// in the same file.
TEST(TemporalProbabilityData, RegionalDecimalCommaReadsBothColumnsInEitherFormat) {
  TempDir dir;
  test::ScopedRegionalDecimal comma(',');
  const std::string path = dir.file("p.pch");
  WriteDataFile(path, "0.25 0.5\n0,75 0,125\n");
  TTemporalProbabilityData p;
  bool kfs = false;
  p.LoadFromFile(path, kfs);
  EXPECT_EQ(p.GetProbSinceLast(1), 0.25f);
  EXPECT_EQ(p.GetProbSinceTime0(1), 0.5f);
  EXPECT_EQ(p.GetProbSinceLast(2), 0.75f);
  EXPECT_EQ(p.GetProbSinceTime0(2), 0.125f);
}

}  // namespace
}  // namespace vostrel
