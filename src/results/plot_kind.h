#pragma once
// The result and chart kinds. Kinds 1 to 21 describe a model without a run (density
// dependence, distance functions, the stage-matrix analysis), kinds 22 to 38 are the results
// of a run, kind 39 is the trajectory graph of the simulation window. Every kind has a code,
// its name in the chart scale file and on the command line.

#include <cstdint>
#include <string>

namespace vostrel {

// Unscoped on purpose: ranges of kinds ("pTraj to pTerDec") are compared by value.
enum PlotKind : uint8_t {
  nullpp,
  pDDR,
  pReplCurv,
  pDDMig,
  pDDvital,
  pHabitat,
  pVital,
  pPopMat,
  pSens,
  pElas,
  pSensElas,  // 10
  pCatastr,
  pMigDist,
  pCorDist,
  pCat1ProbDist,
  pCat2ProbDist,
  pDemoG,
  pRateOfIncrease,
  pReproductiveValue,
  pInitialDistribution,
  pStableDistribution,  // 20
  pAverageResidence,
  pTraj,
  pHarv,
  pHarvestRisk,
  pStruct,
  pAveStage,
  pStages,
  pOcc,
  pLocOcc,
  pYrBelow,  // 30
  pIntExt,
  pTerExt,
  pIntExp,
  pTerExp,
  pIntDec,
  pTerDec,
  pTimExt,
  pTimExp,
  pSimTrajectories  // 39
};
inline constexpr int PlotKindCount = 40;

// What Plotting produces besides the series.
enum class OutputKind : uint8_t { NoOutput, DisplayPlot, DisplayNumbers, MakeCSV };

extern const char* const CodePlotKind[PlotKindCount];

// The kinds whose data come from the results of a run.
inline bool IsResultKind(PlotKind kind) { return kind >= pTraj && kind <= pTimExp; }

std::string EncodePlotKind(PlotKind kind);
// The kind whose code equals the text ignoring letter case; nullpp when none does.
PlotKind DecodePlotKind(const std::string& text);

}  // namespace vostrel
