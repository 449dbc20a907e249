#pragma once
// Whether the desktop program can open a window: Qt ends the program with an abort (and a
// core dump) when its platform finds no display, so the program looks first and, on a
// terminal without a display (a cluster node, an SSH session), says so in one line instead.

#include <functional>
#include <string>

namespace vostrel {

// Reads an environment variable; empty when it is not set.
using EnvironmentReader = std::function<std::string(const std::string& name)>;

// Empty when a window can be opened, else the reason ("no display: DISPLAY and
// WAYLAND_DISPLAY are not set"). QT_QPA_PLATFORM may name platforms (a list separated by ";",
// each with ":options"): "xcb" needs DISPLAY, "wayland..." needs WAYLAND_DISPLAY (or the
// socket "wayland-0" in XDG_RUNTIME_DIR); any other platform (offscreen, minimal, vnc, eglfs,
// linuxfb, ...) needs none. Unset or empty, the default platforms need DISPLAY or Wayland.
std::string DisplayProblem(const EnvironmentReader& env);
std::string DisplayProblem();  // of the program's environment

// The one line the program prints in place of a window, naming the batch run.
std::string NoDisplayText(const std::string& problem);

}  // namespace vostrel
