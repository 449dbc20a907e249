#include "engine/analysis/growth_simulation.h"

#include <cmath>
#include <limits>

namespace vostrel {

namespace {

constexpr int kBatches = 20;
// Two-sided 95% quantile of Student's t with kBatches - 1 degrees of freedom.
constexpr double kT95 = 2.093024054408263;

// The population's deviates of a step as the worker draws them for a population that is not
// correlated with others: one cycle per independent group (F, S and K together; F and S apart
// from K; all apart), the first cycle's deviate being the carrying capacity's.
void DrawPopulationDeviates(TRandomGenerator& rng, CorrWithinKind corrWithin, double& rt1, double& rt2) {
  const int cycles = int(corrWithin) + 1;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    rt1 = rng.rnorm();
    if ((cycle == 1 && corrWithin == CorrWithinKind::FSK) || cycle == 2) rt2 = rt1;
  }
}

}  // namespace

TGrowthSimulator::TGrowthSimulator(const TGrowthMatrices& g) : g_(g) {
  const auto n = std::size_t(g.Stages);
  matr_.resize(n, n, 0.0);
  constraints_.resize(n, n, 0.0);
  x_.resize(n, 0.0);
  next_.resize(n, 0.0);
  rowStart_.push_back(0);
  for (int i = 1; i <= g.Stages; ++i) {
    for (int j = 1; j <= g.Stages; ++j)
      if (g.Mean[i][j] != 0.0) cols_.push_back(j);
    rowStart_.push_back(int(cols_.size()));
  }
}

void TGrowthSimulator::Start(const Vec1<double>& start, uint32_t seed) {
  rng_ = TRandomGenerator(seed);
  constraintsChanged_ = true;
  double sum = 0.0;
  for (int i = 1; i <= g_.Stages; ++i) sum += start[std::size_t(i)];
  for (int i = 1; i <= g_.Stages; ++i)
    x_[std::size_t(i)] = sum > 0.0 ? start[std::size_t(i)] / sum : 1.0 / g_.Stages;
}

double TGrowthSimulator::Step() {
  const int St = g_.Stages;
  for (int i = 1; i <= St; ++i)
    for (int k = rowStart_[std::size_t(i - 1)]; k < rowStart_[std::size_t(i)]; ++k) {
      const int j = cols_[std::size_t(k)];
      matr_[i][j] = g_.Mean[i][j];
    }
  // Only a column scaled to a survival sum of 1 changes the constraints in force.
  if (constraintsChanged_)
    for (int i = 1; i <= St; ++i)
      for (int j = 1; j <= St; ++j) constraints_[i][j] = g_.Constraints[i][j];
  double rt1 = 0.0, rt2 = 0.0;
  DrawPopulationDeviates(rng_, g_.CorrWithin, rt1, rt2);
  DrawVitalRates(g_.Rules, St, rt1, SurvivalDeviate(g_.CorrWithin, rt1, rt2), g_.SD, constraints_, matr_);
  const TConsistencyCounts c = CorrectMatrix(St, g_.Rules.Override, matr_, constraints_);
  truncated_ = c.Zeroed + c.Capped + c.Columns > 0;
  constraintsChanged_ = c.Columns > 0;

  double sum = 0.0;
  for (int i = 1; i <= St; ++i) {
    const double* row = matr_[i];
    double s = 0.0;
    for (int k = rowStart_[std::size_t(i - 1)]; k < rowStart_[std::size_t(i)]; ++k) {
      const int j = cols_[std::size_t(k)];
      s += row[j] * x_[std::size_t(j)];
    }
    next_[std::size_t(i)] = s;
    sum += s;
  }
  if (!(sum > 0.0)) return -std::numeric_limits<double>::infinity();
  for (int i = 1; i <= St; ++i) x_[std::size_t(i)] = next_[std::size_t(i)] / sum;
  return std::log(sum);
}

TGrowthSimulation TGrowthSimulator::Run(int steps, uint32_t seed, const Vec1<double>& start) {
  TGrowthSimulation r;
  r.Steps = r.Drawn = steps;
  r.Batches = kBatches;
  r.BatchLength = (steps - steps / 10) / kBatches;
  r.BurnIn = steps - kBatches * r.BatchLength;
  Start(start, seed);

  double batchMeans[kBatches] = {};
  for (int t = 1; t <= steps; ++t) {
    const double logGrowth = Step();
    if (truncated_) ++r.TruncatedSteps;
    if (std::isinf(logGrowth)) {
      r.ZeroStep = r.Drawn = t;
      r.LogLambdaS = r.Low = r.High = logGrowth;
      return r;
    }
    if (t > r.BurnIn) batchMeans[(t - r.BurnIn - 1) / r.BatchLength] += logGrowth;
  }
  double mean = 0.0;
  for (double& b : batchMeans) {
    b /= r.BatchLength;
    mean += b;
  }
  mean /= kBatches;
  double squares = 0.0;
  for (double b : batchMeans) squares += (b - mean) * (b - mean);
  const double halfWidth = kT95 * std::sqrt(squares / (kBatches * (kBatches - 1.0)));
  r.LogLambdaS = mean;
  r.Low = mean - halfWidth;
  r.High = mean + halfWidth;
  return r;
}

}  // namespace vostrel
