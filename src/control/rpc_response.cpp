#include "control/rpc_response.h"

#include <algorithm>

#include "control/json_rpc_client.h"
#include "control/json_rpc_errors.h"

namespace vostrel {

namespace {

using json = nlohmann::json;

// A response that is no JSON object is quoted in the error, cut to this length.
constexpr std::size_t kQuotedResponseLength = 200;

std::string Quoted(const std::string& text) {
  if (text.size() <= kQuotedResponseLength) return text;
  return text.substr(0, kQuotedResponseLength) + "...";
}

std::string TextForm(const json& value) { return TJsonRpcClient::TextForm(value); }

void CheckResponse(const json& response, uint32_t expectedId) {
  const auto version = response.find("jsonrpc");
  if (version == response.end() || !version->is_string() || version->get<std::string>() != "2.0")
    throw TJsonRpc::EVersion("Expected response version \"2.0\", got \"" +
                             (version == response.end() ? std::string() : TextForm(*version)) + "\"");
  const auto id = response.find("id");
  // The parser reads every whole number from 0 up as unsigned.
  const bool sameId = id != response.end() && id->is_number_unsigned() && id->get<uint64_t>() == expectedId;
  if (!sameId)
    throw TJsonRpc::EId("Expected response id \"" + std::to_string(expectedId) + "\", got \"" +
                        (id == response.end() ? std::string() : TextForm(*id)) + "\"");
  const auto error = response.find("error");
  if (error != response.end()) {
    const std::string text = TextForm(*error);
    if (!text.empty()) throw TJsonRpc::EResultError("Response indicates error \"" + text + "\"");
  }
}

}  // namespace

void ReadRpcResponse(const std::string& text, uint32_t expectedId, std::optional<json>& result) {
  result.reset();
  // Writing a value out (the error text, the log) recurses into it: a response nested deeper
  // than any record of the protocol is refused before it could exhaust the stack.
  int deepest = 0;
  json response = json::parse(
      text,
      [&deepest](int depth, json::parse_event_t, json&) {
        deepest = std::max(deepest, depth);
        return true;
      },
      false);  // discarded when it is no JSON
  if (!response.is_object() || deepest > kMaxResponseDepth)
    throw TJsonRpc::EInvalidResponse("Expected a JSON object as response, got \"" + Quoted(text) + "\"");
  CheckResponse(response, expectedId);
  const auto member = response.find("result");
  if (member == response.end()) return;
  result = std::move(*member);
}

}  // namespace vostrel
