/*
 * What the test libraries remember of their calls, for the tests to read back through the
 * exported function ProbeGet. Shared by the C libraries and the C++ tests.
 */
#ifndef VOSTREL_TEST_PROBE_H
#define VOSTREL_TEST_PROBE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PROBE_MAX_STAGES 4
#define PROBE_MAX_PARAMETERS 4
#define PROBE_LOG_SIZE 512
#define PROBE_PLAN_SIZE 8

/* Every argument of one call of ComputeDensityDependence, arrays copied. */
typedef struct {
  uint32_t replication, replications, timestep, duration, population, stages;
  int32_t sexStructure;
  uint32_t femaleStages;
  int32_t matingSystem;
  double averageMates;
  float stageWeights[PROBE_MAX_STAGES];
  uint8_t stageExcluded[PROBE_MAX_STAGES];
  uint8_t stageBasisForDD[PROBE_MAX_STAGES];
  double stageBreeding[PROBE_MAX_STAGES];
  int32_t ddActing, ddBasis;
  double rmax, carryingCapacity;
  int32_t totalAbundance;
  int32_t stageAbundances[PROBE_MAX_STAGES];
  double constraints[PROBE_MAX_STAGES][PROBE_MAX_STAGES];
  double userParameters[PROBE_MAX_PARAMETERS];
  double matrixIn[PROBE_MAX_STAGES][PROBE_MAX_STAGES];
} ProbeCall;

/* One line of the call log: when the call came and what error state it saw. */
typedef struct {
  uint32_t replication, timestep, population;
  int32_t errorCodeIn;
  char messageIn[16];
} ProbeLogEntry;

/* An error a library reports at one call (error_codes only). */
typedef struct {
  uint32_t replication, timestep, population;
  int32_t code;
  char message[64];
} ProbePlanEntry;

typedef struct {
  int initializeCalls, finalizeCalls, computeCalls;
  uint32_t initArgs[4]; /* replications, duration, populations, stages */
  int32_t initErrorCodeIn;
  ProbeLogEntry log[PROBE_LOG_SIZE]; /* the first PROBE_LOG_SIZE calls */
  /* The call to copy completely: the first call with this replication, time step and
     population. */
  uint32_t captureReplication, captureTimestep, capturePopulation;
  int captured;
  ProbeCall capture;
  ProbePlanEntry plan[PROBE_PLAN_SIZE];
  int planCount;
} ProbeState;

#define PROBE_EXPORT __attribute__((visibility("default")))

/* The library's record; ProbeReset empties it. */
PROBE_EXPORT ProbeState* ProbeGet(void);
PROBE_EXPORT void ProbeReset(void);

/* Inside the libraries: logs one call, and copies it when it is the one to capture. */
void ProbeRecordCompute(uint32_t replication, uint32_t replications, uint32_t timestep, uint32_t duration,
                        uint32_t population, uint32_t stages, int32_t sexStructure, uint32_t femaleStages,
                        int32_t matingSystem, double averageMates, const float* stageWeights,
                        const uint8_t* stageExcluded, const uint8_t* stageBasisForDD, const double* stageBreeding,
                        int32_t ddActing, int32_t ddBasis, double rmax, double carryingCapacity,
                        int32_t totalAbundance, const int32_t* stageAbundances, const double* const* constraints,
                        const double* userParameters, uint32_t parameterCount, double* const* stageMatrix,
                        const int32_t* errorCode, const char* errorMessage);

/* The arguments of ComputeDensityDependence, passed on to ProbeRecordCompute. */
#define PROBE_COMPUTE_ARGS(parameterCount)                                                                      \
  replication, replications, timestep, duration, population, stages, sexStructure, femaleStages, matingSystem,  \
      averageMates, stageWeights, stageExcluded, stageBasisForDD, stageBreeding, ddActing, ddBasis, rmax,       \
      carryingCapacity, totalAbundance, stageAbundances, constraints, userParameters, parameterCount,          \
      stageMatrix, errorCode, errorMessage

#ifdef __cplusplus
}
#endif

#endif
