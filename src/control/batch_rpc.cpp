/*
 * Wraps a batch's control-channel initialisation and finalisation with batch record lines.
 * Initialisation catches only protocol errors, passes them to the optional callback and returns
 * false on refusal or such an error; finalisation turns any error into a record line, so the batch
 * can still finish.
 */
#include "control/batch_rpc.h"

#include "control/json_rpc_errors.h"
#include "control/rpc.h"
#include "util/errors.h"
#include "util/output.h"

namespace vostrel {

bool BatchRpcInitialize(TRpcControl& rpc, const std::function<void(const std::exception&)>& reportError) {
  const std::string& pipe = rpc.Client().PipeName();
  WriteBatchRecordLine("Running in RPC mode with RPC server \"" + pipe + "\" and RPCID " +
                       std::to_string(rpc.ClientID()));
  try {
    if (rpc.RpcInitialize()) return true;
  } catch (const TJsonRpc::EJsonRpc& e) {
    if (reportError) reportError(e);
  }
  WriteBatchRecordLine("Exitting per " + pipe);
  return false;
}

void BatchRpcFinalize(TRpcControl& rpc) {
  try {
    rpc.RpcFinalize();
  } catch (const std::exception& e) {
    WriteBatchRecordLine(std::string("Could not finalize RPC: ") + ExceptionClassName(e) + ": " + e.what());
  }
}

}  // namespace vostrel
