/*
 * Shows a QProgressDialog with no cancel button and a 0 to 0 range (a busy indicator),
 * window-modal over the parent, and deletes it on Close or destruction. Close can run more than
 * once, since it nulls the pointer. The size threshold is 400 × 1024 bytes.
 */
#include "gui/common/busy_notice.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace vostrel {

TBusyNotice::TBusyNotice(QWidget* parent, const QString& text, bool show) {
  if (!show) return;
  FDialog = new QProgressDialog(text, QString(), 0, 0, parent);
  FDialog->setObjectName("BusyNotice");
  FDialog->setWindowTitle(QApplication::applicationDisplayName());
  FDialog->setCancelButton(nullptr);
  FDialog->setMinimumDuration(0);
  FDialog->setWindowModality(Qt::WindowModal);
  FDialog->show();
  // Drawn now: the work that follows keeps the event loop from drawing it.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TBusyNotice::~TBusyNotice() { Close(); }

void TBusyNotice::Close() {
  delete FDialog;
  FDialog = nullptr;
}

bool ModelFileTakesLong(const QString& path) { return QFileInfo(path).size() > 400 * 1024; }

}  // namespace vostrel
