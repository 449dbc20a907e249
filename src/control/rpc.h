#pragma once
// TRpcControl: the six remote procedures of the simulation control protocol, called on the
// modifier program through the JSON-RPC client. Every call passes "ClientID" (the RpcID
// option). The batch calls Initialize before its runs and Finalize after them; every run
// calls StartSimulation, then StopTimeStep at time 0 of each replication and StartTimeStep /
// StopTimeStep around each time step, and StopSimulation at its end, however it ended.
//
// Each routine returns the Boolean result, true meaning "go on". A response without a result
// (or with a null one) is noted ("RpcX: RPC returned nil!": a batch record line in a batch,
// the event log otherwise) and counts as false. Errors of the call itself, and a result or
// modifier that does not fit its record, are raised (TJsonRpc errors).

#include <cstdint>
#include <memory>
#include <string>

#include "control/json_rpc_client.h"
#include "control/rpc_modifier.h"
#include "control/rpc_state_vars.h"

namespace vostrel {

class TConfig;

class TRpcControl {
 public:
  TRpcControl(std::unique_ptr<TJsonRpcClient> client, uint32_t clientId);

  bool RpcInitialize();
  bool RpcStartSimulation(const TRpcVostrelStateVarsGlobal& global);
  // Clears `modifier` and fills it from the response's "modifier".
  bool RpcStartTimeStep(TRpcVostrelModifier& modifier);
  bool RpcStopTimeStep(const TRpcVostrelStateVarsPop& pop);
  bool RpcStopSimulation();
  void RpcFinalize();  // the result is ignored

  TJsonRpcClient& Client() { return *client_; }
  uint32_t ClientID() const { return clientId_; }

 private:
  // One call with "ClientID" and at most one record; the response's result, if any.
  std::optional<nlohmann::json> Call(const std::string& method, const char* recordName = nullptr,
                                     const TRpcArg* record = nullptr);
  // The Boolean result of `routine`; nil is noted and gives false.
  static bool BooleanResult(const std::optional<nlohmann::json>& result, const char* routine);

  std::unique_ptr<TJsonRpcClient> client_;
  uint32_t clientId_;
  std::string popText_;  // the per-population state as JSON text (reused every time step)
};

// The program's control protocol client, from the configuration's RPC options; null when no
// pipe name is configured. Raises TJsonRpc::EInvalidPipeName for a refused pipe name.
std::unique_ptr<TRpcControl> CreateRpcControl(const TConfig& config);
std::unique_ptr<TRpcControl> CreateRpcControl(const std::string& pipeName, uint32_t clientId,
                                              uint32_t responseTimeout, uint32_t connectTimeout);

// Writes a note of the protocol: a batch record line in a batch, else to the event log.
void RpcNote(const std::string& text);

}  // namespace vostrel
