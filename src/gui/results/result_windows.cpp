#include "gui/results/result_windows.h"

#include <QString>

#include "gui/common/not_yet_available.h"

namespace vostrel {

void OpenResultWindow(QWidget* parent, TDocument& /*document*/, const QString& title) {
  ShowNotYetAvailable(parent, title);
}

}  // namespace vostrel
