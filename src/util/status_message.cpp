/*
 * Holds one shared status text and one listener behind a single mutex. SetStatusMessage copies the
 * listener under the lock and calls it after releasing the lock, so a listener that calls
 * GetStatusMessage cannot deadlock.
 */
#include "util/status_message.h"

#include <mutex>

namespace vostrel {

namespace {
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::string& Text() {
  static std::string text;
  return text;
}
std::function<void()>& Listener() {
  static std::function<void()> listener;
  return listener;
}
}  // namespace

void SetStatusMessage(const std::string& text) {
  std::function<void()> listener;
  {
    std::lock_guard<std::mutex> guard(Lock());
    Text() = text;
    listener = Listener();
  }
  if (listener) listener();
}

std::string GetStatusMessage() {
  std::lock_guard<std::mutex> guard(Lock());
  return Text();
}

void SetStatusListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> guard(Lock());
  Listener() = std::move(listener);
}

}  // namespace vostrel
