/*
 * Reports the errors of its plan (ProbeAddPlan): at the planned replication, time step and
 * population it sets the code and the message. FinalizeSimulation is counted.
 */
#include <string.h>

#include "probe.h"
#include "vostrel_user_dd.h"

PROBE_EXPORT void ProbeAddPlan(uint32_t replication, uint32_t timestep, uint32_t population, int32_t code,
                               const char* message) {
  ProbeState* s = ProbeGet();
  if (s->planCount >= PROBE_PLAN_SIZE) return;
  ProbePlanEntry* e = &s->plan[s->planCount++];
  e->replication = replication;
  e->timestep = timestep;
  e->population = population;
  e->code = code;
  strncpy(e->message, message, sizeof e->message - 1);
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
  ProbeState* s = ProbeGet();
  for (int k = 0; k < s->planCount; ++k) {
    const ProbePlanEntry* e = &s->plan[k];
    if (e->replication != replication || e->timestep != timestep || e->population != population) continue;
    *errorCode = e->code;
    /* "#fill": every byte of the buffer is used, no closing zero. */
    if (strcmp(e->message, "#fill") == 0) {
      memset(errorMessage, 'x', VOSTREL_USER_DD_MESSAGE_SIZE);
    } else {
      memset(errorMessage, 0, VOSTREL_USER_DD_MESSAGE_SIZE);
      strncpy(errorMessage, e->message, VOSTREL_USER_DD_MESSAGE_SIZE);
    }
  }
}
