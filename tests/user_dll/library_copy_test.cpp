// A copy a script makes of a model with a user library calls the library its original checked
// and loaded, never the library file as it is now: a file replaced after the load must not run
// in the copy under the consent given to the first.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scripting/script_model.h"
#include "scripting/script_run.h"
#include "support/model_files.h"
#include "user_dll/user_dll_test_support.h"

namespace vostrel::test {
namespace {

TEST(ScriptModelCopy, CallsTheLibraryItsOriginalLoadedWhateverTheFileHoldsNow) {
  TempDir dir;
  const std::string library = dir.file("userdd.so"), path = dir.file("model.mp");
  CopyFile(VOSTREL_TESTLIB_FULL_DD, library);
  {
    auto built = LibraryModel("userdd.so", 1, 4, 2);
    built->SetFilename(path);
    ASSERT_EQ(SaveModelFile(*built, path, TYesNoPrompt::tyNo, false), 0);
  }
  AllMessages messages;
  auto model = TScriptModel::Load(path, true);
  ASSERT_TRUE(model->Model().DllLoaded()) << messages.All();
  // alpha 0: the loaded library empties the population's matrix.
  model->Model().PopList.Items(1).SetUserDefined(0, 0.0);
  // The file is replaced by a library that leaves the matrix as it is.
  CopyFile(VOSTREL_TESTLIB_DD_ONLY, dir.file("swap.so"));
  ASSERT_EQ(std::rename(dir.file("swap.so").c_str(), library.c_str()), 0);

  auto copy = model->Copy();
  ASSERT_TRUE(copy->Model().DllLoaded()) << messages.All();
  EXPECT_EQ(copy->Model().LoadedUserDllSha256(), model->Model().LoadedUserDllSha256());
  EXPECT_EQ(copy->Model().UserParameterCount(), model->Model().UserParameterCount());
  const TScriptResults copied = RunScriptModel(*copy, {});
  const TScriptResults now = RunScriptModel(*TScriptModel::Load(path, true), {});  // the file as it is now
  ASSERT_FALSE(copied.Trajectory.Mean.empty());
  EXPECT_EQ(copied.Trajectory.Mean.back(), 0.0);
  EXPECT_EQ(now.Trajectory.Mean.back(), now.Trajectory.Mean.front());
  EXPECT_GT(now.Trajectory.Mean.front(), 0.0);
  // The original and its copy each keep the library after the other has gone.
  copy.reset();
  EXPECT_EQ(RunScriptModel(*model, {}).Trajectory.Mean.back(), 0.0);
}

}  // namespace
}  // namespace vostrel::test
