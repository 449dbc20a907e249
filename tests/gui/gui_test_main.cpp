// Entry point of the desktop tests: a private HOME and XDG folders, QStandardPaths in test
// mode, the offscreen platform, and one QApplication for all tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>

#include "gui/app/desktop_program.h"
#include "gui/common/vector_state.h"
#include "support/test_env.h"

int main(int argc, char** argv) {
  const std::string& root = vostrel::test::TestRoot();
  std::filesystem::create_directories(root + "home/Documents");
  setenv("HOME", (root + "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "home/.config").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (root + "home/Documents").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("VOSTREL_TRACE");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  vostrel::ClearUpperVectorState();
  vostrel::SetApplicationIdentity();
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return rc;
}
