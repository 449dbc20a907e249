#pragma once
// A modifier program of the tests' own, written independently of the client: a thread of the
// test program that creates a SOCK_SEQPACKET socket, listens, and takes one connection at a
// time. It reads the request (joining one sent in parts), records it, and sends whatever the
// test's handler returns: any list of raw messages, so a test can answer rightly or wrongly
// (wrong id, no answer, parts, two start blocks ...). It then waits for the client to close.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/test_env.h"

namespace vostrel::test {

class TTestRpcServer {
 public:
  using json = nlohmann::json;
  // Returns the messages to send for one request (json null when the request is no JSON).
  // The message kClose closes the connection there: alone, without an answer; after other
  // messages, in the middle of the answer.
  using Handler = std::function<std::vector<std::string>(const json& request)>;
  static inline const std::string kClose = "<close the connection>";

  explicit TTestRpcServer(Handler handler);
  ~TTestRpcServer();
  TTestRpcServer(const TTestRpcServer&) = delete;
  TTestRpcServer& operator=(const TTestRpcServer&) = delete;

  const std::string& Path() const { return path_; }
  std::vector<json> Requests() const;
  std::vector<std::string> RawRequests() const;
  // Messages received per request (1 for a request sent whole).
  std::vector<int> MessagesPerRequest() const;
  std::vector<std::string> Methods() const;

  // {"jsonrpc":"2.0","id":<the request's id>,"result":result}
  static std::string Reply(const json& request, const json& result);
  // The blocks that frame a message sent in parts, spelled out byte by byte.
  static std::string StartBlock() { return std::string("\x10\0\0\0MAGCSTMBMAGC", 16); }
  static std::string EndBlock() { return std::string("\x10\0\0\0MAGCETMBMAGC", 16); }
  // The messages of `text` sent in parts of at most `part` bytes.
  static std::vector<std::string> InParts(const std::string& text, std::size_t part = 65534);

 private:
  void Run();
  bool Serve(int conn);

  Handler handler_;
  TempDir dir_;
  std::string path_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  mutable std::mutex lock_;
  std::vector<std::string> raw_;
  std::vector<int> parts_;
  std::thread thread_;
};

}  // namespace vostrel::test
