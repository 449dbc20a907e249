// Model > Renumber Populations: asked for, said when it cannot or need not be done, and the
// model prepared again afterwards.

#include "editing/renumber_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "support/message_capture.h"
#include "support/test_env.h"
#include "util/output.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

class RenumberOnRequest : public ::testing::Test {
 protected:
  // The example's North (0, 0), East (12, 3), South (4, -10) and West (-15, 2), with a map file.
  void SetUp() override { Load(ExamplePath("metapopulation_dispersal.mp")); }
  void Load(const std::string& path) {
    model_ = std::make_unique<TVostrel>(CurrentCapacity());
    document_ = std::make_unique<TDocument>(*model_);
    ASSERT_EQ(Input_Data(*document_, path, false, std::string(), true), kReadOk);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int p = 1; p <= model_->Pops; ++p) names.push_back(model_->PopList.Item(p).Name.str());
    return names;
  }
  void Answer(TAnswer answer) {
    SetQuestionPresenter([this, answer](const std::string& text, TAnswer) {
      asked_ = text;
      return answer;
    });
  }
  void TearDown() override { SetQuestionPresenter({}); }
  std::unique_ptr<TVostrel> model_;
  std::unique_ptr<TDocument> document_;
  std::string asked_;
  BoxCapture boxes_;
};

TEST_F(RenumberOnRequest, RenumbersAlongSpaceOnlyWhenTheUserSaysYes) {
  const std::vector<std::string> before = Names();
  Answer(TAnswer::No);
  EXPECT_FALSE(RenumberPopulationsOnRequest(*document_));
  EXPECT_EQ(Names(), before);
  // West alone in the lower-left quadrant of their box comes first; the other three lie in the
  // lower-right one, which the curve enters at its top right and leaves at its bottom right.
  EXPECT_NE(asked_.find("Population 1 will be West (now number 4)"), std::string::npos) << asked_;
  Answer(TAnswer::Yes);
  ASSERT_TRUE(RenumberPopulationsOnRequest(*document_));
  EXPECT_EQ(Names(), (std::vector<std::string>{"West", "East", "North", "South"}));
  EXPECT_NE(model_->State, StateType::NoData) << "prepared again";
  // Once along space there is nothing to do.
  asked_.clear();
  EXPECT_FALSE(RenumberPopulationsOnRequest(*document_));
  EXPECT_EQ(asked_, "");
  EXPECT_NE(boxes_.All().find("already numbered along space"), std::string::npos) << boxes_.All();
}

TEST_F(RenumberOnRequest, SaysWhatCannotFollow) {
  TempDir dir;
  std::string text = ReadFileBytes(ExamplePath("metapopulation_dispersal.mp"));
  const std::size_t map = text.find("map=") + 4;
  text.replace(map, text.find('\r') - map, "fills.map");
  SafeWriteFile(dir.file("m.mp"), text);
  SafeWriteFile(dir.file("fills.map"), "POLY\nP 2\n0 0\n1 0\n1 1\n");
  Load(dir.file("m.mp"));
  Answer(TAnswer::Yes);
  EXPECT_FALSE(RenumberPopulationsOnRequest(*document_));
  EXPECT_NE(boxes_.All().find("fills its polygons by population number"), std::string::npos) << boxes_.All();
  EXPECT_NE(boxes_.All().find("--order spatial"), std::string::npos);
  EXPECT_EQ(asked_, "");
  EXPECT_EQ(Names().front(), "North");
}

}  // namespace
}  // namespace vostrel::test
