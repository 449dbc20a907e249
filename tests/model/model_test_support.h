#pragma once
// Helpers for the model tests: a small model capacity and a capture of the messages the
// code under test gives.

#include <string>
#include <vector>

#include "config/capacity.h"
#include "util/output.h"
#include "support/message_capture.h"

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

// Message boxes only (run warnings become warning boxes).
using MessageCaptureBoxes = BoxCapture;

}  // namespace vostrel::test
