// Joining the messages received on one connection: whole messages, parts between a start and
// an end block, and a peer whose parts never end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/message_framing.h"

namespace vostrel {
namespace {

const std::string S = MakeBlock(TBlockKind::Start);
const std::string E = MakeBlock(TBlockKind::End);

// The whole messages the joiner makes of the received ones.
std::vector<std::string> Joined(const std::vector<std::string>& received, std::size_t maxSize = kMaxJoinedSize) {
  TMessageJoiner joiner(maxSize);
  std::vector<std::string> out;
  std::string whole;
  for (const std::string& m : received)
    if (joiner.Add(m, whole)) out.push_back(whole);
  return out;
}

using Messages = std::vector<std::string>;

TEST(MessageFraming, PartsAreJoinedBetweenTheBlocks) {
  const struct {
    const char* what;
    Messages received;
    Messages joined;
  } cases[] = {
      {"whole messages", {"a", "", "b"}, {"a", "", "b"}},
      {"parts", {S, "ab", "cd", E, "e"}, {"abcd", "e"}},
      {"no parts", {S, E}, {""}},
      {"an end without a start", {E, "a"}, {"a"}},
      {"a second start drops the parts", {S, "x", S, "a", E}, {"a"}},
      {"a block inside a longer message is data", {S + "x", "y"}, {S + "x", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Joined(c.received), c.joined) << c.what;
}

TEST(MessageFraming, PartsBeyondTheLimitAreDropped) {
  EXPECT_EQ(Joined({S, "abc", "def", "ghi", E}, 5), Messages{"abcde"});
  EXPECT_EQ(Joined({S, "abcde", "f", E, S, "xy", E}, 5), (Messages{"abcde", "xy"}));
  EXPECT_EQ(Joined({"a message longer than the limit"}, 5), Messages{"a message longer than the limit"})
      << "a single message is bounded by the socket, not by the joiner";
}

TEST(MessageFraming, SplitMessagesJoinAgain) {
  for (std::size_t size : {std::size_t(0), kMaxPartSize, kMaxPartSize + 1, 3 * kMaxPartSize + 7}) {
    std::string text(size, 'x');
    for (std::size_t i = 0; i < size; ++i) text[i] = char('a' + i % 26);
    Messages parts;
    for (std::string_view part : SplitMessage(text)) parts.emplace_back(part);
    EXPECT_EQ(parts.size() == 1, size <= kMaxPartSize) << size;
    EXPECT_EQ(Joined(parts), Messages{text}) << size;
  }
}

}  // namespace
}  // namespace vostrel
