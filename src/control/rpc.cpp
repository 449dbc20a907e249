/*
 * Wraps each call of the control protocol as one JSON-RPC exchange through an owned
 * TJsonRpcClient, sending ClientID first and at most one record beside it. Boolean replies go
 * through BooleanResult: a missing or null result is noted and counts as false, and a result of
 * any other type raises ERpcConvert. RpcStartTimeStep reads an object that holds the modifier and
 * the go-ahead. RpcStopTimeStep writes its record as JSON text into a reused buffer.
 */
#include "control/rpc.h"

#include <nlohmann/json.hpp>

#include "config/config.h"
#include "util/logger.h"
#include "util/output.h"

namespace vostrel {

using json = nlohmann::json;

// In batch runs the note goes into the batch record; otherwise it goes into the event log.
void RpcNote(const std::string& text) {
  if (RunningBatch) WriteBatchRecordLine(text);
  else Logger().Log(text);
}

TRpcControl::TRpcControl(std::unique_ptr<TJsonRpcClient> client, uint32_t clientId)
    : client_(std::move(client)), clientId_(clientId) {}

std::optional<json> TRpcControl::Call(const std::string& method, const char* recordName, const TRpcArg* record) {
  std::vector<std::string> names{"ClientID"};
  std::vector<TRpcArg> args{TRpcArg(clientId_)};
  // A record is added only when both its name and its value are given.
  if (recordName && record) {
    names.emplace_back(recordName);
    args.push_back(*record);
  }
  std::optional<json> result;
  client_->DoRPC(method, names, args, result);
  return result;
}

bool TRpcControl::BooleanResult(const std::optional<json>& result, const char* routine) {
  // A missing or null result is noted and counts as a refusal.
  if (!result || result->is_null()) {
    RpcNote(std::string(routine) + ": RPC returned nil!");
    return false;
  }
  if (!result->is_boolean())
    throw TJsonRpc::ERpcConvert(std::string(routine) + ": expected a Boolean result, got " +
                                TJsonRpcClient::TextForm(*result));
  return result->get<bool>();
}

bool TRpcControl::RpcInitialize() { return BooleanResult(Call("Initialize"), "RpcInitialize"); }

bool TRpcControl::RpcStartSimulation(const TRpcVostrelStateVarsGlobal& global) {
  // The global record is sent through its JSON conversion.
  const TRpcArg record{json(global)};
  return BooleanResult(Call("StartSimulation", "VostrelStateVarsGlobal", &record), "RpcStartSimulation");
}

bool TRpcControl::RpcStartTimeStep(TRpcVostrelModifier& modifier) {
  // Cleared before the call, so a refused or failed call leaves no modifier from the previous
  // step.
  modifier.Clear();
  const std::optional<json> result = Call("StartTimeStep");
  if (!result || result->is_null()) {
    RpcNote("RpcStartTimeStep: RPC returned nil!");
    return false;
  }
  if (!result->is_object())
    throw TJsonRpc::ERpcConvert("RpcStartTimeStep: expected an object with \"modifier\" and \"result\", got " +
                                TJsonRpcClient::TextForm(*result));
  const auto mod = result->find("modifier");
  // A missing modifier is only noted; the step still goes on when "result" is true.
  if (mod == result->end() || mod->is_null()) RpcNote("RpcStartTimeStep: RPC returned nil for modifier");
  else ReadModifier(*mod, modifier);
  const auto go = result->find("result");
  if (go == result->end() || go->is_null()) {
    RpcNote("RpcStartTimeStep: RPC returned nil for result");
    return false;
  }
  // The nested "result" is checked like any Boolean reply, so a non-Boolean value raises
  // ERpcConvert.
  return BooleanResult(*go, "RpcStartTimeStep");
}

bool TRpcControl::RpcStopTimeStep(const TRpcVostrelStateVarsPop& pop) {
  // popText_ is a member, so the view held by `record` stays valid through Call; the text is
  // rebuilt on every report.
  popText_.clear();
  AppendJson(popText_, pop);
  const TRpcArg record = TRpcArg::JsonText(popText_);
  return BooleanResult(Call("StopTimeStep", "VostrelStateVarsPop", &record), "RpcStopTimeStep");
}

bool TRpcControl::RpcStopSimulation() { return BooleanResult(Call("StopSimulation"), "RpcStopSimulation"); }

// The reply to Finalize is ignored.
void TRpcControl::RpcFinalize() { Call("Finalize"); }

std::unique_ptr<TRpcControl> CreateRpcControl(const std::string& pipeName, uint32_t clientId,
                                              uint32_t responseTimeout, uint32_t connectTimeout) {
  return std::make_unique<TRpcControl>(std::make_unique<TJsonRpcClient>(pipeName, responseTimeout, connectTimeout),
                                       clientId);
}

std::unique_ptr<TRpcControl> CreateRpcControl(const TConfig& config) {
  // A configuration with no pipe name gets no control client.
  if (config.RpcPipename.empty()) return nullptr;
  return CreateRpcControl(config.RpcPipename, config.RpcID, config.RpcResponseTimeout, config.RpcConnectTimeout);
}

}  // namespace vostrel
