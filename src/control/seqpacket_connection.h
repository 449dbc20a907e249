#pragma once
// TSeqPacketConnection: one connection to the modifier program's Unix-domain socket of type
// SOCK_SEQPACKET, where every send arrives as one message, as in a message-mode pipe. It
// sends a long message in parts and joins the parts of a long message it receives
// (message_framing.h). Waiting is done by the kernel (poll with a time-out), never by
// spinning. The socket is closed on Disconnect and on destruction.

#include <chrono>
#include <string>
#include <string_view>

#include "control/message_framing.h"

namespace vostrel {

class TSeqPacketConnection {
 public:
  using Clock = std::chrono::steady_clock;
  enum class TReadResult { Message, Closed, TimedOut };

  TSeqPacketConnection() = default;
  ~TSeqPacketConnection() { Disconnect(); }
  TSeqPacketConnection(const TSeqPacketConnection&) = delete;
  TSeqPacketConnection& operator=(const TSeqPacketConnection&) = delete;

  // Connects to the socket at `path`. While nobody listens there yet (no socket file, or no
  // listener behind it) or the listener's queue is full, tries again until `wait` has passed.
  // False when no connection was made in time.
  bool Connect(const std::string& path, std::chrono::milliseconds wait);
  // Sends one message (in parts when it is long). A peer that does not take the data within
  // `timeout` makes the write fail. False when not connected or the send failed.
  bool Write(std::string_view message, std::chrono::seconds timeout);
  // Waits until `deadline` for the next whole message. Closed when the peer ended the
  // connection (or it failed) before a whole message arrived.
  TReadResult Read(std::string& message, Clock::time_point deadline);
  void Disconnect();
  bool Connected() const { return fd_ >= 0; }

 private:
  bool Send(std::string_view bytes);

  int fd_ = -1;
  TMessageJoiner joiner_;
  std::string buffer_;  // one received message
};

}  // namespace vostrel
