/* A library without the required ComputeDensityDependence. */
#include "vostrel_user_dd.h"

void InitializeSimulation(uint32_t replications, uint32_t duration, uint32_t populations, uint32_t stages,
                          int32_t* errorCode) {}

void FinalizeSimulation(void) {}
