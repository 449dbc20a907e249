/* InitializeSimulation reports code 1: the run must end before its first replication. */
#include "probe.h"
#include "vostrel_user_dd.h"

void InitializeSimulation(uint32_t replications, uint32_t duration, uint32_t populations, uint32_t stages,
                          int32_t* errorCode) {
  ++ProbeGet()->initializeCalls;
  *errorCode = 1;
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
  ProbeRecordCompute(PROBE_COMPUTE_ARGS(0));
}
