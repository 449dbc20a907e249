#pragma once
// Calibration of an ensemble against what was observed in the field: observed abundances
// (a CSV of time step, population - 0 for the total - and abundance, optionally with its
// standard deviation), the distance of a sample's simulated mean trajectory from them, and
// rejection ABC: the samples closest to the observations are kept (a share of them, or those
// within a tolerance), each weighted by the Epanechnikov kernel of its distance, and the kept
// parameter values summarised as weighted posterior distributions.
//
// The distance is the root mean square, over the observations, of the difference of the logs
// of simulated and observed abundance plus 1 (so that counts of 0 count and a factor of two is
// the same miss at 10 as at 1000); with a standard deviation each difference is divided by the
// standard deviation of the log, sd / (observed + 1).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vostrel {

struct TObservation {
  int Time = 0;
  int Population = 0;  // 0: the total of all populations
  double Abundance = 0;
  double SD = 0;       // 0: not given
};

// What the model can be compared with: time steps 1 to Duration, populations 0 to Populations.
struct TObservationLimits {
  int Duration = 0;
  int Populations = 0;
};

// The header line "time,population,abundance[,sd]" then one observation per line, each within
// `limits`. False with a message naming the file, the line and the value.
bool ReadObservations(const std::string& file, const TObservationLimits& limits,
                      std::vector<TObservation>& observations, std::string& error);

// `simulated(population, time)`: the sample's mean abundance.
double TrajectoryDistance(const std::vector<TObservation>& observations,
                          const std::function<double(int population, int time)>& simulated);

struct TAcceptance {
  std::vector<int> Accepted;    // sample indices, closest first
  std::vector<double> Weight;   // of each accepted sample, summing to 1
  double Cutoff = 0;            // the largest distance kept
};

// Samples with a distance that is not a number (refused, failed) are never kept.
TAcceptance RejectionAbc(const std::vector<double>& distances, double accept, std::optional<double> tolerance);

struct TPosteriorSummary {
  double Mean = 0, SD = 0, Low = 0, Median = 0, High = 0;  // weighted; Low and High the 2.5 and 97.5 percentiles
  std::vector<double> Edges, Density;                       // a histogram: Edges has one more entry
};

TPosteriorSummary SummarisePosterior(const std::vector<double>& values, const std::vector<double>& weights, int bins = 20);

}  // namespace vostrel
