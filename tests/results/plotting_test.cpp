// TPlotting reads its model: drawing every series of a simulated example, in every output
// form and for every selector, leaves the model as it was; the stage-matrix kinds take their
// population from the selector and keep their sensitivities in the analysis.

#include <gtest/gtest.h>

#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "results_test_support.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// An example model simulated briefly with a fixed seed.
std::unique_ptr<TVostrel> SimulatedExample(const std::string& name) {
  auto model = std::make_unique<TVostrel>(TestCapacity(20, 8, 5, 200, 2000, 50));
  TDocument document(*model);
  EXPECT_EQ(Input_Data(document, ExamplePath(name), false, "", false), 0) << name;
  model->MaxRep = 12;
  EXPECT_TRUE(RunModel(*model)) << name;
  return model;
}

// The model file with its results, as a document with default chart settings saves it.
std::string SavedBytes(TVostrel& model, const TempDir& dir) {
  TDocument document(model);
  EXPECT_EQ(Output_Data(document, dir.file("saved.mp"), TYesNoPrompt::tyYes, true), 0);
  return ReadFileBytes(dir.file("saved.mp"));
}

TEST(Plotting, DrawingEverySeriesLeavesTheModelUnchanged) {
  for (const char* name : {"metapopulation_dispersal.mp", "temporal_data.mp", "catastrophes.mp"}) {
    SCOPED_TRACE(name);
    RunCapture capture;
    auto model = SimulatedExample(name);
    TVostrel& m = *model;
    TempDir dir;
    const std::string before = SavedBytes(m, dir);
    const MatrixX tMatr = m.TMatr, stInit = m.StInit;
    const int popIndex = m.PopIndex, populations = m.PopList.Count();

    const TPlotSettings settings;
    TPlotting plotting(m, settings);
    int shown = 0;
    for (int k = 1; k < PlotKindCount; ++k) {
      for (uint32_t index = 0; index <= uint32_t(m.Pops) + 1; ++index) {
        for (OutputKind where : {OutputKind::DisplayPlot, OutputKind::DisplayNumbers, OutputKind::MakeCSV}) {
          TScaleInfo scaleInfo = settings[PlotKind(k)];
          scaleInfo.Index = index;
          std::vector<std::string> lines;
          if (plotting.Plotting(scaleInfo, lines, PlotKind(k), where, true)) ++shown;
        }
      }
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(SavedBytes(m, dir), before);
    EXPECT_TRUE(m.TMatr == tMatr);
    EXPECT_TRUE(m.StInit == stInit);
    EXPECT_EQ(m.PopIndex, popIndex);
    EXPECT_EQ(m.PopList.Count(), populations);
  }
}

TEST(Plotting, StageMatrixKindsAnalyseThePopulationOfTheSelector) {
  RunCapture capture;
  auto model = SimulatedExample("metapopulation_dispersal.mp");
  const TPlotSettings settings;
  TPlotting plotting(*model, settings);
  std::vector<std::string> lines;
  for (uint32_t index : {0u, uint32_t(model->Pops) + 1}) {
    capture.messages.clear();
    TScaleInfo scaleInfo = settings[pSens];
    scaleInfo.Index = index;
    EXPECT_FALSE(plotting.Plotting(scaleInfo, lines, pSens, OutputKind::DisplayPlot, true)) << index;
    EXPECT_TRUE(capture.Has("Graph not available (error in input data)")) << index;
  }
  TScaleInfo scaleInfo = settings[pSens];
  scaleInfo.Index = 2;
  ASSERT_TRUE(plotting.Plotting(scaleInfo, lines, pSens, OutputKind::DisplayNumbers, false));
  const TStageAnalysis& analysis = plotting.Analysis();
  EXPECT_EQ(analysis.Pop, 2);
  EXPECT_EQ(CountOf(lines, "Eigenanalysis for population 2"), 1);
  EXPECT_DOUBLE_EQ(plotting.Series().YMid[0], analysis.Lambda);
  // Elasticities of lambda sum to 1.
  double sum = 0;
  for (int i = 1; i <= analysis.Stages; ++i)
    for (int j = 1; j <= analysis.Stages; ++j) sum += analysis.Elasticity(std::size_t(i), std::size_t(j));
  EXPECT_NEAR(sum, 1.0, 1e-6);
}

}  // namespace
}  // namespace vostrel::test
