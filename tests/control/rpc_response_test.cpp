// Reading a response of the modifier program without a socket: responses nested without end
// are refused before anything writes them out (that recursion exhausted the stack).

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control/json_rpc_errors.h"
#include "control/rpc_response.h"

namespace vostrel {
namespace {

// {"jsonrpc":"2.0","id":7,"<member>":[[...1...]]} with the response's nesting `depth`.
std::string Nested(const char* member, int depth) {
  const int arrays = depth - 1;  // the response object itself is one level
  return R"({"jsonrpc":"2.0","id":7,")" + std::string(member) + "\":" + std::string(std::size_t(arrays), '[') + "1" +
         std::string(std::size_t(arrays), ']') + "}";
}

TEST(RpcResponse, NestingBeyondTheLimitIsAnInvalidResponse) {
  std::optional<nlohmann::json> result;
  ReadRpcResponse(Nested("result", kMaxResponseDepth), 7, result);
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->is_array());
  for (const char* member : {"result", "error", "other"}) {
    for (int depth : {kMaxResponseDepth + 1, 200000}) {
      SCOPED_TRACE(std::string(member) + " " + std::to_string(depth));
      try {
        ReadRpcResponse(Nested(member, depth), 7, result);
        ADD_FAILURE() << "no error raised";
      } catch (const TJsonRpc::EInvalidResponse& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Expected a JSON object as response, got \"{\"jsonrpc\":\"2.0\",\"id\":7,", 0),
                  0u)
            << e.what();
      }
      EXPECT_FALSE(result.has_value());
    }
  }
}

}  // namespace
}  // namespace vostrel
