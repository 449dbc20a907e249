#pragma once
// TMessageTap: listens to the messages given while it lives and passes each on to the
// presenter that was in use, so a window can both show the box and keep the text (a result
// window writes the reason on a page it cannot draw).

#include <string>

#include "util/output.h"

namespace vostrel {

class TMessageTap {
 public:
  // With `forward` off the messages are kept but not shown.
  explicit TMessageTap(bool forward = true);
  ~TMessageTap();
  TMessageTap(const TMessageTap&) = delete;
  TMessageTap& operator=(const TMessageTap&) = delete;

  // The last message given; empty when none was.
  const std::string& Last() const { return FLast; }

 private:
  void Install();

  MessagePresenter FSaved;
  bool FForward;
  std::string FLast;
};

}  // namespace vostrel
