/*
 * ricker.c: a user density-dependence library for Vostrel, the theta-Ricker rule.
 *
 * The finite rate of increase of a population of N individuals with carrying capacity K is
 *
 *     lambda(N) = max(lambda_min, Rmax ^ (1 - (N / K) ^ theta))
 *
 * Rmax at N = 0, exactly 1 at N = K, and below 1 above K, falling faster for larger theta
 * (theta = 1 is the classic Ricker rule; theta < 1 makes the response strongest at low
 * density, theta > 1 at high density). lambda_min keeps the overcompensation of the Ricker
 * rule in check: however crowded, the population never shrinks faster than that.
 *
 * The library computes the dominant eigenvalue lambda0 of the population's stage matrix for
 * the time step and multiplies the vital rates by g = lambda(N) / lambda0. When density
 * dependence affects all vital rates the matrix then has exactly lambda(N) as its dominant
 * eigenvalue; when it affects only fecundities or only survival rates, only that part of each
 * element is multiplied (as Vostrel's own scramble and contest types do), which moves the
 * eigenvalue in the same direction but not exactly to lambda(N).
 *
 * N is the abundance the model's density-dependence basis names: all stages, the selected
 * stages, or every stage weighted by its total fecundity. K is the population's carrying
 * capacity in the time step; with K = 0 the density-dependent part of the matrix is zeroed.
 *
 * Parameters per population: "theta" (shape, 0.1 to 10, default 1) and "lambda_min" (0 to 1,
 * default 0). Rmax is the population's "Max. growth rate (Rmax)" field.
 *
 * Errors: Rmax below 1 is reported once per run as a warning (code -1): the population then
 * declines even when rare. Rmax of 0 or less, or a rate that is not a finite number, stops the
 * run after the replication in progress (code 2).
 *
 * Build: cmake builds it with the examples (target ricker_dd), as ricker.so beside the program.
 * By hand, with the header installed (/usr/include/vostrel_user_dd.h, package vostrel):
 *   cc -shared -fPIC -O2 -o ricker.so ricker.c -lm
 * from the source tree add -I../../include.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "vostrel_user_dd.h"

static const char* parameterNames[] = {"theta", "lambda_min"};
static const double parameterMinimums[] = {0.1, 0.0};
static const double parameterMaximums[] = {10.0, 1.0};
static const double parameterDefaults[] = {1.0, 0.0};
static const uint32_t parameterDecimals[] = {2, 3};

static int warnedAboutRmax; /* the Rmax warning is given once per run */

void GetUserParametersInfo(const char*** names, const double** minimums, const double** maximums,
                           const double** defaults, const uint32_t** decimals, int32_t* count) {
  *names = parameterNames;
  *minimums = parameterMinimums;
  *maximums = parameterMaximums;
  *defaults = parameterDefaults;
  *decimals = parameterDecimals;
  *count = 2;
}

void InitializeSimulation(uint32_t replications, uint32_t duration, uint32_t populations, uint32_t stages,
                          int32_t* errorCode) {
  warnedAboutRmax = 0;
}

void FinalizeSimulation(void) {}

/* Dominant eigenvalue of a non-negative matrix by power iteration on A + I, which converges
   also for matrices whose own powers cycle (a Leslie matrix with one breeding age). */
static double DominantEigenvalue(double* const* a, uint32_t n) {
  double x[64], y[64];
  if (n == 0 || n > 64) return 0.0;
  for (uint32_t i = 0; i < n; ++i) x[i] = 1.0 / n;
  double rho = 1.0;
  for (int iteration = 0; iteration < 1000; ++iteration) {
    double sum = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
      y[i] = x[i];
      for (uint32_t j = 0; j < n; ++j) y[i] += a[i][j] * x[j];
      sum += y[i];
    }
    if (!(sum > 0.0)) return 0.0;
    for (uint32_t i = 0; i < n; ++i) x[i] = y[i] / sum;
    const double previous = rho;
    rho = sum; /* x summed to 1 before the step */
    if (fabs(rho - previous) <= 1e-12 * rho) break;
  }
  return rho - 1.0;
}

/* The abundance that drives density dependence. */
static double BasisAbundance(uint32_t stages, int32_t ddBasis, const uint8_t* stageBasisForDD,
                             int32_t totalAbundance, const int32_t* stageAbundances,
                             const double* const* constraints, double* const* matrix) {
  double n = 0.0;
  switch (ddBasis) {
    case VOSTREL_DD_BASIS_SELECTED_STAGES:
      for (uint32_t j = 0; j < stages; ++j)
        if (stageBasisForDD[j]) n += stageAbundances[j];
      return n;
    case VOSTREL_DD_BASIS_FECUNDITY_WEIGHTED:
      for (uint32_t j = 0; j < stages; ++j) {
        double fecundity = 0.0;
        for (uint32_t i = 0; i < stages; ++i) fecundity += (1.0 - constraints[i][j]) * matrix[i][j];
        n += stageAbundances[j] * fecundity;
      }
      return n;
    default:
      return totalAbundance;
  }
}

void ComputeDensityDependence(uint32_t replication, uint32_t replications, uint32_t timestep, uint32_t duration,
                              uint32_t population, uint32_t stages, int32_t sexStructure, uint32_t femaleStages,
                              int32_t matingSystem, double averageMates, const float* stageWeights,
                              const uint8_t* stageExcluded, const uint8_t* stageBasisForDD,
                              const double* stageBreeding, int32_t ddActing, int32_t ddBasis, double rmax,
                              double carryingCapacity, int32_t totalAbundance, const int32_t* stageAbundances,
                              const double* const* constraints, const double* userParameters,
                              double* const* stageMatrix, int32_t* errorCode, char* errorMessage) {
  const double theta = userParameters[0];
  const double lambdaMin = userParameters[1];

  if (!(rmax > 0.0)) {
    *errorCode = 2;
    snprintf(errorMessage, VOSTREL_USER_DD_MESSAGE_SIZE, "Ricker: Rmax of population %u must be above 0",
             (unsigned)population);
    return;
  }
  if (rmax < 1.0 && !warnedAboutRmax && *errorCode == 0) {
    warnedAboutRmax = 1;
    *errorCode = -1;
    snprintf(errorMessage, VOSTREL_USER_DD_MESSAGE_SIZE,
             "Ricker: Rmax of population %u is below 1; it declines even when rare", (unsigned)population);
  }

  double g = 0.0; /* the multiplier of the density-dependent vital rates */
  if (carryingCapacity > 0.0) {
    const double lambda0 = DominantEigenvalue(stageMatrix, stages);
    if (lambda0 <= 1e-12) return; /* nothing grows: nothing to scale */
    const double n = BasisAbundance(stages, ddBasis, stageBasisForDD, totalAbundance, stageAbundances,
                                    constraints, stageMatrix);
    double lambda = pow(rmax, 1.0 - pow(n / carryingCapacity, theta));
    if (lambda < lambdaMin) lambda = lambdaMin;
    g = lambda / lambda0;
    if (!isfinite(g)) {
      *errorCode = 2;
      snprintf(errorMessage, VOSTREL_USER_DD_MESSAGE_SIZE, "Ricker: no finite growth rate for population %u",
               (unsigned)population);
      return;
    }
  }

  for (uint32_t i = 0; i < stages; ++i)
    for (uint32_t j = 0; j < stages; ++j) {
      const double a = stageMatrix[i][j], c = constraints[i][j];
      switch (ddActing) {
        case VOSTREL_DD_ALL_VITAL_RATES:
          stageMatrix[i][j] = g * a;
          break;
        case VOSTREL_DD_FECUNDITIES:
          stageMatrix[i][j] = (1.0 - c) * g * a + c * a;
          break;
        case VOSTREL_DD_SURVIVALS:
          stageMatrix[i][j] = c * g * a + (1.0 - c) * a;
          break;
        default:
          break;
      }
    }
}
