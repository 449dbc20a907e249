#pragma once
// Helpers for the model tests: a small model capacity and a capture of the messages the
// code under test gives.

#include <string>
#include <vector>

#include "config/capacity.h"
#include "util/output.h"

namespace vostrel::test {

inline CapacityLimits SmallCapacity() {
  CapacityLimits c;
  c.MaxPops = 10;
  c.MaxStages = 6;
  c.MaxMats = 3;
  c.MaxMaxDur = 20;
  c.MaxMaxRep = 10;
  return c;
}

// Collects every message box text while it lives.
class MessageCapture {
 public:
  MessageCapture() {
    RunningBatch = false;
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      kinds.push_back(kind);
      texts.push_back(text);
    });
  }
  ~MessageCapture() { SetMessagePresenter(nullptr); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  std::vector<MessageKind> kinds;
  std::vector<std::string> texts;
};

}  // namespace vostrel::test
