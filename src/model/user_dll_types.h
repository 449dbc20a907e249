#pragma once
// What the model keeps of a user density-dependence library: the description of each
// user-defined population parameter, and the types of the library's entry points. The entry
// points are taken from the public header that library authors compile against, so the
// program and every library agree on the argument lists by construction.

#include <cstdint>
#include <string>

#include "vostrel_user_dd.h"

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

// "InitializeSimulation", "FinalizeSimulation", "ComputeDensityDependence" and
// "GetUserParametersInfo" as looked up in a loaded library.
using TInitializeSimulationProc = decltype(&::InitializeSimulation);
using TFinalizeSimulationProc = decltype(&::FinalizeSimulation);
using TComputeDensityDependenceProc = decltype(&::ComputeDensityDependence);
using TGetUserParametersInfoProc = decltype(&::GetUserParametersInfo);

// Bytes of the library's error message buffer.
inline constexpr int kUserDDMessageSize = VOSTREL_USER_DD_MESSAGE_SIZE;

}  // namespace vostrel
