/* The call log and the captured call of a test library. */
#include "probe.h"

#include <string.h>

#include "vostrel_user_dd.h"

static ProbeState state;

ProbeState* ProbeGet(void) { return &state; }

void ProbeReset(void) { memset(&state, 0, sizeof state); }

void ProbeRecordCompute(uint32_t replication, uint32_t replications, uint32_t timestep, uint32_t duration,
                        uint32_t population, uint32_t stages, int32_t sexStructure, uint32_t femaleStages,
                        int32_t matingSystem, double averageMates, const float* stageWeights,
                        const uint8_t* stageExcluded, const uint8_t* stageBasisForDD, const double* stageBreeding,
                        int32_t ddActing, int32_t ddBasis, double rmax, double carryingCapacity,
                        int32_t totalAbundance, const int32_t* stageAbundances, const double* const* constraints,
                        const double* userParameters, uint32_t parameterCount, double* const* stageMatrix,
                        const int32_t* errorCode, const char* errorMessage) {
  if (state.computeCalls < PROBE_LOG_SIZE) {
    ProbeLogEntry* e = &state.log[state.computeCalls];
    e->replication = replication;
    e->timestep = timestep;
    e->population = population;
    e->errorCodeIn = *errorCode;
    strncpy(e->messageIn, errorMessage, sizeof e->messageIn - 1);
  }
  ++state.computeCalls;
  if (state.captured || replication != state.captureReplication || timestep != state.captureTimestep ||
      population != state.capturePopulation)
    return;
  state.captured = 1;
  ProbeCall* c = &state.capture;
  c->replication = replication;
  c->replications = replications;
  c->timestep = timestep;
  c->duration = duration;
  c->population = population;
  c->stages = stages;
  c->sexStructure = sexStructure;
  c->femaleStages = femaleStages;
  c->matingSystem = matingSystem;
  c->averageMates = averageMates;
  c->ddActing = ddActing;
  c->ddBasis = ddBasis;
  c->rmax = rmax;
  c->carryingCapacity = carryingCapacity;
  c->totalAbundance = totalAbundance;
  for (uint32_t i = 0; i < stages && i < PROBE_MAX_STAGES; ++i) {
    c->stageWeights[i] = stageWeights[i];
    c->stageExcluded[i] = stageExcluded[i];
    c->stageBasisForDD[i] = stageBasisForDD[i];
    c->stageBreeding[i] = stageBreeding[i];
    c->stageAbundances[i] = stageAbundances[i];
    for (uint32_t j = 0; j < stages && j < PROBE_MAX_STAGES; ++j) {
      c->constraints[i][j] = constraints[i][j];
      c->matrixIn[i][j] = stageMatrix[i][j];
    }
  }
  for (uint32_t k = 0; k < parameterCount && k < PROBE_MAX_PARAMETERS; ++k) c->userParameters[k] = userParameters[k];
}
