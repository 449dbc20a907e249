// The notice shown while a long job runs: drawn before the job, with its text and without a
// Cancel button (the job cannot stop), gone when closed; nothing at all for a short job. Which
// model files count as long goes by their size.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include "gui/common/busy_notice.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

TEST(BusyNoticeTest, ShownWithItsTextOnlyForALongJobUntilClosed) {
  QWidget window;
  window.show();
  {
    TBusyNotice notice(&window, "Opening big.mp", true);
    ASSERT_NE(notice.Dialog(), nullptr);
    EXPECT_TRUE(notice.Dialog()->isVisible());
    EXPECT_EQ(notice.Dialog()->labelText(), "Opening big.mp");
    EXPECT_TRUE(notice.Dialog()->findChildren<QPushButton*>().isEmpty());
    notice.Close();
    EXPECT_EQ(notice.Dialog(), nullptr);
  }
  EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty());
  TBusyNotice quiet(&window, "Opening small.mp", false);
  EXPECT_EQ(quiet.Dialog(), nullptr);
  EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty());
}

TEST(BusyNoticeTest, ModelFilesOfThousandsOfPopulationsTakeLong) {
  TempDir dir;
  struct Case {
    std::size_t bytes;
    bool takesLong;
  } const cases[] = {{0, false}, {200 * 1024, false}, {800 * 1024, true}};
  for (const Case& c : cases) {
    const std::string path = dir.file("model" + std::to_string(c.bytes) + ".mp");
    WriteFileBytes(path, std::string(c.bytes, 'x'));
    EXPECT_EQ(ModelFileTakesLong(QString::fromStdString(path)), c.takesLong) << c.bytes;
  }
  EXPECT_FALSE(ModelFileTakesLong(QString::fromStdString(dir.file("missing.mp"))));
}

}  // namespace
}  // namespace vostrel::test
