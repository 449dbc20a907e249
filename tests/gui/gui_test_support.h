#pragma once
// Desktop test helpers: answering the next modal dialog by a queued invocation (never a
// sleep), and a model record of the program's capacity.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <memory>

#include "config/capacity.h"
#include "model/vostrel.h"

namespace vostrel::test {

// The next modal message box gets `button`; its text goes to *seen when given.
inline void AnswerNextBox(QMessageBox::StandardButton button, QString* seen = nullptr) {
  QTimer::singleShot(0, [button, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (seen) *seen = box->text();
    // Click the button, as a user would: the static boxes read the clicked button.
    if (QAbstractButton* b = box->button(button))
      b->click();
    else
      box->done(button);
  });
}

// While alive, every modal dialog or message box that opens is dismissed (Escape's answer), so
// that a path that may or may not ask something runs through.
class TModalCloser {
 public:
  TModalCloser() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      ++closed_;
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->escapeButton())
        box->escapeButton()->click();
      else if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
      else
        w->close();
    });
    timer_.start();
  }
  int Closed() const { return closed_; }

 private:
  QTimer timer_;
  int closed_ = 0;
};

inline std::unique_ptr<TVostrel> ProgramModel() { return std::make_unique<TVostrel>(CurrentCapacity()); }

}  // namespace vostrel::test
