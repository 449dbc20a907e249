#include "app/desktop_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "util/filenames.h"

namespace vostrel {

namespace {

// Replaces this process with `program` from the program's folder; returns only when that fails,
// after saying so (`what` names the program, `package` holds it).
int StartBeside(const char* program, const char* what, const char* package, char** argv) {
  const std::string path = ProgramDir() + program;
  execv(path.c_str(), argv);
  const int error = errno;
  if (error == ENOENT) {
    std::cerr << "vostrel: " << what << " is not installed (" << path << " is missing).\n"
              << "Install it with: sudo apt install " << package << "\n";
  } else {
    std::cerr << "vostrel: cannot start " << path << ": " << std::strerror(error) << "\n";
  }
  return 2;
}

}  // namespace

int StartDesktopBesideProgram(char** argv) {
  const int code = StartBeside("vostrel-desktop", "the desktop program", "vostrel-desktop", argv);
  std::cerr << "Run a model unattended with: vostrel MODEL.mp -RUN=YES   (see vostrel --help)\n";
  return code;
}

int StartLandscapeBesideProgram(char** argv) {
  return StartBeside("vostrel-landscape", "the landscape tool", "vostrel", argv);
}

}  // namespace vostrel
