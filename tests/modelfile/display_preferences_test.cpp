// A saved model never depends on the user's display preferences: the breeding proportions and
// the stage property texts are stored in the internal format at full precision.
#include <gtest/gtest.h>

#include "model/stage.h"
#include "model/vostrel.h"
#include "support/model_files.h"
#include "modelfile/modelfile_test_support.h"
#include "support/test_env.h"
#include "util/strutil.h"

namespace vostrel::test {
namespace {

class DisplayPreferences : public ::testing::Test {
 protected:
  void TearDown() override { UseDefaults(); }
  static void UseDefaults() {
    Precision = 7;
    Decimals = 6;
    MinimizeDecimals = true;
    MinimizeDecimalPoint = false;
  }
  // Two decimals, four digits, whole numbers without a decimal point.
  static void UseShortDisplay() {
    Precision = 4;
    Decimals = 2;
    MinimizeDecimals = false;
    MinimizeDecimalPoint = true;
  }

  // Three stages edited through the stages dialog's copies, then saved.
  std::string EditAndSave(const std::string& path) {
    auto model = NewModel();
    model->SetStages(3);
    const double weight[] = {0.125, 1.0 / 3.0, 2.0}, breeding[] = {0.125, 1.0 / 3.0, 1.0};
    for (std::size_t s = 1; s <= 3; ++s) {
      TStage stage;
      stage.CopyFromStagePropType(model->StProp[s]);
      stage.SetWeight(weight[s - 1]);
      stage.SetDispersal(weight[s - 1] / 2);
      stage.SetBreeding(breeding[s - 1]);
      stage.CopyToStagePropType(model->StProp[s]);
    }
    return WriteModelBytes(*model, path);
  }
  TempDir dir;
};

TEST_F(DisplayPreferences, DoNotChangeTheSavedModel) {
  UseDefaults();
  const std::string usual = EditAndSave(dir.file("usual.mp"));
  UseShortDisplay();
  EXPECT_EQ(EditAndSave(dir.file("short.mp")), usual);

  auto model = NewModel();
  ASSERT_EQ(ReadModelFile(*model, dir.file("short.mp")), 0);
  EXPECT_EQ(model->StProp[1].Breeding, 0.125);
  EXPECT_EQ(model->StProp[2].Breeding, 1.0 / 3.0);
  EXPECT_EQ(model->StProp[3].Breeding, 1.0);
  EXPECT_EQ(model->StProp[1].WeightStr.str(), "0.125");
  EXPECT_EQ(model->StProp[3].WeightStr.str(), "2.0");
  // 1/3 does not fit the record's ten characters: as many digits as do.
  EXPECT_EQ(model->StProp[2].WeightStr.str(), "0.33333333");
}

}  // namespace
}  // namespace vostrel::test
