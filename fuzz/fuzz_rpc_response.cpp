// The modifier program's responses on any bytes: the input is a sequence of received
// messages separated by the byte 0xFF ("S" and "E" alone stand for the start and end
// blocks), joined as the connection joins them; each whole message is read as the response
// to a call, and a result is taken as the start of a time step takes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "control/json_rpc_client.h"
#include "control/message_framing.h"
#include "control/rpc_modifier.h"
#include "control/rpc_response.h"
#include "fuzz_support.h"
#include "util/errors.h"

using namespace vostrel;

namespace {

void TakeResponse(const std::string& whole) {
  std::optional<nlohmann::json> result;
  ReadRpcResponse(whole, 42, result);
  if (!result) return;
  (void)TJsonRpcClient::TextForm(*result);
  if (!result->is_object()) return;
  const auto mod = result->find("modifier");
  if (mod == result->end() || mod->is_null()) return;
  TRpcVostrelModifier modifier;
  ReadModifier(*mod, modifier);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FuzzInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TMessageJoiner joiner;
  std::string whole;
  for (std::size_t pos = 0; pos <= bytes.size();) {
    std::size_t end = bytes.find('\xff', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string message(bytes.substr(pos, end - pos));
    if (message == "S") message = MakeBlock(TBlockKind::Start);
    else if (message == "E") message = MakeBlock(TBlockKind::End);
    pos = end + 1;
    if (!joiner.Add(message, whole)) continue;
    try {
      TakeResponse(whole);
    } catch (const EAssertionFailed&) {
      throw;
    } catch (const std::exception&) {
    }
  }
  return 0;
}
