#pragma once
// Helpers for the model summary tests: a model read from a file as the program reads it, the
// fixed context every test writes pages with (version, clock, file name, number format) and
// the time zone and locale that make its date line the same on every machine.

#include <memory>
#include <string>

#include "model/vostrel.h"
#include "report/summary/model_summary.h"

namespace vostrel::test {

// 2023-11-14 22:13:20 UTC; in the C locale and UTC the date line reads "11/14/2023 22:13:20".
inline constexpr std::time_t kSummaryTime = 1700000000;

// The context of the tests: the model file named as "/models/" + its name (so no information
// page is found), version "9.9.9", the fixed clock, and the standard float format with the
// given decimal separator.
TSummaryContext TestSummaryContext(const std::string& modelName, char decimalSeparator = '.');

// A model with capacities that fit every model of the tests.
std::unique_ptr<TVostrel> NewSummaryModel();
// Reads and prepares a model file as the summary tool does; fails the test when that fails.
std::unique_ptr<TVostrel> ReadSummaryModel(const std::string& path);

// Sets TZ to UTC and LC_ALL to C while it lives, and points the program folder to the build's
// bin folder (where the example user library is).
class SummaryEnvironment {
 public:
  SummaryEnvironment();
  ~SummaryEnvironment();
  SummaryEnvironment(const SummaryEnvironment&) = delete;
  SummaryEnvironment& operator=(const SummaryEnvironment&) = delete;

 private:
  std::string FOldTz, FOldLcAll;
  bool FHadTz = false, FHadLcAll = false;
};

}  // namespace vostrel::test
