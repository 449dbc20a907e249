// The population-by-population matrix: every write reads back exactly, whichever storage it
// chose; the walks visit exactly the cells that are not 0, in order; a full matrix turns dense
// and a cleared one sparse again.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/pair_matrix.h"
#include "model/tri_pair_matrix.h"

namespace vostrel::test {
namespace {

// Compares bit patterns, so -0.0f counts as a stored cell and +0.0f does not. This matches the
// rule the tests check: writing 0 removes a cell, but writing -0.0f keeps one.
bool Stored(float v) { return std::bit_cast<uint32_t>(v) != 0u; }

// The matrix against a plain block written alongside it: cells, count, and every walk.
void ExpectSameAs(const TPairMatrix& m, const std::vector<std::vector<float>>& ref) {
  // ref is indexed from 1, so row and column 0 are never checked. A ref of size 10 describes a
  // 9-by-9 matrix.
  const std::size_t n = ref.size() - 1;
  std::size_t count = 0;
  for (std::size_t c = 1; c <= n; ++c) {
    std::vector<std::size_t> expected, walked;
    for (std::size_t r = 1; r <= n; ++r) {
      // Bitwise, because a float EXPECT_EQ treats -0.0f and +0.0f as equal and would miss a cell
      // that changed its sign of zero.
      ASSERT_EQ(std::bit_cast<uint32_t>(m(r, c)), std::bit_cast<uint32_t>(ref[r][c])) << r << "," << c;
      if (Stored(ref[r][c])) expected.push_back(r);
    }
    // The column walk must report exactly the stored rows, in ascending order, each with its
    // written value. expected was built in ascending r, so a walk out of order fails too.
    m.ForEachInColumn(c, [&](std::size_t r, float v) {
      walked.push_back(r);
      EXPECT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(ref[r][c]));
    });
    EXPECT_EQ(walked, expected) << "column " << c;
    // Stored cells summed over all columns; the whole-matrix walk and NonZeros must both match
    // this total.
    count += expected.size();
  }
  for (std::size_t r = 1; r <= n; ++r) {
    std::vector<std::size_t> expected, walked;
    for (std::size_t c = 1; c <= n; ++c)
      if (Stored(ref[r][c])) expected.push_back(c);
    // Rows are checked only for which columns they report and in what order; the column walks
    // above already checked the values.
    m.ForEachInRow(r, [&](std::size_t c, float) { walked.push_back(c); });
    EXPECT_EQ(walked, expected) << "row " << r;
  }
  std::size_t visited = 0;
  // The whole-matrix walk is checked by value and by count only; no visiting order is asserted for
  // it.
  m.ForEachNonZero([&](std::size_t r, std::size_t c, float v) {
    ++visited;
    EXPECT_EQ(std::bit_cast<uint32_t>(v), std::bit_cast<uint32_t>(ref[r][c]));
  });
  EXPECT_EQ(visited, count);
  EXPECT_EQ(m.NonZeros(), count);
}

TEST(PairMatrixTest, EveryWriteReadsBackInEitherStorage) {
  // Writes in random order, a third of them 0 (removing a cell) and some -0.0f, which must read
  // back as written; the matrix crosses into dense storage on the way.
  constexpr std::size_t n = 9;
  TPairMatrix m(n);
  std::vector<std::vector<float>> ref(n + 1, std::vector<float>(n + 1, 0.0f));
  std::mt19937 gen(7);
  std::uniform_int_distribution<std::size_t> cell(1, n);
  std::uniform_int_distribution<int> kind(0, 5);
  bool sawSparse = false, sawDense = false;
  // 400 writes over 81 cells, so most cells are written, removed and rewritten several times.
  for (int k = 0; k < 400; ++k) {
    const std::size_t r = cell(gen), c = cell(gen);
    const int what = kind(gen);
    // Kinds 0 and 1 give 0.0f, kind 2 gives -0.0f and kinds 3 to 5 give k/100 - 1. At k = 100 that
    // formula is 1.0f - 1.0f = 0.0f, so even a value write can remove a cell.
    const float v = what < 2 ? 0.0f : what == 2 ? -0.0f : float(k) / 100.0f - 1.0f;
    m.Set(r, c, v);
    ref[r][c] = v;
    (m.Dense() ? sawDense : sawSparse) = true;
    // Checks at k = 0, 50, ..., 350 and once more at the end, so the comparison runs in both
    // storages and not only in the final one.
    if (k % 50 == 0) ExpectSameAs(m, ref);
  }
  ExpectSameAs(m, ref);
  EXPECT_TRUE(sawSparse);
  EXPECT_TRUE(sawDense);
}

TEST(PairMatrixTest, StorageFollowsHowFullTheMatrixIs) {
  struct Case {
    const char* what;
    int filledPerColumn;  // of 20
    bool dense;
  };
  for (const Case& k : {Case{"a few neighbours", 3, false}, Case{"a quarter, just", 5, false},
                        Case{"just over a quarter", 6, true}, Case{"full", 20, true}}) {
    SCOPED_TRACE(k.what);
    TPairMatrix m(20);
    for (std::size_t c = 1; c <= 20; ++c)
      for (int f = 0; f < k.filledPerColumn; ++f) m.Set((c + std::size_t(f)) % 20 + 1, c, 0.5f);
    EXPECT_EQ(m.Dense(), k.dense);
    EXPECT_EQ(m.NonZeros(), std::size_t(20 * k.filledPerColumn));
    // f = 0 writes row (1 + 0) % 20 + 1 = 2 in column 1, so this cell is set in every case.
    EXPECT_EQ(m(2, 1), 0.5f);
    EXPECT_EQ(m(1, 1), k.filledPerColumn == 20 ? 0.5f : 0.0f);
    // Clear must drop every cell and also return the matrix to sparse storage.
    m.Clear();
    EXPECT_FALSE(m.Dense());
    EXPECT_EQ(m.NonZeros(), 0u);
    EXPECT_EQ(m(2, 1), 0.0f);
  }
}

TEST(PairMatrixTest, UpdatingAColumnDropsCellsThatBecome0AndEqualityIgnoresStorage) {
  for (const bool dense : {false, true}) {
    SCOPED_TRACE(dense ? "dense" : "sparse");
    TPairMatrix m(4), other(4);
    // Writing all 16 cells of the 4-by-4 block is enough to make it dense.
    if (dense)
      for (std::size_t r = 1; r <= 4; ++r)
        for (std::size_t c = 1; c <= 4; ++c) m.Set(r, c, 0.01f);  // forces the block
    ASSERT_EQ(m.Dense(), dense);
    for (std::size_t r = 1; r <= 4; ++r)
      for (std::size_t c = 1; c <= 4; ++c) m.Set(r, c, 0.0f);
    m.Set(1, 2, 0.5f);
    m.Set(3, 2, -0.25f);
    m.Set(4, 2, 0.75f);
    std::vector<std::size_t> seen;
    // The callback gets each stored cell of column 2 and returns its new value; a returned 0
    // removes the cell. Here 0.5 becomes 0.25, -0.25 becomes 0 and is dropped, and 0.75 becomes
    // 0.375, so 3 cells become 2.
    m.UpdateColumn(2, [&](std::size_t r, float v) {
      seen.push_back(r);
      return v < 0.0f ? 0.0f : v / 2.0f;
    });
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 3, 4}));  // the cells that were 0 are not visited
    EXPECT_EQ(m(1, 2), 0.25f);
    EXPECT_EQ(m(3, 2), 0.0f);
    EXPECT_EQ(m(4, 2), 0.375f);
    EXPECT_EQ(m.NonZeros(), 2u);
    other.Set(4, 2, 0.375f);
    other.Set(1, 2, 0.25f);
    // Equality compares cells, not storage: m may be dense while other is sparse, and other was
    // written in a different order.
    EXPECT_TRUE(m == other);
    // -0.0f is a stored cell, so adding one makes the matrices unequal even though the value
    // compares equal to 0 as a float.
    other.Set(2, 2, -0.0f);
    EXPECT_FALSE(m == other);
  }
}

TEST(PairMatrixTest, CellsOutsideTheSizeReadAs0AndCannotBeWritten) {
  TPairMatrix m(3);
  // Index 0 and indices past the size read as 0 instead of throwing; writing there throws
  // std::out_of_range, and a column walk out of range visits nothing.
  EXPECT_EQ(m(0, 1), 0.0f);
  EXPECT_EQ(m(4, 1), 0.0f);
  EXPECT_EQ(m(1, 4), 0.0f);
  EXPECT_THROW(m.Set(4, 1, 1.0f), std::out_of_range);
  EXPECT_THROW(m.Set(1, 0, 1.0f), std::out_of_range);
  int visits = 0;
  m.ForEachInColumn(4, [&](std::size_t, float) { ++visits; });
  EXPECT_EQ(visits, 0);
}

TEST(PairMatrixTest, TheSwitchToDenseKeepsEachCellWhereItWas) {
  // Four stages: dense beyond 4 cells. The cells before the switch are not symmetric and one is
  // -0.0f (stored, and counted); each must stay at (row, column) across the switch.
  const struct {
    std::size_t r, c;
    float v;
  } writes[] = {{1, 2, 0.5f}, {2, 1, 0.25f}, {4, 3, -0.0f}, {1, 4, 0.125f}, {3, 1, 2.0f}};
  TPairMatrix m(4);
  std::vector<std::vector<float>> ref(5, std::vector<float>(5, 0.0f));
  for (const auto& w : writes) {
    // Checked before each write: after four writes the matrix is still sparse, and the fifth write
    // makes it dense.
    EXPECT_FALSE(m.Dense()) << "not yet at " << w.r << "," << w.c;
    m.Set(w.r, w.c, w.v);
    ref[w.r][w.c] = w.v;
  }
  ASSERT_TRUE(m.Dense());
  ExpectSameAs(m, ref);
}

TEST(TriPairMatrixTest, StorageFollowsHowFullTheTriangleIs) {
  // Eight rows: 36 cells, so sparse up to 9 of them and dense from 10, counting -0.0f.
  struct Case {
    int cells;
    bool dense;
  };
  for (const Case& k : {Case{9, false}, Case{10, true}}) {
    SCOPED_TRACE(k.cells);
    TTriPairMatrix m(8);
    std::vector<std::pair<std::size_t, std::size_t>> written;
    // Takes cells row by row at every other column (j = 1, 3, ...) up to the diagonal: (1,1),
    // (2,1), (3,1), (3,3), (4,1), (4,3), (5,1), (5,3), (5,5), so the ninth cell is (5,5) and the
    // tenth is (6,1).
    for (std::size_t i = 1; i <= 8 && int(written.size()) < k.cells; ++i)
      for (std::size_t j = 1; j <= i && int(written.size()) < k.cells; j += 2) written.emplace_back(i, j);
    for (std::size_t n = 0; n < written.size(); ++n)
      m.Set(written[n].first, written[n].second, n == 0 ? -0.0f : float(n) / 8.0f);
    EXPECT_EQ(m.Dense(), k.dense);
    EXPECT_EQ(m.NonZeros(), std::size_t(k.cells));
    for (std::size_t n = 0; n < written.size(); ++n) {
      const auto [i, j] = written[n];
      const float expected = n == 0 ? -0.0f : float(n) / 8.0f;
      EXPECT_EQ(std::bit_cast<uint32_t>(m(i, j)), std::bit_cast<uint32_t>(expected)) << i << "," << j;
      // sym(j, i) takes the indices above the diagonal and must give the value written at (i, j).
      EXPECT_EQ(std::bit_cast<uint32_t>(m.sym(j, i)), std::bit_cast<uint32_t>(expected)) << j << "," << i;
    }
  }
}

TEST(TriPairMatrixTest, UpdatingARowDropsCellsThatBecome0) {
  for (const bool dense : {false, true}) {
    SCOPED_TRACE(dense ? "dense" : "sparse");
    TTriPairMatrix m(4);
    if (dense)
      for (std::size_t i = 1; i <= 4; ++i)
        for (std::size_t j = 1; j <= i; ++j) m.Set(i, j, 0.01f);  // forces the packed triangle
    ASSERT_EQ(m.Dense(), dense);
    for (std::size_t i = 1; i <= 4; ++i)
      for (std::size_t j = 1; j <= i; ++j) m.Set(i, j, 0.0f);
    m.Set(3, 1, 0.5f);
    m.Set(3, 2, -0.25f);
    m.Set(3, 3, 0.75f);
    m.Set(4, 2, 0.5f);
    std::vector<std::size_t> seen;
    // Only the stored cells of row 3 are visited, in ascending columns; the -0.25 at (3,2) becomes
    // 0 and is removed.
    m.UpdateRow(3, [&](std::size_t j, float v) {
      seen.push_back(j);
      return v < 0.0f ? 0.0f : v / 2.0f;
    });
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(m(3, 1), 0.25f);
    EXPECT_EQ(m(3, 2), 0.0f);
    EXPECT_EQ(m(3, 3), 0.375f);
    EXPECT_EQ(m(4, 2), 0.5f) << "another row is left alone";
    // The three left are (3,1), (3,3) and (4,2).
    EXPECT_EQ(m.NonZeros(), 3u);
  }
}

TEST(TriPairMatrixTest, EveryWriteReadsBackInEitherStorage) {
  // The lower triangle of 9 rows, written at random as above; it crosses into the packed
  // triangle on the way. Rows walk in ascending columns, copied rows are the cells.
  constexpr std::size_t n = 9;
  TTriPairMatrix m(n);
  std::vector<std::vector<float>> ref(n + 1, std::vector<float>(n + 1, 0.0f));
  std::mt19937 gen(11);
  std::uniform_int_distribution<std::size_t> cell(1, n);
  std::uniform_int_distribution<int> kind(0, 5);
  bool sawSparse = false, sawDense = false;
  auto check = [&] {
    std::size_t count = 0;
    // The buffer is prefilled with the sentinel 7.0f and sized n + 2, so position i + 1 exists
    // even for the last row.
    std::vector<float> row(n + 2, 7.0f);
    for (std::size_t i = 1; i <= n; ++i) {
      std::vector<std::size_t> expected, walked;
      for (std::size_t j = 1; j <= i; ++j) {
        ASSERT_EQ(std::bit_cast<uint32_t>(m(i, j)), std::bit_cast<uint32_t>(ref[i][j])) << i << "," << j;
        ASSERT_EQ(std::bit_cast<uint32_t>(m.sym(j, i)), std::bit_cast<uint32_t>(ref[i][j]));
        if (Stored(ref[i][j])) expected.push_back(j);
      }
      m.ForEachInRow(i, [&](std::size_t j, float) { walked.push_back(j); });
      EXPECT_EQ(walked, expected) << "row " << i;
      count += expected.size();
      // CopyRow must write columns 1..i. Position i + 1 has not been written by any earlier,
      // shorter row, so it still holds 7.0f unless CopyRow wrote past the row.
      m.CopyRow(i, row.data());
      for (std::size_t j = 1; j <= i; ++j) EXPECT_EQ(std::bit_cast<uint32_t>(row[j]), std::bit_cast<uint32_t>(ref[i][j]));
      EXPECT_EQ(row[i + 1], 7.0f) << "nothing beyond the row is written";
      EXPECT_EQ(m(i, i + 1), 0.0f) << "above the diagonal is outside";
    }
    EXPECT_EQ(m.NonZeros(), count);
  };
  for (int k = 0; k < 300; ++k) {
    std::size_t i = cell(gen), j = cell(gen);
    // Swapping keeps each write in the lower triangle, i >= j, the only region Set accepts.
    if (j > i) std::swap(i, j);
    const int what = kind(gen);
    const float v = what < 2 ? 0.0f : what == 2 ? -0.0f : float(k) / 100.0f - 1.0f;
    m.Set(i, j, v);
    ref[i][j] = v;
    (m.Dense() ? sawDense : sawSparse) = true;
    if (k % 50 == 0) check();
  }
  check();
  EXPECT_TRUE(sawSparse);
  EXPECT_TRUE(sawDense);
  // Both indices are within 9, but (2,3) is above the diagonal, so Set throws.
  EXPECT_THROW(m.Set(2, 3, 1.0f), std::out_of_range);
  // Clear must drop every cell and return to sparse storage.
  m.Clear();
  EXPECT_FALSE(m.Dense());
  EXPECT_EQ(m.NonZeros(), 0u);
}

}  // namespace
}  // namespace vostrel::test
