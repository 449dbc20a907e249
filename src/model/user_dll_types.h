#pragma once
// What the model keeps of a user density-dependence library: the description of each
// user-defined population parameter, and the signatures of the library's entry points
// (plain C calling convention, arguments in the documented order).

#include <cstdint>
#include <string>

namespace vostrel {

// One user-defined population parameter.
struct TParameterInfo {
  std::string Name;
  double Minimum = 0.0;
  double Maximum = 0.0;
  double Default = 0.0;
  uint32_t Decimals = 0;  // decimals with which values are written and shown
  bool operator==(const TParameterInfo&) const = default;
};

extern "C" {
// "InitializeSimulation": replications, duration, populations, stages, error code.
typedef void (*TInitializeSimulationProc)(uint32_t replications, uint32_t duration, uint32_t populations,
                                          uint32_t stages, int32_t* errorCode);
// "FinalizeSimulation".
typedef void (*TFinalizeSimulationProc)();
// "ComputeDensityDependence": writes the density-dependent matrix into `stageMatrix`.
// Enumerations are passed as their ordinals; Boolean arrays as bytes 0/1; matrices as arrays
// of row addresses, row 1 first; the error message buffer holds 256 bytes.
typedef void (*TComputeDensityDependenceProc)(
    uint32_t replication, uint32_t replications, uint32_t timestep, uint32_t duration, uint32_t population,
    uint32_t stages, int32_t sexStructure, uint32_t femaleStages, int32_t matingSystem, double averageMates,
    const float* stageWeights, const uint8_t* stageExcluded, const uint8_t* stageBasisForDD,
    const double* stageBreeding, int32_t ddActing, int32_t ddBasis, double rmax, double carryingCapacity,
    int32_t totalAbundance, const int32_t* stageAbundances, double* const* constraints,
    const double* userParameters, double** stageMatrix, int32_t* errorCode, char* errorMessage);
// "GetUserParametersInfo": the library stores the addresses of its arrays and the count.
typedef void (*TGetUserParametersInfoProc)(const char* const** names, const double** minimums,
                                           const double** maximums, const double** defaults,
                                           const uint32_t** decimals, int32_t* count);
}

}  // namespace vostrel
