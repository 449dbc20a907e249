#pragma once
// The modifier the modifier program returns at the start of every time step: new carrying
// capacities (K, when ChangeK) and new stage matrices (Vital, when ChangeVital) for every
// population. The other members are received and ignored. The record is cleared before
// every call, so a member the modifier program does not send has no effect in that step.
//
// Reading a modifier from JSON: absent or null members keep their cleared value; a member
// of the wrong type, or a whole number out of the unsigned 32-bit range, fails with
// TJsonRpc::ERpcConvert. Whole numbers may be sent as reals; they are rounded to the
// nearest (halves to even).

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vostrel {

struct TRpcVostrelModifier {
  bool ChangeAbund = false;  // not used
  bool ChangeVital = false;  // Vital replaces every population's matrix in this step
  bool ChangeK = false;      // K replaces every population's carrying capacity in this step
  bool ChangeDisp = false;   // not used
  uint32_t Timestep = 0;     // not used
  bool Complete = false;     // not used
  bool Active = false;       // not used
  std::vector<std::vector<uint32_t>> Abund;         // not used
  std::vector<std::vector<std::vector<double>>> Vital;  // [n][s][s], indexed like popStMat
  std::vector<uint32_t> K;                           // [n]
  std::vector<double> Disp;                          // not used

  // All false, 0 and empty (the vectors keep their storage).
  void Clear();
};

// Fills `m` (cleared first) from a JSON object.
void ReadModifier(const nlohmann::json& j, TRpcVostrelModifier& m);

void to_json(nlohmann::json& j, const TRpcVostrelModifier& m);

}  // namespace vostrel
