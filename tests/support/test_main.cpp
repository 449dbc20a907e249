// Test entry point: before anything else, HOME and the XDG folders point into a private
// temporary root, so no test reads or writes the real home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_env.h"

int main(int argc, char** argv) {
  const std::string& root = vostrel::test::TestRoot();
  std::filesystem::create_directories(root + "home/Documents");
  setenv("HOME", (root + "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "home/.config").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (root + "home/Documents").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  unsetenv("VOSTREL_TRACE");
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return rc;
}
