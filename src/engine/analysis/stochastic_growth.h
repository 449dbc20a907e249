#pragma once
// The stochastic growth rate of one population: the long-run growth rate, log lambda_s, of a
// population whose stage matrix is drawn afresh every time step under the model's own
// environmental stochasticity. Under variation it lies below the log of the mean matrix's
// lambda; this module gives both the small-noise approximation (from the mean matrix's
// sensitivities and the covariances of the drawn elements) and a simulation estimate with a
// 95% confidence interval, so users can see how much the variation costs.
//
// The population's matrices are those of time step 1 without density dependence (as the
// eigen analysis reads them); the simulation draws them exactly as a run draws them, but
// without demographic stochasticity, catastrophes or temporal change.

#include <cstdint>
#include <string>

#include "engine/run/vital_rate_draw.h"
#include "model/rg_types.h"
#include "util/indexed_arrays.h"

namespace vostrel {

class TVostrel;

// A population's matrices as the simulation holds them just before it draws a step's vital
// rates: the mean matrix (made consistent with its constraints), the standard deviations, the
// constraints in force, and the rules of the draw.
struct TGrowthMatrices {
  int Stages = 0;
  MatrixX Mean;
  MatrixX SD;
  MatrixX Constraints;
  TVitalRateRules Rules;
  CorrWithinKind CorrWithin = CorrWithinKind::FSK;
};

// Builds the matrices of population pop (1..Pops) of a prepared model.
TGrowthMatrices PopulationGrowthMatrices(const TVostrel& model, int pop);

// The simulation estimate: the mean of the log one-step growth after a burn-in, with a 95%
// confidence interval from batch means.
struct TGrowthSimulation {
  int Steps = 0;        // matrices asked for
  int Drawn = 0;        // matrices drawn: Steps, or ZeroStep when the population went to 0
  int BurnIn = 0;       // of which the first ones are not counted
  int Batches = 0;
  int BatchLength = 0;
  double LogLambdaS = 0.0;
  double Low = 0.0, High = 0.0;  // the 95% confidence interval
  int TruncatedSteps = 0;        // steps whose drawn matrix needed a correction
  int ZeroStep = 0;  // the step at which a drawn matrix projected the population to 0 (0: none)
};

struct TStochasticGrowthOptions {
  int Pop = 1;
  int Steps = 100000;
  uint32_t Seed = 1;
};

inline constexpr int kMinGrowthSteps = 100;

struct TStochasticGrowth {
  int Pop = 0;
  int Stages = 0;
  double Lambda1 = 0.0;     // dominant eigenvalue of the mean matrix
  double LogLambda1 = 0.0;
  double Tau2 = 0.0;        // variance of lambda's first-order change
  double LogLambdaSApprox = 0.0;
  TGrowthSimulation Simulation;
  double LambdaS = 0.0;     // exp of the simulation estimate
  double Difference = 0.0;  // log lambda1 - log lambda_s (simulation)
  // The approximation differs from the simulation both statistically (outside its 95%
  // interval) and practically (by more than kPracticalLogDifference): the noise is too large
  // for it.
  bool Disagree = false;
  // More than kFrequentTruncation of the drawn matrices had a vital rate truncated, which the
  // approximation knows nothing of.
  bool FrequentTruncation = false;
};

// 0.005 on the log scale: estimates of lambda_s half a percent apart. A smaller difference
// changes no conclusion, however many steps make it statistically significant.
inline constexpr double kPracticalLogDifference = 0.005;
inline constexpr double kFrequentTruncation = 0.05;  // a share of the matrices drawn

// Sets Disagree and FrequentTruncation of `growth` from its estimates.
void SetGrowthWarnings(TStochasticGrowth& growth);

// The message for options that do not fit the model (a population that does not exist, fewer
// than kMinGrowthSteps steps); empty when they fit.
std::string StochasticGrowthOptionsError(const TVostrel& model, const TStochasticGrowthOptions& options);

// Raises Exception with the message above, or for a mean matrix without a positive lambda.
TStochasticGrowth StochasticGrowth(const TVostrel& model, const TStochasticGrowthOptions& options);

// Time steps to double (positive rate) or halve (negative rate) at the log growth rate r;
// infinity for 0.
double DoublingTime(double r);

}  // namespace vostrel
