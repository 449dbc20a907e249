/*
 * Collects the messages of one scripting call under a mutex. While a TMessageRoute lives, the
 * program-wide presenters send their text there.
 */
#include "scripting/script_messages.h"

#include <utility>

#include "util/output.h"

namespace vostrel {

void TScriptMessages::Add(const std::string& text) {
  // One line break style, whatever the message was written for.
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) line += text[i];
  const std::lock_guard lock(mutex_);
  messages_.push_back(std::move(line));
}

std::vector<std::string> TScriptMessages::Take() {
  const std::lock_guard lock(mutex_);
  // The list is handed over and left empty, so each message is taken once.
  return std::exchange(messages_, {});
}

// The batch flag is cleared for the route's lifetime and restored by the destructor.
TMessageRoute::TMessageRoute(TScriptMessages& messages) : wasBatch_(RunningBatch) {
  RunningBatch = false;
  SetMessagePresenter([&messages](MessageKind, const std::string& text) { messages.Add(text); });
  SetDisplayRunErrorProc([&messages](const std::string& text) { messages.Add(text); });
  SetQuestionPresenter([](const std::string&, TAnswer def) { return def; });
}

TMessageRoute::~TMessageRoute() {
  // The presenters are reset to none, not to those set before the route.
  SetMessagePresenter(nullptr);
  SetDisplayRunErrorProc(nullptr);
  SetQuestionPresenter(nullptr);
  RunningBatch = wasBatch_;
}

}  // namespace vostrel
