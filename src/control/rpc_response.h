#pragma once
// Reading one response of the modifier program: the text must be a JSON object of version
// "2.0" carrying the request's id and no error; its "result" member, when present, is the
// call's result. Kept apart from the socket so that any received text can be checked alone.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vostrel {

// The deepest nesting of arrays and objects a response may have; the records of the protocol
// need a handful of levels.
inline constexpr int kMaxResponseDepth = 64;

// Raises TJsonRpc::EInvalidResponse (also for a response nested deeper than
// kMaxResponseDepth), EVersion, EId or EResultError; otherwise `result` holds
// the "result" member, or nothing when the response has none.
void ReadRpcResponse(const std::string& text, uint32_t expectedId, std::optional<nlohmann::json>& result);

}  // namespace vostrel
