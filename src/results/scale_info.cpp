/*
 * Builds the table of default chart settings that TPlotSettings copies on construction and on
 * InitializeOut. A constant list gives the title, axis labels and selector index of each listed
 * kind. MakeInitialOut writes these over a value-initialised table, so every other field keeps its
 * TScaleInfo member default, and then sets the stage selector of three stage-picking kinds.
 * InitialOut builds the table once, on its first call, and hands out that same instance
 * afterwards.
 */
#include "results/scale_info.h"

namespace vostrel {

namespace {

// Each row holds the defaults of one kind: the kind is the index into the table, the three texts
// become the entry's Title and axis labels, and Index becomes its starting selector.
struct TDefault {
  PlotKind Kind;
  const char* Title;
  const char* XLabel;
  const char* YLabel;
  uint32_t Index;
};

// Titles, axis labels and default selector of every kind that has any.
constexpr TDefault kDefaults[] = {
    {pDDR, "Density dependence in R ", "Population size", "Growth rate (R)", 1},
    {pReplCurv, "Replacement curve", "Population size at time t", "Population size at time t+1", 1},
    {pDDMig, "Dispersal", "Population size", "Total rate of dispersal", 1},
    {pDDvital, "Density dependence in vital rates", "Population size", "Vital rate", 1},
    {pHabitat, "Habitat change", "Time", "Carrying capacity (K)", 0},
    {pVital, "Change in vital rates", "Time", "Relative vital rate", 1},
    {pPopMat, "Stage matrix statistics", "Stage", "", 1},
    {pSens, "Stage matrix sensitivities", "Stage", "", 1},
    {pElas, "Stage matrix elasticities", "Stage", "", 1},
    {pSensElas, "Stage matrix sensitivities and elasticities", "", "", 1},
    {pCatastr, "Catastrophes", "", "", 0},
    {pMigDist, "Dispersal-distance", "Distance", "Dispersal rate", 0},
    {pCorDist, "Correlation-distance", "Distance", "Correlation", 0},
    {pCat1ProbDist, "Catastrophe 1 Probability-distance", "Distance", "Probability", 0},
    {pCat2ProbDist, "Catastrophe 2 Probability-distance", "Distance", "Probability", 0},
    {pDemoG, "", "Stage", "Proportion in Stage", 1},
    {pRateOfIncrease, "", "Stage", "Rate of Increase", 1},
    {pReproductiveValue, "Reproductive Value", "Stage", "Reproductive Value", 1},
    {pInitialDistribution, "Initial Distribution", "Stage", "Initial Distribution", 1},
    {pStableDistribution, "Stable Age/Stage Structure", "Stage", "", 1},
    {pAverageResidence, "Average Residence", "Stage", "Average Residence", 1},
    {pTraj, "Trajectory summary", "Time", "Abundance", 0},
    {pHarv, "Harvest summary", "Time", "Total Harvest", 0},
    {pHarvestRisk, "Risk of low harvest", "Threshold", "Probability", 0},
    {pStruct, "Population structure", "Population", "Abundance", 0},
    {pAveStage, "Average stage abundances", "Time", "Stage abundance", 0},
    {pStages, "Final stage abundances", "Stage", "Stage abundance", 0},
    {pOcc, "Rerazorulation occupancy", "Time", "Occupied Populations", 0},
    {pLocOcc, "Local occupancy", "Population", "Number of Time Steps", 0},
    {pYrBelow, "Local extinction duration", "Population", "Number of Time Steps", 0},
    {pIntExt, "Interval extinction risk", "Threshold", "Probability", 0},
    {pTerExt, "Terminal extinction risk", "Threshold", "Probability", 0},
    {pIntExp, "Interval explosion risk", "Threshold", "Probability", 0},
    {pTerExp, "Terminal explosion risk", "Threshold", "Probability", 0},
    {pIntDec, "Interval percent decline", "Percent decline", "Probability", 0},
    {pTerDec, "Terminal percent decline", "Percent decline", "Probability", 0},
    {pTimExt, "Time to quasi-extinction", "Time", "Probability", 1},
    {pTimExp, "Time to quasi-explosion", "Time", "Probability", 1},
    {pSimTrajectories, "Trajectories", "Time", "Abundance", 0},
};

TScaleTable MakeInitialOut() {
  // Value-initialisation applies the member defaults: ranges and ticks 0, AutoScale and ShowAll
  // true, stages 0.
  TScaleTable table{};
  for (const TDefault& d : kDefaults) {
    // PlotKind indexes the std::array directly; a kind listed twice would keep its last row, and
    // an unlisted kind keeps empty texts and Index 0.
    TScaleInfo& s = table[d.Kind];
    s.Title = d.Title;
    s.XLabel = d.XLabel;
    s.YLabel = d.YLabel;
    s.Index = d.Index;
  }
  // The kinds that pick a stage (or a pair of stages) start at stage 1.
  for (PlotKind k : {pDDvital, pVital, pAveStage}) {
    // StageA and StageB start at 1 so that the first stage is chosen; the default of 0 names no
    // stage.
    table[k].StageA = table[k].StageB = 1;
    table[k].Advanced = true;
  }
  return table;
}

}  // namespace

const TScaleTable& InitialOut() {
  // The function-local static is initialised once, on the first call, and every caller shares that
  // const table; TPlotSettings copies it, so changes to Out never reach it.
  static const TScaleTable table = MakeInitialOut();
  return table;
}

}  // namespace vostrel
