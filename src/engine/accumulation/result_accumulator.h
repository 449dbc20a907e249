#pragma once
// TResultAccumulator: what a run gathers from its replications before the results are
// stored in the model: running sums and sums of squares, minima and maxima per time step,
// per population and per stage, per-replication extremes, first-crossing histograms,
// occupancy, local extinction durations and local extinctions at the end, harvests and
// average stage abundances.
//
// Sums are kept in double precision, so the variances do not lose their digits to
// cancellation. Sums of whole-number abundances are exact, but sums of squares of large
// abundances and sums of weighted harvests are not, and their last digits depend on the order
// of the additions. So a run gathers fixed blocks of replications, each in a cleared
// accumulator, and merges the blocks in block order (Merge): any sharing of the blocks among
// workers gives the same bytes. Finish() turns the sums into the means, standard deviations
// and sorted lists the model stores (in single precision).

#include <array>
#include <cstdint>
#include <vector>

#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;
class TByteWriter;
class TByteReader;

class TResultAccumulator {
 public:
  // Sizes and clears everything for a run. `maxRep` bounds the per-replication arrays.
  void Start(int pops, int stages, int maxDur, int maxRep, int stepSize, int asaPops);
  // Back to no replications, keeping the sizes; allocates nothing.
  void Clear();

  // ---- per population and time step ----
  Mat1<double> TotTime, TotTime2;
  Mat1<int32_t> MinTime, MaxTime;
  // ---- per time step ----
  Vec1<double> Tot0Time, Tot0Time2, Min0Time, Max0Time;
  Vec1<double> TotOcc, TotOcc2, MinOcc, MaxOcc;
  Vec1<double> TotHarv, TotHarv2, MinHarv, MaxHarv;
  // ---- per replication (index = replication number) ----
  Vec1<float> PopMinima, PopMaxima, PopTermina, HarvMinima;
  // ---- per population and stage at the end of a replication ----
  Mat1<double> FinalSta, FinalSta2;
  Mat1<int32_t> FinalStaMin, FinalStaMax;
  // ---- harvest per replication ----
  double SumHarv = 0, SumHarv2 = 0, MinSumHarv = 1.7e38, MaxSumHarv = 0;
  // ---- first crossings of the quasi-extinction and quasi-explosion levels, bins 1..51 ----
  std::array<uint32_t, 52> ExtinctTime{}, ExplodeTime{};
  // ---- per population: occupancy and local extinction duration ----
  Vec1<double> LocalOcc, LocalOcc2, MinLocOcc, MaxLocOcc;
  Vec1<double> TotYrBelow, TotYrBelow2, MinYrBelow, MaxYrBelow;
  // Replications whose last time step left the population at or below its local threshold
  // (the occupancy's threshold; none: an abundance of 0).
  Vec1<double> LocalExt;
  // ---- average stage abundances: sums at the last step of each bin ----
  double& AveStN(int pop, int bin, int stage) { return aveStN_[AveIndex(pop, bin, stage)]; }
  double AveStN(int pop, int bin, int stage) const { return aveStN_[AveIndex(pop, bin, stage)]; }

  int Pops() const { return pops_; }
  int Stages() const { return stages_; }
  int MaxDur() const { return maxDur_; }
  int StepSize() const { return stepSize_; }
  int ASApops() const { return asaPops_; }
  int Replications = 0;  // replications summarised so far
  // Stores the per-replication extremes of replication `replication` and counts it.
  void RecordReplication(int replication, float minimum, float maximum, float terminal, float harvestMinimum);

  // Adds another worker's accumulator (its replications carry their own numbers).
  void Merge(const TResultAccumulator& other);

  // End-of-run conversion into the model's result fields over `Replications` replications.
  // Returns true when a variance came out negative for a pair that reports round-off.
  bool Finish(TVostrel& model) const;

  // The accumulator as bytes, and back into one started with the same sizes (a block
  // simulated by another process of the run). Reading checks the sizes.
  void Encode(TByteWriter& out) const;
  void Decode(TByteReader& in);

 private:
  std::size_t AveIndex(int pop, int bin, int stage) const {
    return (std::size_t(pop) * std::size_t(aveBins_ + 1) + std::size_t(bin)) * std::size_t(stages_ + 1) +
           std::size_t(stage);
  }
  int pops_ = 0, stages_ = 0, maxDur_ = 0, stepSize_ = 1, asaPops_ = 0, aveBins_ = 0;
  std::vector<double> aveStN_;
  std::vector<int> repsDone_;  // replications this accumulator holds
};

}  // namespace vostrel
