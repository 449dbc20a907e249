// Reading temporal change tables of reals and of whole numbers, their lookups and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "model/temporal_data.h"
#include "temporal/temporal_test_util.h"

namespace vostrel {
namespace {

using test::ExpectError;
using test::TempDir;
using test::WriteDataFile;

// Row 2 has one value, so (2,2) falls back to that row's last value, 30. Timesteps past the end
// use row 2, and stages past the end use the row's last value, so (1,3) gives 20 and (5,3) gives
// 30. FileSize 11 counts the CRLF bytes: 7 for row 1 plus 4 for row 2.
TEST(TemporalChangeData, ShortRowsArePaddedAndLookupsClampToTheLastRowAndColumn) {
  TempDir dir;
  const std::string path = dir.file("a.fch");
  WriteDataFile(path, "10 20\r\n30\r\n");
  TTemporalChangeData t;
  bool kfs = false;
  ASSERT_TRUE(t.LoadFromFile(path, kfs));
  EXPECT_FALSE(kfs);
  EXPECT_EQ(t.Filename(), path);
  EXPECT_EQ(t.FileSize(), 11);
  EXPECT_EQ(t.GetLastTimestep(), 2u);
  EXPECT_EQ(t.GetLastStage(), 2u);
  EXPECT_EQ(t.GetTimeStageValue(1, 1), 10.0f);
  EXPECT_EQ(t.GetTimeStageValue(1, 2), 20.0f);
  EXPECT_EQ(t.GetTimeStageValue(2, 1), 30.0f);
  EXPECT_EQ(t.GetTimeStageValue(2, 2), 30.0f);
  EXPECT_EQ(t.GetTimeStageValue(5, 3), 30.0f);
  EXPECT_EQ(t.GetTimeStageValue(1, 3), 20.0f);
  EXPECT_FALSE(t.AllZero());
  EXPECT_TRUE(t.AllNotEqualTo(1.0f));
  EXPECT_FALSE(t.AllNotEqualTo(30.0f));
}

// Padded to the longest row, 20000 one-value rows and one row of 20000 values would take 400
// million cells (1.6 GB) for a file of 130 kB; the table keeps only what was read.
TEST(TemporalChangeData, ManyShortRowsBesideOneLongRowCostOnlyTheirOwnValues) {
  // Row 1 holds 1 to 20000, and rows 2 to 20000 hold r mod 7. Row 9 therefore gives 9 mod 7 = 2 at
  // any stage. Both kinds of table read the same file and report the same stage count.
  TempDir dir;
  constexpr int kLong = 20000;
  std::string text;
  for (int c = 1; c <= kLong; ++c) text += std::to_string(c) + " ";
  text += "\r\n";
  for (int r = 2; r <= kLong; ++r) text += std::to_string(r % 7) + "\r\n";
  const std::string path = dir.file("wide.kch");
  WriteDataFile(path, text);
  bool kfs = false;
  TTemporalChangeData reals;
  ASSERT_TRUE(reals.LoadFromFile(path, kfs));
  TTemporalChangeDataI whole;
  ASSERT_TRUE(whole.LoadFromFile(path, kfs));
  EXPECT_EQ(reals.GetLastTimestep(), uint32_t(kLong));
  EXPECT_EQ(reals.GetLastStage(), uint32_t(kLong));
  EXPECT_EQ(whole.GetLastStage(), uint32_t(kLong));
  EXPECT_EQ(reals.GetTimeStageValue(1, kLong), float(kLong));
  EXPECT_EQ(reals.GetTimeStageValue(1, kLong + 5), float(kLong));
  EXPECT_EQ(reals.GetTimeStageValue(9, 1), 2.0f);
  EXPECT_EQ(reals.GetTimeStageValue(9, kLong), 2.0f);
  EXPECT_EQ(whole.GetTimeStageValue(kLong, 3), kLong % 7);
  EXPECT_TRUE(reals.AllNotEqualTo(float(kLong + 1)));
  EXPECT_FALSE(reals.AllZero());
}

TEST(TemporalChangeData, WhiteSpaceLineEndsAndByteOrderMarks) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each file holds the rows "0.5 1.5" and "2"; line ends and encodings differ.
  auto utf16 = [](const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char ch : ascii) {
      bytes += bigEndian ? '\0' : ch;
      bytes += bigEndian ? ch : '\0';
    }
    return bytes;
  };
  const Case cases[] = {
      {"LF, no final line break", "0.5 1.5\n2"},
      {"tabs and blanks", "  0.5\t\t1.5  \r\n\t2 \r\n"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "0.5 1.5\r\n2\r\n"},
      {"UTF-16 LE", utf16("0.5\t1.5\r\n2\r\n", false)},
      {"UTF-16 BE", utf16("0.5 1.5\n2", true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDataFile(dir.file("t.fch"), c.bytes);
    TTemporalChangeData t;
    bool kfs = false;
    ASSERT_NO_THROW(t.LoadFromFile(dir.file("t.fch"), kfs));
    EXPECT_EQ(t.GetLastTimestep(), 2u);
    EXPECT_EQ(t.GetLastStage(), 2u);
    EXPECT_EQ(t.GetTimeStageValue(1, 1), 0.5f);
    EXPECT_EQ(t.GetTimeStageValue(1, 2), 1.5f);
    // (2,2) checks that row 2's single value also answers stage 2 in every encoding.
    EXPECT_EQ(t.GetTimeStageValue(2, 2), 2.0f);
  }
}

TEST(TemporalChangeData, CorrectionsSetTheFlagAndNeverClearIt) {
  TempDir dir;
  const std::string path = dir.file("c.fch");
  // Row 1 shows -5 corrected to 0, and 3e9, 2147483647 and 1e999 each corrected to 2147483646. The
  // -0 in row 2 reads as 0.
  WriteDataFile(path, "-5 3e9 2147483647 1e999\n7 0 -0 2147483646\n");
  TTemporalChangeData t;
  bool kfs = false;
  t.LoadFromFile(path, kfs);
  EXPECT_TRUE(kfs);
  EXPECT_EQ(t.GetTimeStageValue(1, 1), 0.0f);
  EXPECT_EQ(t.GetTimeStageValue(1, 2), float(2147483646.0));
  EXPECT_EQ(t.GetTimeStageValue(1, 3), float(2147483646.0));
  EXPECT_EQ(t.GetTimeStageValue(1, 4), float(2147483646.0));
  EXPECT_EQ(t.GetTimeStageValue(2, 3), 0.0f);

  // A clean file leaves a set flag set, and does not set a clear one.
  WriteDataFile(path, "1 2\n");
  // A load only ever sets the flag and never clears it, so kfs keeps the true from the first load.
  t.LoadFromFile(path, kfs);
  EXPECT_TRUE(kfs);
  bool clean = false;
  t.LoadFromFile(path, clean);
  EXPECT_FALSE(clean);

  // Large values alone are corrected silently.
  WriteDataFile(path, "3e9\n");
  t.LoadFromFile(path, clean);
  EXPECT_FALSE(clean);
}

// Blank or whitespace-only rows are errors wherever they stand, even as the last row. A file made
// only of such rows, or of no bytes, reports that it is empty instead. A comma is no decimal
// separator here, so 1,5 fails at column 1, and the ; after 2 fails at column 2.
TEST(TemporalChangeData, ReadErrors) {
  TempDir dir;
  const std::string path = dir.file("e.fch");
  struct Case {
    const char* bytes;
    std::string message;
  };
  const Case cases[] = {
      {"1 2\n\n3\n", "Row 2 is empty in file " + path},
      {"1 2\n \t\n3\n", "Row 2 is empty in file " + path},
      {"1 2\n3\n\n", "Row 3 is empty in file " + path},
      {"1 2\n3 x\n", "Cannot read data at row 2, column 2 in file " + path},
      {"1,5\n", "Cannot read data at row 1, column 1 in file " + path},
      {"1 2;\n", "Cannot read data at row 1, column 2 in file " + path},
      {"\n  \n\t\n", "Temporal change file " + path + " is empty"},
      {"", "Temporal change file " + path + " is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteDataFile(path, c.bytes);
    TTemporalChangeData t;
    bool kfs = false;
    ExpectError<Exception>([&] { t.LoadFromFile(path, kfs); }, c.message);
  }
  TTemporalChangeData t;
  bool kfs = false;
  const std::string missing = dir.file("missing.fch");
  ExpectError<EInOutError>([&] { t.LoadFromFile(missing, kfs); }, "Cannot find file " + missing);
  // A file far larger than any table is refused before it is read into the memory.
  const std::string huge = dir.file("huge.fch");
  WriteDataFile(huge, "1\n");
  // 64 << 20 is 67108864, so one byte more lies just beyond the limit named in the message.
  std::filesystem::resize_file(huge, (uint64_t(64) << 20) + 1);  // sparse: no disk space used
  ExpectError<EInOutError>([&] { t.LoadFromFile(huge, kfs); },
                           "Cannot open file \"" + huge + "\" (it is larger than 67108864 bytes)");
}

// ReadErrors catches only the base Exception; this test pins the row errors down to EInOutError.
TEST(TemporalChangeData, LineErrorsAreInputOutputErrors) {
  TempDir dir;
  const std::string path = dir.file("e.fch");
  TTemporalChangeData t;
  bool kfs = false;
  WriteDataFile(path, "1\n\n");
  EXPECT_THROW(t.LoadFromFile(path, kfs), EInOutError);
  WriteDataFile(path, "a\n");
  EXPECT_THROW(t.LoadFromFile(path, kfs), EInOutError);
}

// After a good load of 4 5, a failing reload clears Filename. The lookup at (1,2) still returns 5,
// so the failed file's readable first row did not replace the values.
TEST(TemporalChangeData, FailedReadForgetsTheNameButKeepsTheLastGoodValues) {
  TempDir dir;
  const std::string path = dir.file("f.fch");
  WriteDataFile(path, "4 5\n");
  TTemporalChangeData t;
  bool kfs = false;
  t.LoadFromFile(path, kfs);
  WriteDataFile(path, "1\nbad\n");
  EXPECT_THROW(t.LoadFromFile(path, kfs), EInOutError);
  EXPECT_EQ(t.Filename(), "");
  EXPECT_EQ(t.GetTimeStageValue(1, 2), 5.0f);
}

// With a comma as the regional separator, the dot and exponent forms still read. 2,25 reads as
// 2.25, where in ReadErrors a comma fails.
TEST(TemporalChangeData, RegionalDecimalCommaStillReadsInternalNumbers) {
  TempDir dir;
  test::ScopedRegionalDecimal comma(',');
  const std::string path = dir.file("r.fch");
  WriteDataFile(path, "1.5 2,25\n1e-1\n");
  TTemporalChangeData t;
  bool kfs = false;
  t.LoadFromFile(path, kfs);
  EXPECT_EQ(t.GetTimeStageValue(1, 1), 1.5f);
  EXPECT_EQ(t.GetTimeStageValue(1, 2), 2.25f);
  EXPECT_EQ(t.GetTimeStageValue(2, 1), 0.1f);
}

// GetTimeValue is for one-column tables. two.fch has a second stage in row 2, so it throws. The
// whole-number table rounds 0.25 to 0 and 0.75 to 1, and timestep 2 reads row 2.
TEST(TemporalChangeData, GetTimeValue) {
  TempDir dir;
  WriteDataFile(dir.file("one.fch"), "0.25\n0.75\n");
  WriteDataFile(dir.file("two.fch"), "1\n2 3\n");
  bool kfs = false;
  TTemporalChangeData one, two;
  one.LoadFromFile(dir.file("one.fch"), kfs);
  two.LoadFromFile(dir.file("two.fch"), kfs);
  EXPECT_EQ(one.GetTimeValue(1), 0.25f);
  EXPECT_EQ(one.GetTimeValue(9), 0.75f);
  ExpectError<Exception>([&] { two.GetTimeValue(1); },
                         "TTemporalChangeData.GetTimeValue: must use GetTimeStageValue since stage values exist");

  TTemporalChangeDataI oneI, twoI;
  oneI.LoadFromFile(dir.file("one.fch"), kfs);
  twoI.LoadFromFile(dir.file("two.fch"), kfs);
  EXPECT_EQ(oneI.GetTimeValue(1), 0);
  EXPECT_EQ(oneI.GetTimeValue(2), 1);
  ExpectError<Exception>([&] { twoI.GetTimeValue(1); },
                         "TTemporalChangeDataI.GetTimeValue: must use GetTimeStageValue since stage values exist");
}

// An empty table has no rows, so any lookup fails an assertion, while AllZero answers true over no
// values.
TEST(TemporalChangeData, LookupsAtZeroOrInAnEmptyTableAreProgrammingErrors) {
  TempDir dir;
  WriteDataFile(dir.file("a.fch"), "1 2\n");
  TTemporalChangeData empty, t;
  TTemporalChangeDataI emptyI;
  bool kfs = false;
  t.LoadFromFile(dir.file("a.fch"), kfs);
  EXPECT_THROW(empty.GetTimeStageValue(1, 1), EAssertionFailed);
  EXPECT_THROW(emptyI.GetTimeStageValue(1, 1), EAssertionFailed);
  EXPECT_THROW(t.GetTimeStageValue(0, 1), EAssertionFailed);
  EXPECT_THROW(t.GetTimeStageValue(1, 0), EAssertionFailed);
  EXPECT_TRUE(empty.AllZero());
  EXPECT_EQ(empty.Filename(), "");
  EXPECT_EQ(empty.GetLastTimestep(), 0u);
}

// Halves round to the even neighbour: 2.5→2, 3.5→4, 0.5→0 and 1.5→2, while 99.49 gives 99. In row
// 2, 3e9 is cut to 2147483646, 2147483646.4 rounds to the same value, and -7 becomes 0. Both (2,5)
// and (1000,1000) clamp to row 2's last value, 0.
TEST(TemporalChangeDataI, ValuesAreRoundedHalfToEvenAfterCorrection) {
  TempDir dir;
  const std::string path = dir.file("k.kch");
  WriteDataFile(path, "2.5 3.5 0.5 1.5 99.49\n3e9 2147483646.4 -7\n");
  TTemporalChangeDataI t;
  bool kfs = false;
  ASSERT_TRUE(t.LoadFromFile(path, kfs));
  EXPECT_EQ(t.Filename(), path);
  EXPECT_TRUE(kfs);
  const int32_t row1[] = {2, 4, 0, 2, 99};
  for (uint32_t c = 1; c <= 5; ++c) EXPECT_EQ(t.GetTimeStageValue(1, c), row1[c - 1]) << c;
  EXPECT_EQ(t.GetTimeStageValue(2, 1), 2147483646);
  EXPECT_EQ(t.GetTimeStageValue(2, 2), 2147483646);
  EXPECT_EQ(t.GetTimeStageValue(2, 3), 0);
  EXPECT_EQ(t.GetTimeStageValue(2, 5), 0);
  EXPECT_EQ(t.GetTimeStageValue(1000, 1000), 0);
}

// A file of one blank row counts as empty, not as a row error. The failure leaves no name, and no
// earlier load set the correction flag.
TEST(TemporalChangeDataI, ErrorsMatchTheTableOfReals) {
  TempDir dir;
  const std::string path = dir.file("k.kch");
  TTemporalChangeDataI t;
  bool kfs = false;
  const std::string missing = dir.file("none.kch");
  ExpectError<EInOutError>([&] { t.LoadFromFile(missing, kfs); }, "Cannot find file " + missing);
  WriteDataFile(path, "5\n\n");
  ExpectError<EInOutError>([&] { t.LoadFromFile(path, kfs); }, "Row 2 is empty in file " + path);
  WriteDataFile(path, "5 five\n");
  ExpectError<EInOutError>([&] { t.LoadFromFile(path, kfs); },
                           "Cannot read data at row 1, column 2 in file " + path);
  WriteDataFile(path, " \n");
  ExpectError<Exception>([&] { t.LoadFromFile(path, kfs); }, "Temporal change file " + path + " is empty");
  EXPECT_EQ(t.Filename(), "");
  EXPECT_FALSE(kfs);
}

}  // namespace
}  // namespace vostrel
