#pragma once
// How the reports lay out each kind: the summary tables (five columns from minimum to
// maximum), the risk curves, the time-to curves, and the kinds without a table of their own.

#include "results/plot_kind.h"

namespace vostrel {

inline bool IsSummaryTableKind(PlotKind k) {
  return k == pTraj || k == pHarv || k == pStruct || k == pStages || k == pOcc || k == pLocOcc || k == pYrBelow;
}
// Rows that name their population.
inline bool IsPopulationRowKind(PlotKind k) { return k == pStruct || k == pLocOcc || k == pYrBelow; }
// Counts of populations or time steps: one decimal is enough.
inline bool IsOneDecimalKind(PlotKind k) { return k == pOcc || k == pLocOcc || k == pYrBelow; }
inline bool IsRiskCurveKind(PlotKind k) { return k >= pIntExt && k <= pTerDec; }
inline bool IsTimeToKind(PlotKind k) { return k == pTimExt || k == pTimExp; }
// Kinds whose report is a text of its own (the stage-matrix report, the catastrophe summary).
inline bool HasNoTable(PlotKind k) {
  return k == pSensElas || k == pCatastr || (k >= pRateOfIncrease && k <= pAverageResidence);
}

}  // namespace vostrel
