#include "control/rpc_test_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace vostrel::test {

namespace {

// Waits until `fd` is readable; false when the server is asked to stop.
bool WaitReadable(int fd, int stopFd) {
  pollfd p[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
  for (;;) {
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (p[1].revents) return false;
    if (p[0].revents) return true;
  }
}

}  // namespace

TTestRpcServer::TTestRpcServer(Handler handler) : handler_(std::move(handler)), path_(dir_.file("modifier.sock")) {
  if (::pipe(stop_) != 0) throw std::runtime_error("pipe");
  listen_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
  if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 4) != 0)
    throw std::runtime_error("cannot listen on " + path_);
  thread_ = std::thread([this] { Run(); });
}

TTestRpcServer::~TTestRpcServer() {
  const char c = 'x';
  (void)!::write(stop_[1], &c, 1);
  thread_.join();
  ::close(listen_);
  ::close(stop_[0]);
  ::close(stop_[1]);
}

void TTestRpcServer::Run() {
  while (WaitReadable(listen_, stop_[0])) {
    const int conn = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    const bool goOn = Serve(conn);
    ::close(conn);
    if (!goOn) return;
  }
}

bool TTestRpcServer::Serve(int conn) {
  // The request: one message, or a start block, parts and an end block.
  std::vector<char> buffer(1 << 17);
  std::string request;
  bool inParts = false;
  int messages = 0;
  for (;;) {
    if (!WaitReadable(conn, stop_[0])) return false;
    const ssize_t n = ::recv(conn, buffer.data(), buffer.size(), 0);
    if (n <= 0) return true;  // the client left before its request was whole
    ++messages;
    const std::string message(buffer.data(), std::size_t(n));
    if (message == StartBlock()) {
      inParts = true;
      request.clear();
    } else if (message == EndBlock()) {
      break;
    } else {
      request += message;
      if (!inParts) break;
    }
  }
  {
    std::lock_guard<std::mutex> g(lock_);
    raw_.push_back(request);
    parts_.push_back(messages);
  }
  const json parsed = json::parse(request, nullptr, false);
  const std::vector<std::string> replies = handler_(parsed.is_discarded() ? json() : parsed);
  for (const std::string& reply : replies) {
    if (reply == kClose) return true;
    if (::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL) != ssize_t(reply.size())) return true;
  }
  // Keep the connection until the client closes it (or gives up waiting).
  while (WaitReadable(conn, stop_[0]))
    if (::recv(conn, buffer.data(), buffer.size(), 0) <= 0) return true;
  return false;
}

std::vector<nlohmann::json> TTestRpcServer::Requests() const {
  std::vector<json> out;
  for (const std::string& r : RawRequests()) out.push_back(json::parse(r, nullptr, false));
  return out;
}

std::vector<std::string> TTestRpcServer::RawRequests() const {
  std::lock_guard<std::mutex> g(lock_);
  return raw_;
}

std::vector<int> TTestRpcServer::MessagesPerRequest() const {
  std::lock_guard<std::mutex> g(lock_);
  return parts_;
}

std::vector<std::string> TTestRpcServer::Methods() const {
  std::vector<std::string> out;
  for (const json& r : Requests()) out.push_back(r.value("method", ""));
  return out;
}

std::string TTestRpcServer::Reply(const json& request, const json& result) {
  return json{{"jsonrpc", "2.0"}, {"id", request.at("id")}, {"result", result}}.dump();
}

std::vector<std::string> TTestRpcServer::InParts(const std::string& text, std::size_t part) {
  std::vector<std::string> out{StartBlock()};
  for (std::size_t at = 0; at < text.size(); at += part) out.push_back(text.substr(at, part));
  out.push_back(EndBlock());
  return out;
}

}  // namespace vostrel::test
