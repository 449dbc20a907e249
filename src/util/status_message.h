#pragma once
// The status message: one text that any code, on any thread, hands to the main window's
// status bar. The text is guarded by a lock; the listener (the main window) is told without
// waiting and fetches the latest text itself, so several updates may show only the last.

#include <functional>
#include <string>

namespace vostrel {

void SetStatusMessage(const std::string& text);
std::string GetStatusMessage();
// Called after every SetStatusMessage, on the caller's thread; must not block.
void SetStatusListener(std::function<void()> listener);

}  // namespace vostrel
