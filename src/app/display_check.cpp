/*
 * Decides from environment variables, read through an injected reader, whether a window can be
 * opened; the argument-free DisplayProblem reads the real environment, and NoDisplayText wraps the
 * reason in the one line the program prints.
 */
#include "app/display_check.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

namespace vostrel {

namespace {

bool WaylandAvailable(const EnvironmentReader& env) {
  if (!env("WAYLAND_DISPLAY").empty()) return true;
  const std::string runtime = env("XDG_RUNTIME_DIR");
  struct stat st {};
  // The socket test lets a Wayland session without WAYLAND_DISPLAY still count; a missing file, or
  // a file that is not a socket, means no Wayland.
  return !runtime.empty() && ::stat((runtime + "/wayland-0").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool PlatformAvailable(const std::string& platform, const EnvironmentReader& env) {
  if (platform == "xcb") return !env("DISPLAY").empty();
  if (platform.rfind("wayland", 0) == 0) return WaylandAvailable(env);
  return true;  // offscreen, minimal, vnc, eglfs, linuxfb, ...: no display server needed
}

}  // namespace

std::string DisplayProblem(const EnvironmentReader& env) {
  const std::string platforms = env("QT_QPA_PLATFORM");
  if (platforms.empty()) {
    if (!env("DISPLAY").empty() || WaylandAvailable(env)) return {};
    return "no display: DISPLAY and WAYLAND_DISPLAY are not set";
  }
  std::stringstream list(platforms);
  for (std::string entry; std::getline(list, entry, ';');) {
    // Drops any ":options" part, so "xcb:foo" is tested as "xcb"; empty entries such as those from
    // ";;" are skipped, and the first usable platform in the list ends the search.
    const std::string platform = entry.substr(0, entry.find(':'));
    if (!platform.empty() && PlatformAvailable(platform, env)) return {};
  }
  return "no display for QT_QPA_PLATFORM=" + platforms + " (DISPLAY and WAYLAND_DISPLAY are not set)";
}

std::string DisplayProblem() {
  return DisplayProblem([](const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return std::string(value ? value : "");
  });
}

std::string NoDisplayText(const std::string& problem) {
  return "vostrel: cannot start the desktop program, " + problem +
         ". Run a model unattended with: vostrel MODEL.mp -RUN=YES   (see vostrel --help)";
}

}  // namespace vostrel
