// Enumeration conversions, short strings and the two editing matrix classes.

#include "model/rg_types.h"

#include <gtest/gtest.h>

#include "model/double_matrix.h"
#include "model/matrix.h"
#include "model/short_string.h"
#include "util/errors.h"

namespace vostrel {
namespace {

TEST(DecodeDDType, MatchesDisplayNamesIgnoringCase) {
  struct Case {
    const char* text;
    DDType expected;
  };
  for (const Case& c : {Case{"contest-allee", DDType::BHAllee}, Case{"Scramble", DDType::Logistic},
                        Case{"CEILING", DDType::Ceiling}, Case{"User-defined", DDType::UserDefined},
                        Case{"", DDType::ddNull},
                        // "logistic" is a code-like word, not the display name of Logistic.
                        Case{"logistic", DDType::Exponential}, Case{"LO", DDType::Exponential}})
    EXPECT_EQ(DecodeDDType(c.text), c.expected) << c.text;
}

TEST(DecodeCatKind, FallsBackToLocal) {
  EXPECT_EQ(DecodeCatKind("Regional"), CatKind::Whole);
  EXPECT_EQ(DecodeCatKind("correlated"), CatKind::CatCorr);
  EXPECT_EQ(DecodeCatKind("global"), CatKind::CatSingle);
}

TEST(StrictConversions, AcceptCodesAndRejectOthers) {
  EXPECT_EQ(StrToDDBasisType("fecundityweighted"), DDBasisType::FecWeighted);
  EXPECT_EQ(StrToDDBasisType("SelectedStages"), DDBasisType::SelectedStages);
  try {
    StrToDDBasisType("Weighted");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Can't convert \"Weighted\" to density dependence basis type");
  }
  EXPECT_EQ(StrToSexStructureType("twosexes"), SexStructureType::TwoSexes);
  EXPECT_EQ(StrToMatingSystemType("Polyandrous"), MatingSystemType::Polyandrous);
  EXPECT_THROW(StrToSexStructureType("Both"), EConvertError);
  EXPECT_THROW(StrToMatingSystemType(""), EConvertError);
}

TEST(CatastropheEffects, EncodeAndDecode) {
  EXPECT_EQ(EncodeStCatEffType({TCatastropheEffect::Abund, TCatastropheEffect::Vital}), "Abundances,Vital Rates");
  EXPECT_EQ(EncodeStCatEffType({TCatastropheEffect::DispRates, TCatastropheEffect::Abund}),
            "Abundances,Dispersal Rates");
  EXPECT_EQ(EncodeStCatEffType({}), "");

  struct Case {
    const char* text;
    TCatastropheEffects expected;
  };
  for (const Case& c :
       {Case{"vital rates, Abundances", {TCatastropheEffect::Abund, TCatastropheEffect::Vital}},
        Case{"Abundances", {TCatastropheEffect::Abund}},
        Case{"Abundances,Carrying Capacities", {TCatastropheEffect::Abund, TCatastropheEffect::CarCap}},
        Case{"Abundances,floods,,DISPERSAL RATES", {TCatastropheEffect::Abund, TCatastropheEffect::DispRates}},
        Case{"", {}}})
    EXPECT_EQ(DecodeStCatEffType(c.text), c.expected) << c.text;
}

TEST(StageProperties, DefaultsAndShortNames) {
  StagePropType stage;
  InitializeStagePropType(12, stage);
  EXPECT_EQ(stage.StName.str(), "Stage 12");
  EXPECT_EQ(stage.WeightStr.str(), "1.0");
  EXPECT_TRUE(stage.BasisForDD);
  EXPECT_EQ(stage.Breeding, 1.0);
  InitializeStagePropType(12345, stage);
  EXPECT_EQ(stage.StName.str(), "Stage 1234");
  stage.StName = "Juveniles of year one";
  EXPECT_EQ(stage.StName.str(), "Juveniles ");
  EXPECT_EQ(CatKindsToDisplayStrings(), (std::vector<std::string>{"Local", "Correlated", "Regional"}));
}

TEST(ShortString, CutsWholeCharacters) {
  ShortString<4> s("Ärzte");  // multi-byte first character
  EXPECT_EQ(s.str(), "Ärzt");
  s = std::string("abc");
  EXPECT_EQ(s.str(), "abc");
  EXPECT_EQ(CutToChars("€€€", 2), "€€");
}

TEST(TCDoubleMatrix, ResizeKeepsWrittenBlock) {
  TCDoubleMatrix m(3, 3);
  for (uint32_t r = 1; r <= 3; ++r)
    for (uint32_t c = 1; c <= 3; ++c) m.SetRCCells(r, c, 10.0 * r + c);
  m.SetRCSize(4, 4);
  EXPECT_EQ(m.RCCells(3, 3), 33.0);
  EXPECT_EQ(m.RCCells(4, 1), 0.0);
  EXPECT_EQ(m.RCCells(1, 4), 0.0);
  EXPECT_EQ(m.HighRow(), 4u);
  // Without a write since the last resize, the next one starts from zeros.
  m.SetRCSize(2, 2);
  EXPECT_EQ(m.RCCells(1, 1), 0.0);
}

TEST(TCDoubleMatrix, RangeErrorsAndText) {
  TCDoubleMatrix m;
  EXPECT_EQ(m.Rows(), 100u);
  try {
    m.RCCells(101, 1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Row or column out of range");
  }
  EXPECT_THROW(m.SetRCCells(1, 0, 1.0), Exception);
  try {
    m.SetRows(32769);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Rows must be 32768 or less.");
  }
  try {
    m.SetColumns(40000);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Columns must be 32768 or less.");
  }
  TCDoubleMatrix small(2, 2);
  small.SetRCCells(1, 1, 1.5);
  small.SetRCCells(2, 2, -0.25);
  EXPECT_EQ(small.AsString(), "      1.5000      0.0000\r\n      0.0000     -0.2500\r\n");
  TCDoubleMatrix copy;
  copy.AssignFrom(small);
  EXPECT_EQ(copy.Rows(), 2u);
  EXPECT_EQ(copy.RCCells(2, 2), -0.25);
}

TEST(TMatrix, CellsAndCopiesWithChangeDetection) {
  TMatrix m(3, 2);  // 3 columns, 2 rows
  m.SetCells(2, 1, 5.0);
  EXPECT_EQ(m.Cells(2, 1), 5.0);
  EXPECT_THROW(m.Cells(3, 0), Exception);
  try {
    m.SetSize(16384, 1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Columns must be 16383 or less.");
  }

  MatrixR single(4, 4, 0.0f);
  single(2, 3) = 0.5f;
  TMatrix edit(3, 3);
  edit.CopyFrom(single);
  EXPECT_EQ(edit.Cells(2, 1), 0.5);  // column 3, row 2
  EXPECT_FALSE(edit.CopyTo(single));
  edit.SetCells(2, 1, 0.5 + 1e-8);
  EXPECT_FALSE(edit.CopyTo(single));  // below the single-precision tolerance
  edit.SetCells(2, 1, 0.6);
  EXPECT_TRUE(edit.CopyTo(single));
  EXPECT_FLOAT_EQ(single(2, 3), 0.6f);

  MatrixX dbl(3, 3, 0.0);
  TMatrix editX(3, 3);
  editX.CopyFrom(dbl);
  EXPECT_FALSE(editX.CopyTo(dbl));
  editX.SetCells(0, 0, 1e-9);
  EXPECT_TRUE(editX.CopyTo(dbl));

  TriMatrixR tri(3, 0.0f);
  tri[3][1] = 0.25f;
  TMatrix editT(3, 3);
  editT.Fill(9.0);
  editT.CopyFrom(tri);
  EXPECT_EQ(editT.Cells(0, 2), 0.25);  // column 1, row 3
  EXPECT_EQ(editT.Cells(2, 0), 0.0);   // upper part
  editT.SetCells(2, 0, 7.0);          // upper part is not written back
  EXPECT_FALSE(editT.CopyTo(tri));
  editT.SetCells(1, 2, 0.75);
  EXPECT_TRUE(editT.CopyTo(tri));
  EXPECT_EQ(tri[3][2], 0.75f);

  TMatrix tooBig(5, 5);
  EXPECT_THROW(tooBig.CopyFrom(dbl), Exception);
}

}  // namespace
}  // namespace vostrel
