// A table the program wrote as CSV, typed as a data frame reader types it: whole, real (an
// empty cell NaN) or text columns.

#include <gtest/gtest.h>

#include <cmath>

#include "scripting/script_tables.h"

namespace vostrel {
namespace {

using K = TScriptColumn::TKind;

// One cell decides the type of its column. The empty population cell makes that column Real with
// NaN, and "Patch" makes "3" stay text. 12.5 and 1e3 make area Real, while -7 and 0 leave K Whole.
// The \r\n line ends leave no \r in the last cells, which come back as "".
TEST(ScriptCsvTable, TypesEachColumnByAllItsCells) {
  const TScriptTable t = ScriptCsvTable(
      "id,population,name,area,K,note\r\n"
      "1,1,Patch 1,300,260,\r\n"
      "2,,Patch 2,12.5,-7,x\r\n"
      "10,3,3,1e3,0,\r\n");
  struct TWant {
    const char* name;
    K kind;
  };
  const TWant want[] = {{"id", K::Whole},  {"population", K::Real}, {"name", K::Text},
                        {"area", K::Real}, {"K", K::Whole},         {"note", K::Text}};
  ASSERT_EQ(t.size(), std::size(want));
  for (std::size_t c = 0; c < t.size(); ++c) {
    SCOPED_TRACE(want[c].name);
    EXPECT_EQ(t[c].Name, want[c].name);
    EXPECT_EQ(t[c].Kind, want[c].kind);
    // Text columns fill Texts and number columns fill Numbers, so the row count is read from
    // whichever one the kind uses.
    const std::size_t rows = t[c].Kind == K::Text ? t[c].Texts.size() : t[c].Numbers.size();
    EXPECT_EQ(rows, 3u);
  }
  EXPECT_EQ(t[0].Numbers, (std::vector<double>{1, 2, 10}));
  EXPECT_EQ(t[1].Numbers[0], 1);
  EXPECT_TRUE(std::isnan(t[1].Numbers[1]));
  EXPECT_EQ(t[2].Texts, (std::vector<std::string>{"Patch 1", "Patch 2", "3"}));
  EXPECT_EQ(t[3].Numbers, (std::vector<double>{300, 12.5, 1000}));
  EXPECT_EQ(t[4].Numbers, (std::vector<double>{260, -7, 0}));
  EXPECT_EQ(t[5].Texts, (std::vector<std::string>{"", "x", ""}));
}

// A heading with no rows gives named columns without values, and empty input gives no columns at
// all.
TEST(ScriptCsvTable, AHeadingAloneGivesEmptyColumns) {
  const TScriptTable t = ScriptCsvTable("a,b\n");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_TRUE(t[0].Numbers.empty());
  EXPECT_TRUE(ScriptCsvTable("").empty());
}

}  // namespace
}  // namespace vostrel
