#pragma once
// Helpers for the temporal data tests: data files in a temporary folder, explicit file time
// stamps, the expected error of a call, and a scoped regional decimal separator.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/test_env.h"
#include "util/errors.h"
#include "util/strutil.h"

namespace vostrel::test {

// Writes `bytes` to `path` and gives it a fixed time stamp, so that a rewrite with the same
// stamp and size is indistinguishable from the original file.
inline void WriteDataFile(const std::string& path, const std::string& bytes,
                          std::chrono::seconds stamp = std::chrono::seconds(1'000'000)) {
  WriteFileBytes(path, bytes);
  std::filesystem::last_write_time(path, std::filesystem::file_time_type(stamp));
}

// Runs `call` and expects an exception of type E whose message is exactly `message`.
template <class E, class F>
void ExpectError(F&& call, const std::string& message) {
  try {
    call();
    ADD_FAILURE() << "no exception; expected: " << message;
  } catch (const E& e) {
    EXPECT_EQ(e.what(), message);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "wrong exception " << ExceptionClassName(e) << ": " << e.what();
  }
}

// Sets the regional decimal separator (and a matching list separator) for one test.
class ScopedRegionalDecimal {
 public:
  explicit ScopedRegionalDecimal(char decimal) : saved_(Regional()) {
    Regional().DecimalSeparator = decimal;
    Regional().ListSeparator = decimal == ',' ? ';' : ',';
  }
  ~ScopedRegionalDecimal() { Regional() = saved_; }

 private:
  RegionalFormat saved_;
};

}  // namespace vostrel::test
