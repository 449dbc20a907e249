#pragma once
// Result window tests: an example model loaded into a document, and run with a fixed seed
// when a test needs results.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/run/simulation.h"
#include "gui/gui_test_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "support/message_capture.h"

namespace vostrel::test {

class ResultWindowTest : public ::testing::Test {
 protected:
  void Load(const std::string& name) {
    ASSERT_EQ(Input_Data(document, std::string(VOSTREL_EXAMPLES) + "/" + name, false, std::string(), false), kReadOk);
  }
  // Runs `replications` replications of the loaded model with a fixed seed.
  void Run(int replications) {
    model->MaxRep = replications;
    TRunOptions options;
    options.RandSeed = "12345";
    Vec1<float> popSums(std::size_t(model->MaxDur) + 1);
    MessageCapture quiet;  // the examples' run warnings
    ASSERT_TRUE(Execute(*model, options, popSums, nullptr));
    ASSERT_EQ(model->State, StateType::SimResult);
  }

  std::unique_ptr<TVostrel> model = ProgramModel();
  TDocument document{*model};
};

}  // namespace vostrel::test
