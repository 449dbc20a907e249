#pragma once
// TMessageTap: listens to the messages given while it lives and passes each on to the
// presenter that was in use, so a window can both show the box and keep the text; or holds them
// until the window knows which one it writes on its page itself (a result window writes the
// reason on a page it cannot draw), so that the reason is said once, on the page.

#include <string>
#include <utility>
#include <vector>

#include "util/output.h"

namespace vostrel {

class TMessageTap {
 public:
  enum TMode { Forward, Keep, Hold };
  // Forward: each message is shown as it comes; Keep: kept, never shown; Hold: kept until
  // ShowHeld.
  explicit TMessageTap(TMode mode = Forward);
  explicit TMessageTap(bool forward) : TMessageTap(forward ? Forward : Keep) {}
  ~TMessageTap();
  TMessageTap(const TMessageTap&) = delete;
  TMessageTap& operator=(const TMessageTap&) = delete;

  // The last message given; empty when none was.
  const std::string& Last() const { return FLast; }
  // Hold: shows the held messages, all but the last when `exceptLast` (it is said elsewhere).
  void ShowHeld(bool exceptLast);

 private:
  void Install();

  MessagePresenter FSaved;
  TMode FMode;
  std::string FLast;
  std::vector<std::pair<MessageKind, std::string>> FHeld;
};

}  // namespace vostrel
