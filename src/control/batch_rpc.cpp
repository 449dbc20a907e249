#include "control/batch_rpc.h"

#include "control/rpc.h"
#include "util/errors.h"
#include "util/output.h"

namespace vostrel {

bool BatchRpcInitialize(TRpcControl& rpc) {
  const std::string& pipe = rpc.Client().PipeName();
  WriteBatchRecordLine("Running in RPC mode with RPC server \"" + pipe + "\" and RPCID " +
                       std::to_string(rpc.ClientID()));
  if (rpc.RpcInitialize()) return true;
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
