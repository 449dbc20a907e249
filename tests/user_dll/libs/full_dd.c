/*
 * All four functions and three parameters ("alpha", "beta", "gamma" with defaults 1, 2, 3).
 * The density-dependent matrix is the stage matrix times alpha.
 */
#include "probe.h"
#include "vostrel_user_dd.h"

static const char* names[] = {"alpha", "beta", "gamma"};
static const double minimums[] = {0.0, -5.0, 0.0};
static const double maximums[] = {10.0, 5.0, 100.0};
static const double defaults[] = {1.0, 2.0, 3.0};
static const uint32_t decimals[] = {2, 3, 1};

void GetUserParametersInfo(const char*** namesOut, const double** minimumsOut, const double** maximumsOut,
                           const double** defaultsOut, const uint32_t** decimalsOut, int32_t* count) {
  *namesOut = names;
  *minimumsOut = minimums;
  *maximumsOut = maximums;
  *defaultsOut = defaults;
  *decimalsOut = decimals;
  *count = 3;
}

void InitializeSimulation(uint32_t replications, uint32_t duration, uint32_t populations, uint32_t stages,
                          int32_t* errorCode) {
  ProbeState* s = ProbeGet();
  ++s->initializeCalls;
  s->initArgs[0] = replications;
  s->initArgs[1] = duration;
  s->initArgs[2] = populations;
  s->initArgs[3] = stages;
  s->initErrorCodeIn = *errorCode;
}

void FinalizeSimulation(void) { ++ProbeGet()->finalizeCalls; }

void ComputeDensityDependence(uint32_t replication, uint32_t replications, uint32_t timestep, uint32_t duration,
                              uint32_t population, uint32_t stages, int32_t sexStructure, uint32_t femaleStages,
                              int32_t matingSystem, double averageMates, const float* stageWeights,
                              const uint8_t* stageExcluded, const uint8_t* stageBasisForDD,
                              const double* stageBreeding, int32_t ddActing, int32_t ddBasis, double rmax,
                              double carryingCapacity, int32_t totalAbundance, const int32_t* stageAbundances,
                              const double* const* constraints, const double* userParameters,
                              double* const* stageMatrix, int32_t* errorCode, char* errorMessage) {
  ProbeRecordCompute(PROBE_COMPUTE_ARGS(3));
  for (uint32_t i = 0; i < stages; ++i)
    for (uint32_t j = 0; j < stages; ++j) stageMatrix[i][j] *= userParameters[0];
}
