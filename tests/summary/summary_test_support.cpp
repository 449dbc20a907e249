#include "summary/summary_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/tool_check.h"
#include "support/test_env.h"
#include "util/filenames.h"

namespace vostrel::test {

TSummaryContext TestSummaryContext(const std::string& modelName, char decimalSeparator) {
  RegionalNumberFormat numbers;
  numbers.DecimalSeparator = decimalSeparator;
  return {"/models/" + modelName, "9.9.9", [] { return kSummaryTime; }, numbers};
}

std::unique_ptr<TVostrel> NewSummaryModel() { return std::make_unique<TVostrel>(TestCapacity(30, 6, 4, 101, 1000)); }

std::unique_ptr<TVostrel> ReadSummaryModel(const std::string& path) {
  auto model = NewSummaryModel();
  EXPECT_EQ(ReadAndPrepareModel(*model, path), 0) << path;
  EXPECT_EQ(model->State, StateType::InputD) << path;
  return model;
}

namespace {

void Remember(const char* name, std::string& old, bool& had) {
  const char* value = std::getenv(name);
  had = value != nullptr;
  if (had) old = value;
}

void Restore(const char* name, const std::string& old, bool had) {
  if (had)
    setenv(name, old.c_str(), 1);
  else
    unsetenv(name);
}

}  // namespace

SummaryEnvironment::SummaryEnvironment() {
  Remember("TZ", FOldTz, FHadTz);
  Remember("LC_ALL", FOldLcAll, FHadLcAll);
  setenv("TZ", "UTC", 1);
  setenv("LC_ALL", "C", 1);
  tzset();
  SetProgramDirForTesting(std::string(VOSTREL_BINARY_DIR) + "/bin");
}

SummaryEnvironment::~SummaryEnvironment() {
  Restore("TZ", FOldTz, FHadTz);
  Restore("LC_ALL", FOldLcAll, FHadLcAll);
  tzset();
  SetProgramDirForTesting("");
}

}  // namespace vostrel::test
