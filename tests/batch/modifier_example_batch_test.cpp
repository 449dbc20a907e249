// The user guide's modifier example driven by a batch, as the guide runs it: the example program
// started with --once answers up to the batch's closing call (Finalize) and then ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "batch/batch_test_support.h"
#include "support/child_process.h"

namespace vostrel::test {
namespace {

TEST(ModifierExample, ABatchEndsItAtFinalize) {
  if (!OnPath("python3")) GTEST_SKIP() << "python3 is not installed";
  BatchHome home;
  const std::string model = home.CopyExample("single_population.mp", 2);
  const std::string socket = home.Model("modifier.sock"), log = home.Model("modifier.log");
  TChild modifier({"python3", ExamplePath("modifier/lower_k_modifier.py"), "--socket", socket, "--fraction", "0.1",
                   "--once", "--log", log});
  ASSERT_TRUE(modifier.Started());
  // A long connection time-out: the example may still be starting, and a modifier that is
  // gone at Finalize would show as a wait of that length and an error in the record.
  const ProgramResult run = home.Run({model, "--RPC=" + socket, "--RUN=YES", "--RpcConnectTimeout=20"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const int status = modifier.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::string record = ReadFileBytes(home.Data("VostBat.REC"));
  EXPECT_EQ(record.find("Could not finalize RPC"), std::string::npos) << record;
  EXPECT_NE(record.find("Completed "), std::string::npos) << record;
  const std::string text = ReadFileBytes(log);
  const std::size_t stop = text.find("StopSimulation"), finalize = text.find("Finalize");
  ASSERT_NE(stop, std::string::npos) << text;
  ASSERT_NE(finalize, std::string::npos) << text;
  EXPECT_LT(stop, finalize);
}

}  // namespace
}  // namespace vostrel::test
