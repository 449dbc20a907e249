/*
 * Builds the two fixed framing blocks once and uses them both to split long outgoing messages and
 * to recognise framing in incoming ones. TMessageJoiner keeps one connection's partly received
 * message between Add calls.
 */
#include "control/message_framing.h"

#include <cstdint>

namespace vostrel {

namespace {

constexpr uint32_t kMagic = 0x4347414D;  // "MAGC"
constexpr uint32_t kStart = 0x424D5453;  // "STMB"
constexpr uint32_t kEnd = 0x424D5445;    // "ETMB"

// Each word is written least significant byte first, so the block bytes are the same on any host.
std::string BlockBytes(uint32_t kind) {
  std::string block(kBlockSize, '\0');
  const uint32_t words[4] = {uint32_t(kBlockSize), kMagic, kind, kMagic};
  for (std::size_t w = 0; w < 4; ++w)
    for (std::size_t b = 0; b < 4; ++b) block[w * 4 + b] = char((words[w] >> (8 * b)) & 0xFF);
  return block;
}

const std::string& StartBlock() {
  // Function-local statics are built once on first use, and SplitMessage can return views into
  // them.
  static const std::string block = BlockBytes(kStart);
  return block;
}

const std::string& EndBlock() {
  static const std::string block = BlockBytes(kEnd);
  return block;
}

}  // namespace

TBlockKind BlockKind(std::string_view message) {
  // The size test rejects most messages before any byte comparison.
  if (message.size() != kBlockSize) return TBlockKind::None;
  if (message == StartBlock()) return TBlockKind::Start;
  if (message == EndBlock()) return TBlockKind::End;
  return TBlockKind::None;
}

std::string MakeBlock(TBlockKind kind) { return kind == TBlockKind::Start ? StartBlock() : EndBlock(); }

std::vector<std::string_view> SplitMessage(std::string_view message) {
  // A message of exactly kMaxPartSize bytes is still sent alone; 65535 bytes become a start block,
  // parts of 65534 and 1 bytes, and an end block.
  if (message.size() <= kMaxPartSize) return {message};
  std::vector<std::string_view> parts{StartBlock()};
  for (std::size_t at = 0; at < message.size(); at += kMaxPartSize) parts.push_back(message.substr(at, kMaxPartSize));
  parts.push_back(EndBlock());
  return parts;
}

bool TMessageJoiner::Add(std::string_view message, std::string& whole) {
  switch (BlockKind(message)) {
    case TBlockKind::Start:
      // A new start block discards any unfinished parts.
      parts_.clear();
      inParts_ = true;
      return false;
    case TBlockKind::End:
      if (!inParts_) return false;
      // The gathered text is moved out, and Reset then clears the moved-from buffer.
      whole = std::move(parts_);
      Reset();
      return true;
    case TBlockKind::None:
      break;
  }
  if (inParts_) {
    // Appends only until maxSize_ bytes are gathered; the remaining data is dropped.
    if (parts_.size() < maxSize_) parts_.append(message.substr(0, maxSize_ - parts_.size()));
    return false;
  }
  whole.assign(message);
  return true;
}

void TMessageJoiner::Reset() {
  inParts_ = false;
  parts_.clear();
}

}  // namespace vostrel
