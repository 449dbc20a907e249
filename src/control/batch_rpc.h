#pragma once
// The batch's part of the control protocol: before its runs the batch announces the coupling
// and initialises the modifier program; after its runs it finalises it. The record lines are
// written here; the batch driver writes its own empty lines and exception lines around them.

#include <exception>
#include <functional>
#include <string>

namespace vostrel {

class TRpcControl;

// Writes "Running in RPC mode with RPC server "PIPE" and RPCID ID", then calls Initialize.
// When the modifier program refuses (false or nil), or cannot be reached or answers nonsense
// (the error goes to `reportError` first), writes "Exitting per PIPE" and returns false: the
// batch then runs nothing. Other errors are raised to the batch driver.
bool BatchRpcInitialize(TRpcControl& rpc, const std::function<void(const std::exception&)>& reportError);
// Calls Finalize; an error is written as "Could not finalize RPC: CLASS: MESSAGE".
void BatchRpcFinalize(TRpcControl& rpc);

}  // namespace vostrel
