#include "control/seqpacket_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vostrel {

namespace {

using std::chrono::milliseconds;

// Poll time-out in whole milliseconds, rounded up so that a wait never ends early and spins.
int PollMilliseconds(TSeqPacketConnection::Clock::duration left) {
  const auto ms = std::chrono::ceil<milliseconds>(left).count();
  return int(std::clamp<long long>(ms, 0, 24LL * 3600 * 1000));
}

// The interval between two connection attempts while nobody listens yet.
constexpr milliseconds kRetryInterval{50};

}  // namespace

bool TSeqPacketConnection::Connect(const std::string& path, milliseconds wait) {
  Disconnect();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

  const Clock::time_point deadline = Clock::now() + wait;
  for (;;) {
    // Non-blocking, so that a full listener queue gives EAGAIN instead of an unbounded wait.
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      const int flags = ::fcntl(fd, F_GETFL);
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      fd_ = fd;
      joiner_.Reset();
      return true;
    }
    const int err = errno;
    ::close(fd);
    if (err != ENOENT && err != ECONNREFUSED && err != EAGAIN && err != EINTR) return false;
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    ::poll(nullptr, 0, PollMilliseconds(std::min<Clock::duration>(left, kRetryInterval)));
  }
}

bool TSeqPacketConnection::Send(std::string_view bytes) {
  for (;;) {
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) return std::size_t(n) == bytes.size();
    if (errno != EINTR) return false;
  }
}

bool TSeqPacketConnection::Write(std::string_view message, std::chrono::seconds timeout) {
  if (fd_ < 0) return false;
  // A zero time-out would mean "wait for ever" to the kernel.
  timeval tv{};
  tv.tv_sec = std::max<long long>(timeout.count(), 1);
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  for (std::string_view part : SplitMessage(message))
    if (!Send(part)) return false;
  return true;
}

TSeqPacketConnection::TReadResult TSeqPacketConnection::Read(std::string& message, Clock::time_point deadline) {
  if (fd_ < 0) return TReadResult::Closed;
  for (;;) {
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return TReadResult::TimedOut;
    pollfd p{fd_, POLLIN | POLLRDHUP, 0};
    const int ready = ::poll(&p, 1, PollMilliseconds(left));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return TReadResult::Closed;
    }
    if (ready == 0) continue;  // the deadline check above ends the wait
    const bool hangUp = (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
    if (!(p.revents & POLLIN)) {
      if (hangUp) return TReadResult::Closed;
      continue;
    }
    // The size of the next message, then the message itself.
    char probe;
    const ssize_t size = ::recv(fd_, &probe, 1, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (size < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return TReadResult::Closed;
    }
    // Zero bytes with the peer gone is the end of the connection, not an empty message.
    if (size == 0 && hangUp) return TReadResult::Closed;
    buffer_.resize(std::max<std::size_t>(std::size_t(size), 1));
    const ssize_t n = ::recv(fd_, buffer_.data(), buffer_.size(), MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return TReadResult::Closed;
    }
    if (joiner_.Add(std::string_view(buffer_.data(), std::size_t(n)), message)) return TReadResult::Message;
  }
}

void TSeqPacketConnection::Disconnect() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  joiner_.Reset();
}

}  // namespace vostrel
