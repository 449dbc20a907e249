/*
 * Builds JSON-RPC 2.0 request text, exchanges it with the modifier program over a fresh connection
 * to its socket, and hands the reply to ReadRpcResponse. DoRPC connects, builds the request with
 * Request (which also advances the identifier), writes it and waits in WaitForResponse.
 * TDisconnectOnExit disconnects on every exit, including an exception thrown after connecting. The
 * request buffer and the last response are members reused from call to call, so the client serves
 * one call at a time.
 */
#include "control/json_rpc_client.h"

#include <chrono>
#include <random>

#include "control/pipe_name.h"
#include "control/rpc_response.h"
#include "util/logger.h"

namespace vostrel {

namespace {

using json = nlohmann::json;

// The first identifier is a random number from 0 to 9999. NextId adds one before each request, so
// the first request carries that number plus one.
uint32_t RandomFirstId() {
  std::random_device device;
  std::mt19937 generator(device());
  return std::uniform_int_distribution<uint32_t>(0, 9999)(generator);
}

// Compact JSON text, characters outside ASCII escaped.
std::string Dump(const json& value) { return value.dump(-1, ' ', true, json::error_handler_t::replace); }
// Goes through Dump, so non-ASCII characters are escaped and invalid UTF-8 is replaced rather than
// raising.
void AppendDump(std::string& out, const json& value) { out += Dump(value); }

// The disconnect at the end of a call, however it ends.
class TDisconnectOnExit {
 public:
  explicit TDisconnectOnExit(TSeqPacketConnection& c) : c_(c) {}
  // Disconnects however DoRPC is left, whether by return or by exception.
  ~TDisconnectOnExit() { c_.Disconnect(); }

 private:
  TSeqPacketConnection& c_;
};

}  // namespace

// SocketPathOfPipeName runs in the initializer list, so a refused pipe name makes construction
// throw EInvalidPipeName.
TJsonRpcClient::TJsonRpcClient(const std::string& pipeName, uint32_t responseTimeout, uint32_t connectTimeout)
    : FPipeName(pipeName),
      FSocketPath(SocketPathOfPipeName(pipeName)),
      FLastId(RandomFirstId()),
      FConnectTimeout(connectTimeout),
      FResponseTimeout(responseTimeout) {}

std::string TJsonRpcClient::TextForm(const json& value) {
  // Null gives empty text and a string gives its contents without quotes; for example, "ok" gives
  // ok and 5 gives 5.
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  return Dump(value);
}

void TRpcArg::AppendJson(std::string& out) const {
  // Pre-written text is inserted exactly as given.
  if (isText_) out += text_;
  else AppendDump(out, value_);
}

const std::string& TJsonRpcClient::Request(const std::string& method, const std::vector<std::string>& paramNames,
                                           const std::vector<TRpcArg>& args) {
  // Both checks run before any request text is written.
  if (paramNames.size() != args.size()) throw EAssertionFailed("DoRPC: paramNames and args differ in length");
  for (std::size_t i = 0; i < args.size(); ++i)
    if (!args[i].Supported()) throw TJsonRpc::EUnsupportedType("Can't convert argument \"" + paramNames[i] + "\"");
  // FRequest is rebuilt in place, so the returned reference holds this request only until the next
  // call.
  FRequest.clear();
  FRequest += "{\"jsonrpc\":\"2.0\",\"method\":";
  // The method and parameter names go through the JSON writer, so quotes and control characters in
  // them are escaped.
  AppendDump(FRequest, method);
  FRequest += ",\"params\":{";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) FRequest += ',';
    AppendDump(FRequest, paramNames[i]);
    FRequest += ':';
    args[i].AppendJson(FRequest);
  }
  FRequest += "},\"id\":";
  // NextId advances FLastId, and DoRPC later passes that same id to ReadRpcResponse.
  FRequest += std::to_string(NextId());
  FRequest += '}';
  return FRequest;
}

void TJsonRpcClient::WaitForResponse() {
  // More than FResponseTimeout whole seconds must pass before the wait gives up, so even a
  // time-out of 0 waits one second.
  const auto deadline = TSeqPacketConnection::Clock::now() + std::chrono::seconds(uint64_t(FResponseTimeout) + 1);
  // Cleared first so that after a time-out LastResponse is empty rather than the previous reply.
  FLastResponse.clear();
  std::string message;
  // Any read result other than a whole message is raised as a time-out.
  if (FPipeClient.Read(message, deadline) != TSeqPacketConnection::TReadResult::Message)
    throw TJsonRpc::ETimeout("Timed out waiting for response!");
  // An empty reply is stored as the marker text so that the log shows it.
  FLastResponse = message.empty() ? std::string("<empty response>") : std::move(message);
}

void TJsonRpcClient::DoRPC(const std::string& method, const std::vector<std::string>& paramNames,
                           const std::vector<TRpcArg>& args, std::optional<json>& result) {
  result.reset();
  // The connect time-out is given in seconds and passed in milliseconds; for example, 5 becomes
  // 5000 ms.
  if (!FPipeClient.Connect(FSocketPath, std::chrono::milliseconds(uint64_t(FConnectTimeout) * 1000)))
    throw TJsonRpc::EConnectServer("Could not connect to server");
  TDisconnectOnExit disconnect(FPipeClient);

  const std::string& text = Request(method, paramNames, args);
  Logger().Log("REQUEST: " + text);
  // The write is allowed the response time-out plus one second, as the read is.
  if (!FPipeClient.Write(text, std::chrono::seconds(uint64_t(FResponseTimeout) + 1)))
    throw TJsonRpc::EPipeWrite("Could not send request to server");

  WaitForResponse();
  Logger().Log("RESPONSE: " + FLastResponse);

  // ReadRpcResponse is given the id just sent, so a reply to another request can be told apart.
  ReadRpcResponse(FLastResponse, FLastId, result);
  if (!result) Logger().Log("SUCCESS: received no result!");
  else Logger().Log("SUCCESS: received result " + TextForm(*result));
}

}  // namespace vostrel
