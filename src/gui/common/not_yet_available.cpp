#include "gui/common/not_yet_available.h"

#include <QMessageBox>
#include <QString>

#include "gui/common/message_boxes.h"

namespace vostrel {

void ShowNotYetAvailable(QWidget* parent, const QString& what) {
  QMessageBox::information(parent, kApplicationTitle,
                           "\"" + what + "\" is not yet available in this version of the desktop program.");
}

}  // namespace vostrel
