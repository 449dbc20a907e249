#pragma once
// The message a command gives while the window it opens is not part of this version.

class QString;
class QWidget;

namespace vostrel {

void ShowNotYetAvailable(QWidget* parent, const QString& what);

}  // namespace vostrel
