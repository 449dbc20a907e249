#include "gui/common/user_library_consent_dialog.h"

#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "gui/common/message_boxes.h"

namespace vostrel {

QString UserLibraryConsentText(const TUserLibraryFacts& facts) {
  return QString(
             "This model uses density dependence from a user library:\n\n%1\n\nSize: %2 bytes\nModified: %3\n"
             "SHA-256: %4\n\n"
             "Loading a library runs its code. Load it only when you know where it comes from. "
             "Without it the model opens, but cannot be run until the library is loaded "
             "(Model menu, Load User Library).")
      .arg(QString::fromStdString(facts.Path), QLocale::c().toString(qulonglong(facts.Size)),
           QString::fromStdString(facts.Modified), QString::fromStdString(facts.Sha256));
}

TUserLibraryChoice AskUserLibraryConsent(QWidget* parent, const TUserLibraryFacts& facts) {
  QMessageBox box(QMessageBox::Warning, QString(kApplicationTitle) + " - User Library", UserLibraryConsentText(facts),
                  QMessageBox::NoButton, parent);
  box.setObjectName("UserLibraryConsent");
  QPushButton* once = box.addButton(kLoadOnceButton, QMessageBox::AcceptRole);
  QPushButton* always = box.addButton(kAlwaysTrustButton, QMessageBox::AcceptRole);
  QPushButton* never = box.addButton(kDoNotLoadButton, QMessageBox::RejectRole);
  box.setDefaultButton(never);
  box.setEscapeButton(never);
  box.exec();
  if (box.clickedButton() == once) return TUserLibraryChoice::LoadOnce;
  if (box.clickedButton() == always) return TUserLibraryChoice::AlwaysTrust;
  return TUserLibraryChoice::DoNotLoad;
}

void InstallUserLibraryConsentDialog(QWidget* parent) {
  SetUserLibraryAsker([window = QPointer<QWidget>(parent)](const TUserLibraryFacts& facts) {
    return AskUserLibraryConsent(window.data(), facts);
  });
}

void RemoveUserLibraryConsentDialog() { SetUserLibraryAsker({}); }

}  // namespace vostrel
