#pragma once
// Helpers for the model tests: a small model capacity and a capture of the messages the
// code under test gives.

#include <string>
#include <vector>

#include "config/capacity.h"
#include "util/output.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {

inline CapacityLimits SmallCapacity() {
  return TestCapacity(10, 6, 3, 20, 10);
}

// Message boxes only (run warnings become warning boxes).
using MessageCaptureBoxes = BoxCapture;

}  // namespace vostrel::test
