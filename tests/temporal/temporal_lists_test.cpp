// The lists of temporal data: growth on access, deletion, sharing a file by name, and
// finding or adding a file relative to a folder.
#include <gtest/gtest.h>

#include "model/temporal_data.h"
#include "temporal/temporal_test_util.h"

namespace vostrel {
namespace {

using namespace std::chrono_literals;
using test::ExpectError;
using test::TempDir;
using test::WriteDataFile;

TEST(TemporalLists, ReadingBeyondTheEndAppendsEmptyEntries) {
  TTemporalChangeDataArray a;
  TTemporalChangeDataIArray ai;
  TTemporalProbabilityDataArray ap;
  EXPECT_EQ(a.FirstIndex(), 1u);
  EXPECT_EQ(a.LastIndex(), 0u);

  TTemporalChangeData& third = a.Items(3);
  EXPECT_EQ(a.LastIndex(), 3u);
  EXPECT_EQ(&a.MyItems(3), &third);
  EXPECT_EQ(third.GetLastTimestep(), 0u);
  EXPECT_EQ(a.Add(), 4u);

  ai.Items(2);
  EXPECT_EQ(ai.Count(), 2u);
  EXPECT_EQ(ap.Items(2).GetProbSinceTime0(1), 1.0f);
  EXPECT_EQ(ap.LastIndex(), 2u);

  EXPECT_THROW(a.Items(0), EAssertionFailed);
  EXPECT_THROW(ai.Items(0), EAssertionFailed);
  EXPECT_THROW(ap.Items(0), EAssertionFailed);
  EXPECT_THROW(a.Delete(0), EAssertionFailed);
  EXPECT_THROW(a.Delete(5), EAssertionFailed);
  const TTemporalChangeDataArray& constList = a;
  EXPECT_THROW(constList.Items(5), EAssertionFailed);
}

TEST(TemporalLists, DeleteMovesLaterEntriesDownAndAddTakesATable) {
  TempDir dir;
  TTemporalChangeDataArray a;
  bool kfs = false;
  for (int i = 1; i <= 3; ++i) {
    const std::string path = dir.file("f" + std::to_string(i));
    WriteDataFile(path, std::to_string(i) + "\n");
    auto table = std::make_unique<TTemporalChangeData>();
    table->LoadFromFile(path, kfs);
    EXPECT_EQ(a.Add(std::move(table)), uint32_t(i));
  }
  a.Delete(2);
  EXPECT_EQ(a.LastIndex(), 2u);
  EXPECT_EQ(a.Items(1).GetTimeValue(1), 1.0f);
  EXPECT_EQ(a.Items(2).GetTimeValue(1), 3.0f);
  EXPECT_EQ(a.IndexByFilename(dir.file("f2")), 0u);
  EXPECT_EQ(a.IndexByFilename(dir.file("f3")), 2u);

  // Copies are deep: the copy keeps its tables when the original is emptied.
  TTemporalChangeDataArray copy = a;
  a.Clear();
  EXPECT_EQ(copy.LastIndex(), 2u);
  EXPECT_EQ(copy.Items(2).GetTimeValue(1), 3.0f);
}

TEST(TemporalLists, FindOrAddSharesOneEntryAndRereadsAChangedFile) {
  TempDir dir;
  const std::string path = dir.file("var.vch");
  WriteDataFile(path, "0.5 0.6\n", 100s);
  TTemporalChangeDataArray a;
  a.Add();  // an unrelated empty entry before it
  const uint32_t index = a.FindOrAdd("var.vch", dir.path());
  EXPECT_EQ(index, 2u);
  EXPECT_EQ(a.Items(index).Filename(), path);
  EXPECT_EQ(a.FindOrAdd("var.vch", dir.path()), index);
  EXPECT_EQ(a.FindOrAdd(path, "/elsewhere"), index);  // absolute names ignore the folder
  EXPECT_EQ(a.LastIndex(), 2u);

  // Same size, same time stamp: not read again.
  WriteDataFile(path, "0.7 0.8\n", 100s);
  EXPECT_EQ(a.FindOrAdd("var.vch", dir.path()), index);
  EXPECT_EQ(a.Items(index).GetTimeStageValue(1, 1), 0.5f);

  // Saved again with a new time stamp: read again under the same index.
  WriteDataFile(path, "0.7 0.8\n", 200s);
  EXPECT_EQ(a.FindOrAdd("var.vch", dir.path()), index);
  EXPECT_EQ(a.Items(index).GetTimeStageValue(1, 1), 0.7f);
  EXPECT_EQ(a.LastIndex(), 2u);

  // A different file gets its own entry.
  WriteDataFile(dir.file("other.vch"), "1\n");
  EXPECT_EQ(a.FindOrAdd("other.vch", dir.path()), 3u);
}

TEST(TemporalLists, FindOrAddErrors) {
  TempDir dir;
  TTemporalChangeDataArray a;
  ExpectError<EFileNotFound>([&] { a.FindOrAdd("sub/none.vch", dir.path()); },
                             "Could not find temporal change data file \"sub/none.vch\"");
  ExpectError<EFileNotFound>([&] { a.FindOrAdd("", dir.path()); },
                             "Could not find temporal change data file \"\"");

  // A read error passes on and nothing is appended; the correction flag stays with the list.
  WriteDataFile(dir.file("bad.vch"), "1\n\n");
  ExpectError<EInOutError>([&] { a.FindOrAdd("bad.vch", dir.path()); },
                           "Row 2 is empty in file " + dir.file("bad.vch"));
  EXPECT_EQ(a.LastIndex(), 0u);
  WriteDataFile(dir.file("neg.vch"), "-1\n");
  EXPECT_EQ(a.FindOrAdd("neg.vch", dir.path()), 1u);
  EXPECT_EQ(a.Items(1).GetTimeValue(1), 0.0f);

  // The file of an entry disappears: the look-up by name reports it.
  std::filesystem::remove(dir.file("neg.vch"));
  ExpectError<EInOutError>([&] { a.FindOrAdd("neg.vch", dir.path()); },
                           "Cannot find file " + dir.file("neg.vch"));
}

TEST(TemporalLists, EntriesAreMatchedByTheirExactFileName) {
  TempDir dir;
  WriteDataFile(dir.file("p.pch"), "0.1\n");
  WriteDataFile(dir.file("P.PCH"), "0.9\n");
  TTemporalProbabilityDataArray a;
  bool kfs = false;
  const uint32_t lower = a.Add();
  a.Items(lower).LoadFromFile(dir.file("p.pch"), kfs);
  EXPECT_EQ(a.IndexByFilename(dir.file("p.pch")), lower);
  EXPECT_EQ(a.IndexByFilename(dir.file("P.PCH")), 0u);
  EXPECT_EQ(a.IndexByFilename(""), 0u);
  EXPECT_EQ(a.Items(lower).GetProbSinceLast(1), 0.1f);

  // A failed reread leaves the entry nameless, so the name no longer finds it.
  WriteDataFile(dir.file("p.pch"), "x\n", 500s);
  EXPECT_THROW(a.IndexByFilename(dir.file("p.pch")), EInOutError);
  EXPECT_EQ(a.IndexByFilename(dir.file("p.pch")), 0u);
}

TEST(TemporalLists, ElementArrayGrowsWithZerosOnWrite) {
  TElementIArray e;
  const TElementIArray& constE = e;
  EXPECT_EQ(constE.Items(3), 0);
  EXPECT_EQ(e.Count(), 0u);
  e.SetItem(3, 42);
  EXPECT_EQ(e.Count(), 3u);
  EXPECT_EQ(e.GetItem(1), 0);
  EXPECT_EQ(e.GetItem(3), 42);
  e.Items(5) = 7;
  EXPECT_EQ(e.Count(), 5u);
  EXPECT_EQ(e.Items(4), 0);
  EXPECT_EQ(e.Items(5), 7);
  EXPECT_THROW(e.GetItem(0), EAssertionFailed);
  EXPECT_THROW(e.SetItem(0, 1), EAssertionFailed);
}

}  // namespace
}  // namespace vostrel
