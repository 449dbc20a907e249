// The user-library tests load libraries from the build folder, which nobody has trusted: they
// run with the standing permission, and the consent tests take it away where they test it.
#include <gtest/gtest.h>

#include "model/user_library_consent.h"

namespace vostrel::test {
namespace {

class AllowLibraries : public ::testing::Environment {
 public:
  void SetUp() override { SetUntrustedUserLibrariesAllowed(true); }
};

[[maybe_unused]] ::testing::Environment* const kAllowLibraries =
    ::testing::AddGlobalTestEnvironment(new AllowLibraries);

}  // namespace
}  // namespace vostrel::test
