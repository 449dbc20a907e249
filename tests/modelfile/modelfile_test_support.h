#pragma once
// Helpers for the model file tests: the capacity the tests build models with, a capture of
// the messages the code under test gives, and reading and writing a model through files.

#include <memory>
#include <string>
#include <vector>

#include "config/capacity.h"
#include "model/rg_types.h"
#include "util/output.h"
#include "support/message_capture.h"

namespace vostrel {
class TVostrel;
}

namespace vostrel::test {

// Large enough for every example; small enough to create quickly.
CapacityLimits ModelFileCapacity();
std::unique_ptr<TVostrel> NewModel(const CapacityLimits& limits = ModelFileCapacity());

// Collects every message while it lives (interactive routing, no batch).
// Replaces model preparation by nothing while it lives, for tests of the file layout alone
// on models that preparation would reject.
struct WithoutPreparation {
  WithoutPreparation();
  ~WithoutPreparation();
};

using Messages = BoxCapture;

// Output_Data without results; returns the file's bytes (fails the test on a non-zero code).
std::string WriteModelBytes(TVostrel& model, const std::string& path);

// The lines of a file (CR LF), and the file made of lines again.
std::vector<std::string> SplitLines(const std::string& bytes);
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace vostrel::test
