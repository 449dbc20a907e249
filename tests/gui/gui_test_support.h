#pragma once
// Desktop test helpers: answering the next modal dialog by a queued invocation (never a
// sleep), and a model record of the program's capacity.

#include <QAbstractButton>
#include <QApplication>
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

inline std::unique_ptr<TVostrel> ProgramModel() { return std::make_unique<TVostrel>(CurrentCapacity()); }

}  // namespace vostrel::test
