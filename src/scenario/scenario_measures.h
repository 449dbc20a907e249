#pragma once
// The main risk measures of one finished run, read from the result kinds the result windows
// show (the risk curves, the trajectory summary, the time to quasi-extinction), so that a
// scenario table says what the charts of the same run say. The risks at the threshold are the
// shares of replications at or below it, which the risk curves show at their points. A
// measure the run cannot give
// (too few replications for the curves, no harvest in the model) is NaN.

#include <string>
#include <vector>

namespace vostrel {

class TVostrel;
class TPlotSettings;

struct TScenarioMeasures {
  double Threshold = 0;             // the run's quasi-extinction threshold
  double IntervalRisk = 0;          // probability that the total falls to or below it
  double TerminalRisk = 0;          // probability that the final total is at or below it
  double ExpectedMinimum = 0;       // mean over replications of the smallest total
  double FinalMean = 0;             // mean final total
  double FinalLow = 0, FinalHigh = 0;  // its 95% confidence limits (the lower one at least 0)
  double MedianTime = 0;            // median time to quasi-extinction; NaN when not reached
  double MeanHarvest = 0;           // mean total harvest of a replication
};

// The measures of the model's stored results. `settings`: chart settings of the model (their
// ranges are not changed).
TScenarioMeasures MeasureResults(TVostrel& model, const TPlotSettings& settings);

// The measures' names for table headings, in table order, and their values in that order.
const std::vector<std::string>& MeasureNames();
std::vector<double> MeasureValues(const TScenarioMeasures& measures);

}  // namespace vostrel
