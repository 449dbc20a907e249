#pragma once
// Long messages on the control socket travel in parts: a start block, data messages of at
// most kMaxPartSize bytes each, and an end block. A block is 16 bytes, four unsigned 32-bit
// little-endian words: 16, "MAGC", then "STMB" (start) or "ETMB" (end), then "MAGC" again.
// TMessageJoiner turns the messages received on one connection back into whole messages;
// SplitMessage does the opposite for sending.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

inline constexpr std::size_t kMaxPartSize = 65534;
inline constexpr std::size_t kBlockSize = 16;

enum class TBlockKind { None, Start, End };

// Start or End when the message is exactly that block, None for any other message.
TBlockKind BlockKind(std::string_view message);
std::string MakeBlock(TBlockKind kind);  // kind Start or End

// The messages that carry `message`: itself when it fits into one part, else start block,
// parts and end block. The views point into `message`, the blocks into static storage.
std::vector<std::string_view> SplitMessage(std::string_view message);

// The longest message a joiner gathers from parts. A peer that sends parts without end could
// otherwise fill the memory before the response time-out; the parts beyond are dropped, so
// the message delivered is cut short (and fails as a response that is no JSON).
inline constexpr std::size_t kMaxJoinedSize = std::size_t(256) << 20;

class TMessageJoiner {
 public:
  explicit TMessageJoiner(std::size_t maxSize = kMaxJoinedSize) : maxSize_(maxSize) {}

  // Takes one received message. True when `whole` now holds a complete message: a message
  // outside a start/end pair, or the parts since the last start block when the end block
  // arrives. A second start block drops the parts gathered so far; an end block without a
  // start block is ignored.
  bool Add(std::string_view message, std::string& whole);
  void Reset();

 private:
  std::size_t maxSize_;
  bool inParts_ = false;
  std::string parts_;
};

}  // namespace vostrel
