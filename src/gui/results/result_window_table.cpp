/*
 * Holds the result windows, the population displays and the distance-function windows as three
 * constant tables, and answers lookups on them. A kind can be looked up across all three tables,
 * and a menu text among the result windows only. KindsOf turns a table into the list of kinds that
 * Previous and Next walk. Each returned pointer or span refers to a static array, so it stays
 * valid for the whole program. The row order of kResults and kDisplays is the order in which the
 * window steps through its kinds.
 */
#include "gui/results/result_window_table.h"

#include <QString>
#include <array>
#include <vector>

namespace vostrel {

namespace {

// The result windows of a run. ResultWindowOfMenuItem searches only this table and compares each
// Opener with its '&' removed, so every Opener here must stay unique once the ampersand is gone
// and letter case is ignored.
constexpr std::array<TResultWindowEntry, 17> kResults{{
    {pTraj, "Trajectory Summary", 30000, "&Trajectory summary"},
    {pHarv, "Harvest Summary", 30100, "&Harvest summary"},
    {pHarvestRisk, "Risk of Low Harvest", 31500, "&Risk of low harvest"},
    {pStruct, "Population Structure", 30200, "&Population structure"},
    {pAveStage, "Average Stage Abundances", 30250, "&Average stage abundances"},
    {pStages, "Final Stage Abundances", 30300, "&Final stage abundances"},
    {pOcc, "Rerazorulation Occupancy", 30400, "Rerazorulation &occupancy"},
    {pLocOcc, "Local Occupancy", 30500, "&Local occupancy"},
    {pYrBelow, "Local Extinction Duration", 30600, "Lo&cal extinction duration"},
    {pIntExt, "Interval Extinction Risk", 30700, "&Interval extinction risk"},
    {pTerExt, "Terminal Extinction Risk", 30800, "Termi&nal extinction risk"},
    {pIntExp, "Interval Explosion Risk", 30900, "Interval &explosion risk"},
    {pTerExp, "Terminal Explosion Risk", 31000, "Terminal e&xplosion risk"},
    {pIntDec, "Interval Percent Decline", 31100, "Interval percent &decline"},
    {pTerDec, "Terminal Percent Decline", 31200, "Ter&minal percent decline"},
    {pTimExt, "Time To Quasi-Extinction", 31300, "Time to &quasi-extinction"},
    {pTimExp, "Time To Quasi-Explosion", 31400, "Time to quasi-explo&sion"},
}};

// The population displays, in the order that Previous and Next step through them. pHabitat has
// help context 0, which the header defines as no help.
constexpr std::array<TResultWindowEntry, 13> kDisplays{{
    {pRateOfIncrease, "Finite Rate of Increase (lambda)", 20000, "&Finite Rate of Increase (lambda)"},
    {pInitialDistribution, "Initial Distributions", 20100, "&Initial Distribution"},
    {pStableDistribution, "Stable Distribution", 20200, "&Stable Distribution"},
    {pReproductiveValue, "Reproductive Value", 20300, "Reproductive &Values"},
    {pAverageResidence, "Average Residence", 20400, "&Average Residences"},
    {pSensElas, "Sensitivities And Elasticities", 20500, "Sensitivities and &Elasticities"},
    {pHabitat, "Habitat Change", 0, "&Habitat Change"},
    {pVital, "Change in Vital Rates", 20700, "Change in Vi&tal Rates"},
    {pDDR, "Density Dependence in R", 20800, "&Density Dependence in R"},
    {pReplCurv, "Replacement Curve", 20900, "&Replacement Curve"},
    {pDDvital, "Density Dependence in Vital Rates", 21500, "Density De&pendence in Vital Rates"},
    {pDDMig, "Dispersal", 21000, "Dispersa&l"},
    {pCatastr, "Catastrophes", 21100, "&Catastrophes"},
}};

// Opened from the dispersal, correlation and catastrophe dialogs, one at a time.
constexpr std::array<TResultWindowEntry, 4> kFunctions{{
    {pMigDist, "Dispersal Function", 21200, "&View Function"},
    {pCorDist, "Correlation Function", 21300, "&View Function"},
    {pCat1ProbDist, "Probability-Distance Function", 21400, "&View Function"},
    {pCat2ProbDist, "Probability-Distance Function", 21400, "&View Function"},
}};

}  // namespace

// Both spans view the static arrays directly, so nothing is copied and the spans never dangle.
std::span<const TResultWindowEntry> ResultWindowList() { return kResults; }
std::span<const TResultWindowEntry> DisplayWindowList() { return kDisplays; }

// Searches the result table, then the display table, then the function table, and returns the
// first row whose kind matches, so a kind listed twice resolves to its earlier row. pCat1ProbDist
// and pCat2ProbDist are separate rows that share one caption and one help context.
const TResultWindowEntry* WindowOfKind(PlotKind kind) {
  for (std::span<const TResultWindowEntry> list :
       {std::span<const TResultWindowEntry>(kResults), std::span<const TResultWindowEntry>(kDisplays),
        std::span<const TResultWindowEntry>(kFunctions)})
    for (const TResultWindowEntry& w : list)
      if (w.Kind == kind) return &w;
  return nullptr;
}

const TResultWindowEntry* ResultWindowOfMenuItem(const char* title) {
  const QString wanted = QString::fromUtf8(title);
  for (const TResultWindowEntry& w : kResults)
    if (QString::fromUtf8(w.Opener).remove('&').compare(wanted, Qt::CaseInsensitive) == 0) return &w;
  return nullptr;
}

// Keeps the table's row order, so the first kind in the returned list comes from the first row.
std::vector<PlotKind> KindsOf(std::span<const TResultWindowEntry> list) {
  std::vector<PlotKind> kinds;
  for (const TResultWindowEntry& w : list) kinds.push_back(w.Kind);
  return kinds;
}

}  // namespace vostrel
