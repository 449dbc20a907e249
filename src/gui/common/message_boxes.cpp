#include "gui/common/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include "util/output.h"

namespace vostrel {

namespace {

QPointer<QWidget> gParent;

// Runs `show` on the GUI thread and waits for it.
template <typename Show>
void OnGuiThread(Show show) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    show();
    return;
  }
  QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

QMessageBox::Icon IconFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error:
      return QMessageBox::Critical;
    case MessageKind::Warning:
      return QMessageBox::Warning;
    case MessageKind::Information:
      return QMessageBox::Information;
    case MessageKind::Plain:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

void InstallMessageBoxes(QWidget* parent) {
  gParent = parent;
  SetMessagePresenter([](MessageKind kind, const std::string& text) {
    OnGuiThread([kind, text] {
      QMessageBox box(IconFor(kind), kApplicationTitle, QString::fromStdString(text), QMessageBox::Ok, gParent);
      box.exec();
    });
  });
  SetQuestionPresenter([](const std::string& text, TAnswer def) {
    TAnswer answer = def;
    OnGuiThread([&answer, &text, def] {
      QMessageBox box(QMessageBox::Question, kApplicationTitle, QString::fromStdString(text),
                      QMessageBox::Yes | QMessageBox::No, gParent);
      box.setDefaultButton(def == TAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
      answer = box.exec() == QMessageBox::Yes ? TAnswer::Yes : TAnswer::No;
    });
    return answer;
  });
  SetBeeper([] { OnGuiThread([] { QApplication::beep(); }); });
}

void RemoveMessageBoxes() {
  SetMessagePresenter({});
  SetQuestionPresenter({});
  SetBeeper({});
  gParent = nullptr;
}

}  // namespace vostrel
