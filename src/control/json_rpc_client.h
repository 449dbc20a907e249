#pragma once
// TJsonRpcClient: calls a procedure of the external modifier program with JSON-RPC 2.0. Every
// call is a complete exchange on a connection of its own: connect to the modifier program's
// socket, send the request as one message (compact JSON, non-ASCII characters escaped), wait
// for the one response, check it, disconnect. Request identifiers start from a random number
// and grow by one per call for the life of the client. Each request and response is logged
// through the event logger. Failures are raised as the TJsonRpc errors (json_rpc_errors.h).
//
// Calls block the calling thread; one call at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "control/json_rpc_errors.h"
#include "control/seqpacket_connection.h"

namespace vostrel {

// One named argument of a call. Integers, Booleans, characters and texts, reals and JSON
// values (records are passed as the JSON value they serialize to) have a JSON form; 64-bit
// integers do not (a call with one raises EUnsupportedType). A record sent on every time step
// may come as compact ASCII JSON text written beforehand (JsonText), inserted as it is.
class TRpcArg {
 public:
  // `text` must stay valid until the call returns.
  static TRpcArg JsonText(std::string_view text) {
    TRpcArg a(nlohmann::json(nullptr));
    a.text_ = text;
    a.isText_ = true;
    return a;
  }

  TRpcArg(int v) : value_(v) {}
  TRpcArg(unsigned v) : value_(v) {}
  TRpcArg(bool v) : value_(v) {}
  TRpcArg(char v) : value_(std::string(1, v)) {}
  TRpcArg(const char* v) : value_(std::string(v)) {}
  TRpcArg(std::string v) : value_(std::move(v)) {}
  TRpcArg(float v) : value_(double(v)) {}
  TRpcArg(double v) : value_(v) {}
  TRpcArg(nlohmann::json v) : value_(std::move(v)) {}
  TRpcArg(long) : supported_(false) {}
  TRpcArg(unsigned long) : supported_(false) {}
  TRpcArg(long long) : supported_(false) {}
  TRpcArg(unsigned long long) : supported_(false) {}

  bool Supported() const { return supported_; }
  // Appends the argument's compact JSON text.
  void AppendJson(std::string& out) const;

 private:
  nlohmann::json value_;
  std::string_view text_;
  bool isText_ = false;
  bool supported_ = true;
};

class TJsonRpcClient {
 public:
  // Time-outs in seconds. Raises TJsonRpc::EInvalidPipeName for a refused pipe name.
  TJsonRpcClient(const std::string& pipeName, uint32_t responseTimeout, uint32_t connectTimeout);

  // One call. `paramNames` and `args` have the same length. `result` receives the
  // response's "result" member, or nothing when the response has none.
  void DoRPC(const std::string& method, const std::vector<std::string>& paramNames, const std::vector<TRpcArg>& args,
             std::optional<nlohmann::json>& result);

  // The identifier of the next request (stored as the last one).
  uint32_t NextId() { return ++FLastId; }
  uint32_t LastId() const { return FLastId; }
  const std::string& PipeName() const { return FPipeName; }
  const std::string& SocketPath() const { return FSocketPath; }
  // Text of the last response received ("<empty response>" for an empty one).
  const std::string& LastResponse() const { return FLastResponse; }
  uint32_t ConnectTimeout() const { return FConnectTimeout; }
  uint32_t ResponseTimeout() const { return FResponseTimeout; }

  // The text form of a JSON value: a string's own text, the compact JSON text of anything
  // else, and nothing for null.
  static std::string TextForm(const nlohmann::json& value);

 private:
  // The request's text: {"jsonrpc":"2.0","method":...,"params":{...},"id":NextId()}.
  const std::string& Request(const std::string& method, const std::vector<std::string>& paramNames,
                             const std::vector<TRpcArg>& args);
  void WaitForResponse();

  TSeqPacketConnection FPipeClient;
  std::string FPipeName;
  std::string FSocketPath;
  std::string FLastResponse;
  std::string FRequest;  // the request being sent (reused)
  uint32_t FLastId = 0;
  uint32_t FConnectTimeout = 0;
  uint32_t FResponseTimeout = 0;
};

}  // namespace vostrel
