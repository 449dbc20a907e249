#pragma once
// The state records the simulation sends to the modifier program: the global state, once per
// run, and the per-population state, at the start of every replication and after every time
// step. Each travels as a JSON object whose members are the field names below, spelled
// exactly; arrays are nested JSON arrays, outermost index first, all indices 0-based
// (population p, stage i of a record are population p + 1, stage i + 1 of the engine). The
// fields the engine does not fill are still sent, as zeros of their full shapes.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vostrel {

struct TRpcVostrelStateVarsGlobal {
  uint32_t nPopulations = 0;
  uint32_t nStages = 0;
  uint32_t nYears = 0;  // duration of the run in time steps
  std::vector<std::vector<double>> constraintsMat;  // [nStages][nStages], or empty
  std::vector<double> stageMass, stageBreed, stageRelDisp, stageDD;  // [nStages], all 0
  uint32_t nCatastrophes = 0;  // catastrophes in use (0, 1 or 2)
  std::vector<std::vector<bool>> catType;     // empty
  std::vector<std::vector<double>> catStages;  // empty
};

struct TRpcVostrelStateVarsPop {
  uint32_t currentYear = 0;  // 0 at the start of a replication, else the step just completed
  std::vector<uint32_t> popAbundTot, popAbundFem, popAbundMale;  // [n]
  std::vector<double> PBM;                                        // [n]
  std::vector<std::vector<std::vector<double>>> disperserMat;     // [n][n][s]
  std::vector<std::vector<double>> dispersalMat;                  // [n][n]
  std::vector<double> NDF, NDS, NDK;                              // [n]
  std::vector<std::vector<uint32_t>> popEmigrants, popImmigrants; // [n][s]
  std::vector<std::vector<bool>> popCatStatus;                    // [n][2]
  std::vector<std::vector<uint32_t>> popTimeSince;                // [n][2]
  std::vector<double> popCatProb, popRmax;                        // [n]
  std::vector<std::vector<uint32_t>> popHarvest, popSupplement;   // [n][s]
  std::vector<uint32_t> popK2;                                    // [n]
  std::vector<std::vector<std::vector<double>>> popStMat2;        // [n][s][s] after env. stochasticity
  std::vector<std::vector<uint32_t>> popAbundSt;                  // [n][s]
  std::vector<std::vector<std::vector<double>>> popStMat;         // [n][s][s] after density dependence
  std::vector<uint32_t> popK;                                     // [n]
  std::vector<std::vector<double>> relDispersal;                  // [n][s]

  // Sizes every field for n populations and s stages, all zero.
  void Resize(uint32_t n, uint32_t s);
  uint32_t Populations() const { return uint32_t(popAbundTot.size()); }
  uint32_t Stages() const { return popAbundSt.empty() ? 0 : uint32_t(popAbundSt.front().size()); }
};

void to_json(nlohmann::json& j, const TRpcVostrelStateVarsGlobal& g);
// Appends the per-population state as compact JSON text. It is sent on every time step, so
// it is written without building a JSON tree; to_json reads that same text.
void AppendJson(std::string& out, const TRpcVostrelStateVarsPop& p);
void to_json(nlohmann::json& j, const TRpcVostrelStateVarsPop& p);

}  // namespace vostrel
