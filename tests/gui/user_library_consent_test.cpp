// The question before an untrusted user library is loaded: its text names the file, and each
// of its three answers decides the load and the trust list as the user chose.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "gui/common/user_library_consent_dialog.h"
#include "model/user_library_consent.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// Clicks the button of the next consent question that has `label`; *text gets the question.
void AnswerConsent(const char* label, QString* text) {
  QTimer::singleShot(0, [label, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    *text = box->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == label) return b->click();
    box->reject();
  });
}

TEST(UserLibraryConsentDialogTest, EachAnswerDecidesTheLoadAndTheTrust) {
  struct Case {
    const char* button;
    bool loads, trustedAfterwards;
  } cases[] = {{kDoNotLoadButton, false, false}, {kLoadOnceButton, true, false}, {kAlwaysTrustButton, true, true}};
  TempDir dir;
  InstallUserLibraryConsentDialog(nullptr);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A file of its own for every case, so that no earlier answer trusts it.
    const std::string path = dir.file("libmine" + std::to_string(++n) + ".so");
    WriteFileBytes(path, std::string(1234 + n, 'x'));
    ASSERT_FALSE(UserLibraryMayLoadWithoutAsking(path));
    QString text;
    AnswerConsent(c.button, &text);
    EXPECT_EQ(ConsentToLoadUserLibrary(path), c.loads);
    EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("Size: %1 bytes").arg(QLocale::c().toString(1234 + n)))) << text.toStdString();
    EXPECT_TRUE(text.contains("Modified: 20")) << text.toStdString();
    TUserLibraryFacts facts;
    ASSERT_TRUE(ReadUserLibraryFacts(path, facts));
    EXPECT_TRUE(text.contains(QString::fromStdString("SHA-256: " + facts.Sha256))) << text.toStdString();
    EXPECT_EQ(UserLibraryMayLoadWithoutAsking(path), c.trustedAfterwards);
  }
  // A trusted file that changes is asked about again.
  const std::string trusted = dir.file("libmine3.so");
  WriteFileBytes(trusted, "changed");
  EXPECT_FALSE(UserLibraryMayLoadWithoutAsking(trusted));
  RemoveUserLibraryConsentDialog();
}

}  // namespace
}  // namespace vostrel::test
