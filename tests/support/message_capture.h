#pragma once
// Captures the messages the code under test gives while it lives: message boxes (with their
// kind), run warnings and, when asked, batch record lines, each in its own list and all of
// them in order in `all`. The routing is restored on destruction.

#include <string>
#include <vector>

#include "util/output.h"

namespace vostrel::test {

class MessageCapture {
 public:
  enum Source { Boxes = 1, RunErrors = 2, BatchRecord = 4 };
  // Without RunErrors, run warnings become warning boxes (as outside a simulation window).
  explicit MessageCapture(int sources = Boxes | RunErrors);
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  bool Has(const std::string& text) const { return Index(text) >= 0; }
  // Position in `all` of the first message containing the text; -1 when none does.
  int Index(const std::string& text) const;
  int Count(const std::string& text) const;       // messages containing the text
  int CountExact(const std::string& text) const;  // messages equal to the text
  std::string All() const;                        // every message, one per line

  std::vector<MessageKind> kinds;  // of the boxes
  std::vector<std::string> boxes;
  std::vector<std::string> runErrors;
  std::vector<std::string> records;
  std::vector<std::string> all;
};

// Message boxes only, in `texts`: run warnings become warning boxes.
struct BoxCapture : MessageCapture {
  BoxCapture() : MessageCapture(Boxes) {}
  std::vector<std::string>& texts = boxes;
};

}  // namespace vostrel::test
