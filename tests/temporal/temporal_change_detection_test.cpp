// Change detection: a loaded file is read again only when its name, size or time stamp
// differ from what the table holds.
#include <gtest/gtest.h>

#include "model/temporal_data.h"
#include "temporal/temporal_test_util.h"

namespace vostrel {
namespace {

using namespace std::chrono_literals;
using test::ExpectError;
using test::TempDir;
using test::WriteDataFile;

// The first value each kind of table answers, so that one test body covers both kinds.
float FirstValue(const TTemporalChangeData& t) { return t.GetTimeStageValue(1, 1); }
float FirstValue(const TTemporalProbabilityData& p) { return p.GetProbSinceLast(1); }

template <class Table>
class ChangeDetection : public ::testing::Test {};
using TableKinds = ::testing::Types<TTemporalChangeData, TTemporalProbabilityData>;
TYPED_TEST_SUITE(ChangeDetection, TableKinds);

TYPED_TEST(ChangeDetection, RereadsOnlyWhenSizeOrTimeStampChange) {
  TempDir dir;
  const std::string path = dir.file("d.dat");
  WriteDataFile(path, "0.1\n", 100s);
  TypeParam t;
  bool kfs = false;
  ASSERT_TRUE(t.LoadFromFileIfChanged(path, kfs));  // not loaded yet: reads
  EXPECT_EQ(FirstValue(t), 0.1f);
  EXPECT_EQ(t.Filename(), path);
  EXPECT_EQ(t.FileSize(), 4);
  const int64_t age = t.FileAge();

  // Same size, same time stamp: the new contents go unnoticed.
  WriteDataFile(path, "0.2\n", 100s);
  EXPECT_TRUE(t.LoadFromFileIfChanged(path, kfs));
  EXPECT_EQ(FirstValue(t), 0.1f);
  EXPECT_EQ(t.FileAge(), age);

  // Same size, new time stamp.
  WriteDataFile(path, "0.2\n", 200s);
  EXPECT_TRUE(t.LoadFromFileIfChanged(path, kfs));
  EXPECT_EQ(FirstValue(t), 0.2f);
  EXPECT_NE(t.FileAge(), age);

  // New size, time stamp put back.
  WriteDataFile(path, "0.35\n", 200s);
  EXPECT_TRUE(t.LoadFromFileIfChanged(path, kfs));
  EXPECT_EQ(FirstValue(t), 0.35f);
  EXPECT_EQ(t.FileSize(), 5);
  EXPECT_FALSE(kfs);
}

TYPED_TEST(ChangeDetection, AnotherNameIsRead) {
  TempDir dir;
  WriteDataFile(dir.file("a.dat"), "0.1\n");
  WriteDataFile(dir.file("b.dat"), "0.7\n");  // same size and time stamp
  TypeParam t;
  bool kfs = false;
  t.LoadFromFile(dir.file("a.dat"), kfs);
  t.LoadFromFileIfChanged(dir.file("b.dat"), kfs);
  EXPECT_EQ(FirstValue(t), 0.7f);
  EXPECT_EQ(t.Filename(), dir.file("b.dat"));
}

TYPED_TEST(ChangeDetection, ErrorsOfTheCheckAndOfTheRereadPassOn) {
  TempDir dir;
  const std::string path = dir.file("d.dat");
  WriteDataFile(path, "0.1\n", 100s);
  TypeParam t;
  bool kfs = false;
  t.LoadFromFile(path, kfs);

  WriteDataFile(path, "-0.5\n", 300s);
  EXPECT_TRUE(t.LoadFromFileIfChanged(path, kfs));
  EXPECT_TRUE(kfs);

  WriteDataFile(path, "bad\n", 400s);
  EXPECT_THROW(t.LoadFromFileIfChanged(path, kfs), EInOutError);
  EXPECT_EQ(t.Filename(), "");

  std::filesystem::remove(path);
  ExpectError<EInOutError>([&] { t.LoadFromFileIfChanged(path, kfs); }, "Cannot find file " + path);
}

}  // namespace
}  // namespace vostrel
