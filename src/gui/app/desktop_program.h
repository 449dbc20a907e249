#pragma once
// The desktop program's entry: creates the application (organisation "Tessaly", application
// "QUARN Vostrel", so that QSettings and the engine's settings file are the same), routes the
// engine's messages to message boxes, shows the main window, and loads the model named on the
// command line once the window is up.

namespace vostrel {

class TConfig;
class TVostrel;

// Runs the event loop until the main window closes; the program's exit code.
int RunDesktopProgram(int& argc, char** argv, TConfig& config, TVostrel& model);

// Application name, organisation and the like; also used by the tests' application.
void SetApplicationIdentity();

}  // namespace vostrel
