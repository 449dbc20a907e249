// The chart scale file and the codes of the kinds.

#include <gtest/gtest.h>

#include "results/scale_file.h"
#include "results/scale_info.h"
#include "support/test_env.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

TEST(PlotKinds, CodesRoundTripIgnoringCase) {
  for (int k = 0; k < PlotKindCount; ++k) {
    EXPECT_EQ(DecodePlotKind(EncodePlotKind(PlotKind(k))), PlotKind(k));
    EXPECT_EQ(DecodePlotKind(UpperCase(CodePlotKind[k])), PlotKind(k));
  }
  EXPECT_EQ(EncodePlotKind(pTraj), "Trajectory");
  EXPECT_EQ(EncodePlotKind(pSens), "Sensititivity");
  EXPECT_EQ(EncodePlotKind(pSimTrajectories), "SimulationTrajectories");
  EXPECT_EQ(DecodePlotKind("trajectory"), pTraj);
  EXPECT_EQ(DecodePlotKind("Sensitivity"), nullpp);
  EXPECT_EQ(DecodePlotKind(""), nullpp);
}

TEST(PlotKinds, Defaults) {
  const TScaleTable& d = InitialOut();
  EXPECT_EQ(d[pTraj].Title, "Trajectory summary");
  EXPECT_EQ(d[pTimExp].Index, 1u);
  EXPECT_EQ(d[pAveStage].StageA, 1u);
  EXPECT_TRUE(d[pVital].Advanced);
  EXPECT_FALSE(d[pTraj].Advanced);
  EXPECT_EQ(d[pIntDec].XLabel, "Percent decline");
  EXPECT_EQ(d[pDDR].Title, "Density dependence in R ");
  EXPECT_EQ(d[pSimTrajectories].Title, "Trajectories");
  for (const TScaleInfo& s : d) EXPECT_TRUE(s.AutoScale && s.ShowAll && s.xMaximum == 0);
}

TEST(ScaleFile, NameBesideTheModelFile) {
  EXPECT_EQ(ScaleFilename("/data/my.models/frogs.mp"), "/data/my.models/frogs.SCL");
  EXPECT_EQ(ScaleFilename("frogs.v2.mp"), "frogs.SCL");
  EXPECT_EQ(ScaleFilename("/data/frogs"), "/data/frogs.SCL");
}

TEST(ScaleFile, RoundTrip) {
  TempDir dir;
  TPlotSettings saved;
  saved[pTraj].Title = "Frösche";
  saved[pTraj].Index = 3;
  saved[pTraj].AutoScale = false;
  saved[pTraj].xMinimum = -2.5;
  saved[pTraj].yMaximum = 1234567.125;
  saved[pTraj].yTicSp = 0.02;
  saved[pIntExt].ShowAll = false;
  saved[pIntExt].XLabel = "Level";
  saved[pAveStage].StageA = 4;  // not stored
  SaveScaleFile(saved, dir.file("m.SCL"));
  const std::string bytes = ReadFileBytes(dir.file("m.SCL"));
  EXPECT_EQ(bytes.substr(0, 43), "[Header]\r\nNumberOfRecords=39\r\nVersion=1\r\n\r\n");
  EXPECT_NE(bytes.find("Title=Fr\xF6sche\r\n"), std::string::npos);  // Windows-1252

  TPlotSettings loaded;
  for (TScaleInfo& s : loaded.Out) s.Title = "changed";
  LoadScaleFile(loaded, dir.file("m.SCL"));
  for (int k = 1; k < PlotKindCount; ++k) {
    TScaleInfo expected = saved.Out[std::size_t(k)];
    expected.StageA = InitialOut()[std::size_t(k)].StageA;
    expected.StageB = InitialOut()[std::size_t(k)].StageB;
    expected.Advanced = InitialOut()[std::size_t(k)].Advanced;
    expected.Title = Trim(expected.Title);  // values are trimmed, as INI readers do
    EXPECT_EQ(loaded.Out[std::size_t(k)], expected) << CodePlotKind[k];
  }
  EXPECT_EQ(loaded[nullpp].Title, "changed");  // section "0" is not read
}

TEST(ScaleFile, MissingValuesAndFilesKeepDefaults) {
  TempDir dir;
  TPlotSettings settings;
  settings[pTraj].Title = "mine";
  LoadScaleFile(settings, dir.file("none.SCL"));
  EXPECT_EQ(settings[pTraj].Title, "mine");

  WriteFileBytes(dir.file("empty.SCL"), "[Header]\r\nNumberOfRecords=0\r\n[1]\r\nPlotKind=Trajectory\r\nTitle=x\r\n");
  LoadScaleFile(settings, dir.file("empty.SCL"));
  EXPECT_EQ(settings[pTraj].Title, "mine");

  WriteFileBytes(dir.file("part.SCL"),
                 "[Header]\nNumberOfRecords=1\n[1]\nPlotKind=trajectory\nIndex=2\nAutoScale=0\nXMaximum=abc\nYMinimum=-4\n");
  LoadScaleFile(settings, dir.file("part.SCL"));
  const TScaleInfo& s = settings[pTraj];
  EXPECT_EQ(s.Title, "Title");
  EXPECT_EQ(s.XLabel, "X Label");
  EXPECT_EQ(s.YLabel, "Y Label");
  EXPECT_EQ(s.Index, 2u);
  EXPECT_FALSE(s.AutoScale);
  EXPECT_TRUE(s.ShowAll);
  EXPECT_DOUBLE_EQ(s.xMaximum, 1);
  EXPECT_DOUBLE_EQ(s.yMaximum, 1);
  EXPECT_DOUBLE_EQ(s.yMinimum, -4);
}

}  // namespace
}  // namespace vostrel::test
