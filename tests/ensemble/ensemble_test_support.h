#pragma once
// A folder with a small deterministic model for ensemble studies ("model.mp": one exponential
// population of two stages, lambda 1.2, 20 steps, no replications), study descriptions written
// beside it, and a study run as the program runs one.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine_prep/prep_test_support.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/study.h"
#include "support/message_capture.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EnsembleStudyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto model = MakeModel(2, 1, dir.path());
    model->MaxRep = 0;
    model->MaxDur = 20;
    MessageCapture quiet;
    ASSERT_EQ(SaveModelFile(*model, dir.file("model.mp"), TYesNoPrompt::tyNo, true), 0);
  }
  std::string Study(const std::string& name, const std::string& json) {
    std::ofstream(dir.file(name)) << json;
    return dir.file(name);
  }
  // 2 when the description is refused, else what RunEnsemble gives; its messages, one a line, in
  // `heard`.
  int Run(const std::string& file, std::string& error, const std::string& folder = {}, std::string* heard = nullptr) {
    TStudy study;
    if (!ReadStudy(file, study, error)) return 2;
    TEnsembleOptions options;
    options.Folder = folder;
    MessageCapture quiet;
    const int code = RunEnsemble(study, options, error);
    if (heard) *heard = quiet.All();
    return code;
  }
  TempDir dir;
};

}  // namespace vostrel::test
