#include "app/desktop_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "util/filenames.h"

namespace vostrel {

int StartDesktopBesideProgram(char** argv) {
  const std::string desktop = ProgramDir() + "vostrel-desktop";
  execv(desktop.c_str(), argv);
  const int error = errno;
  if (error == ENOENT) {
    std::cerr << "vostrel: the desktop program is not installed (" << desktop << " is missing).\n"
                 "Install it with: sudo apt install vostrel-desktop\n";
  } else {
    std::cerr << "vostrel: cannot start " << desktop << ": " << std::strerror(error) << "\n";
  }
  std::cerr << "Run a model unattended with: vostrel MODEL.mp -RUN=YES   (see vostrel --help)\n";
  return 2;
}

}  // namespace vostrel
