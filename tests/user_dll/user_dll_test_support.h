#pragma once
// Helpers for the user-library tests: the test libraries built beside the tests and their
// call probes, models with user-defined density dependence, and a capture of every message
// (boxes, run warnings and batch record lines) in the order given.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_run/run_test_support.h"
#include "model/user_dll_file.h"
#include "model/vostrel.h"
#include "probe.h"
#include "support/test_env.h"
#include "util/output.h"
#include "support/message_capture.h"

namespace vostrel::test {

// The call probe of the test library a model loaded. The program loads a sealed copy of the
// library file, a library of its own, so the probe is read from the library the model holds,
// not from the file. Holding it keeps the library loaded, so that its record survives the
// model releasing it; it starts empty.
class Probe {
 public:
  explicit Probe(const TVostrel& model) : library_(model.LoadedUserDll()) {
    EXPECT_NE(library_, nullptr) << "the model has loaded no library";
    auto get = Function<ProbeState* (*)()>("ProbeGet");
    EXPECT_NE(get, nullptr);
    state_ = get ? get() : &empty_;
    *state_ = ProbeState{};
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  ProbeState* operator->() { return state_; }
  ProbeState& operator*() { return *state_; }
  // A function the library exports for its tests.
  template <class F>
  F Function(const char* name) {
    return reinterpret_cast<F>(library_ ? DllFunction(library_->Handle(), name) : nullptr);
  }

 private:
  std::shared_ptr<TUserLibrary> library_;
  ProbeState* state_ = nullptr;
  ProbeState empty_{};
};

// Every message in order: boxes, run warnings and batch record lines.
struct AllMessages : MessageCapture {
  AllMessages() : MessageCapture(Boxes | RunErrors | BatchRecord) {}
  std::vector<std::string>& texts = all;
};

// Records the open-file dialogs asked for while it lives and answers with `answer` (empty:
// the user cancels).
struct DialogRecorder {
  DialogRecorder() {
    SetUserDllLocator([this](const TUserDllDialog& dialog, std::string& chosen) {
      presets.push_back(dialog.FileName);
      titles.push_back(dialog.Title);
      if (answer.empty()) return false;
      chosen = answer;
      return true;
    });
  }
  ~DialogRecorder() { SetUserDllLocator(nullptr); }
  std::string answer;
  std::vector<std::string> presets, titles;
};

// Makes every population of a MakeModel model use the user library `library`.
inline void UseLibrary(TVostrel& model, const std::string& library) {
  model.SetPopSpecificDD(false);
  model.SetUserDllFilename(library);
  model.SetDDforAllPop(DDType::UserDefined);
  for (int m = 1; m <= model.Pops; ++m) model.PopList.Items(m).DensDep = DDType::UserDefined;
}

// A one-stage deterministic model of `pops` populations whose matrix is [1], using `library`.
inline std::unique_ptr<TVostrel> LibraryModel(const std::string& library, int pops, int maxDur, int maxRep) {
  std::vector<double> initial{1000};
  auto model = MakeModel({{1.0}}, pops, initial, maxDur, maxRep);
  for (int m = 1; m <= pops; ++m) model->PopList.Items(m).K = "5000";
  UseLibrary(*model, library);
  return model;
}

inline void CopyFile(const std::string& from, const std::string& to) {
  std::string bytes = ReadFileBytes(from);
  WriteFileBytes(to, bytes);
}

}  // namespace vostrel::test
