#pragma once
// The errors of one call to the modifier program, each a class of its own so that callers
// (and the simulation window's warnings list) can tell them apart by class name. They are
// nested in TJsonRpc, the name the control protocol knows them by.

#include <string>

#include "util/errors.h"

namespace vostrel {

struct TJsonRpc {
#define VOSTREL_RPC_ERROR(Name, Base)                                   \
  class Name : public Base {                                            \
   public:                                                              \
    using Base::Base;                                                   \
    const char* ClassName() const noexcept override { return #Name; }   \
  };

  // Every error of the JSON-RPC client derives from this one.
  VOSTREL_RPC_ERROR(EJsonRpc, Exception)
  VOSTREL_RPC_ERROR(EInvalidPipeName, EJsonRpc)  // "Invalid pipe name specified!"
  VOSTREL_RPC_ERROR(EConnectServer, EJsonRpc)    // no listener within the connect time-out
  VOSTREL_RPC_ERROR(EPipeWrite, EJsonRpc)        // the request could not be sent
  VOSTREL_RPC_ERROR(ETimeout, EJsonRpc)          // no response within the response time-out
  VOSTREL_RPC_ERROR(EInvalidResponse, EJsonRpc)  // empty, not JSON, or not a JSON object
  VOSTREL_RPC_ERROR(EVersion, EJsonRpc)          // "jsonrpc" is not "2.0"
  VOSTREL_RPC_ERROR(EId, EJsonRpc)               // "id" differs from the request's
  VOSTREL_RPC_ERROR(EResultError, EJsonRpc)      // the response carries an "error"
  VOSTREL_RPC_ERROR(EUnsupportedType, EJsonRpc)  // an argument that has no JSON form here
  // A result or modifier that does not fit the record the protocol expects.
  VOSTREL_RPC_ERROR(ERpcConvert, EJsonRpc)

#undef VOSTREL_RPC_ERROR
};

}  // namespace vostrel
