/* A library whose initialiser leaves a mark: it appends a line to the file "library-mark"
   in the current folder when it is loaded, so the tests see whether a program loaded it.
   Density dependence leaves the matrix as it is. */
#include <stdio.h>

#include "vostrel_user_dd.h"

__attribute__((constructor)) static void LeaveMark(void) {
  FILE* mark = fopen("library-mark", "a");
  if (mark) {
    fputs("loaded\n", mark);
    fclose(mark);
  }
}

void ComputeDensityDependence(uint32_t replication, uint32_t replications, uint32_t timestep, uint32_t duration,
                              uint32_t population, uint32_t stages, int32_t sexStructure, uint32_t femaleStages,
                              int32_t matingSystem, double averageMates, const float* stageWeights,
                              const uint8_t* stageExcluded, const uint8_t* stageBasisForDD,
                              const double* stageBreeding, int32_t ddActing, int32_t ddBasis, double rmax,
                              double carryingCapacity, int32_t totalAbundance, const int32_t* stageAbundances,
                              const double* const* constraints, const double* userParameters,
                              double* const* stageMatrix, int32_t* errorCode, char* errorMessage) {}
