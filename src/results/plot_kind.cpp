/*
 * Maps each PlotKind to its code text and back. CodePlotKind is indexed by the enum value, so its
 * order must follow the enum exactly.
 */
#include "results/plot_kind.h"

#include "util/strutil.h"

namespace vostrel {

const char* const CodePlotKind[PlotKindCount] = {
    "Null", "DensityDependenceInR", "ReplacementCurve", "Dispersal", "DensityDependenceInVitalRates",
    "HabitatChange", "VitalRates", "PopMat", "Sensititivity", "Elasticity", "SensitivityAndElasticity",
    "Catastrophe", "MigrationDistance", "CorrelationDistance", "Catastrophe1ProbabilityDistance",
    "Catastrophe2ProbabilityDistance", "Demographics", "RateOfIncrease", "ReproductiveValue",
    "InitialDistribution", "StableDistribution", "AverageResidence", "Trajectory", "Harvest",
    "RiskOfLowHarvest", "Structure", "AverageStageAbundances", "Stages", "Occupancy", "LocalOccupancy",
    "YearBelow", "IntervalExtinctionRisk", "TerminalExtinctionRisk", "IntervalExplosionRisk",
    "TerminalExplosionRisk", "IntervalPercentDecline", "TerminalPercentDecline", "TimeToExtinction",
    "TimeToExplosion", "SimulationTrajectories"};

// Any value at or beyond PlotKindCount encodes as the code of nullpp.
std::string EncodePlotKind(PlotKind kind) {
  return kind < PlotKindCount ? CodePlotKind[kind] : CodePlotKind[nullpp];
}

// Searches the codes in enum order, ignoring letter case, and returns the first match. Unknown
// text yields nullpp, the same kind its own code decodes to.
PlotKind DecodePlotKind(const std::string& text) {
  for (int k = 0; k < PlotKindCount; ++k)
    if (SameText(text, CodePlotKind[k])) return PlotKind(k);
  return nullpp;
}

}  // namespace vostrel
