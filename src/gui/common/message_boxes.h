#pragma once
// Routes the engine's messages and yes/no questions to Qt message boxes while the desktop
// program runs, and the beep to the application's beep. A message given on another thread
// (a run on the simulation window's worker) is shown by the GUI thread, which the giving
// thread waits for, as it would for a modal box.

#include <string>

class QWidget;

namespace vostrel {

inline constexpr const char* kApplicationTitle = "QUARN Vostrel";

// Installs the presenters; `parent` (not owned) is the window the boxes belong to.
void InstallMessageBoxes(QWidget* parent);
// Restores the engine's default routing.
void RemoveMessageBoxes();

}  // namespace vostrel
