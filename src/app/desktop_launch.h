#pragma once

// The headless vostrel hands a window request to the desktop program, vostrel-desktop, which
// lies beside it (the Debian package vostrel-desktop), so that batch runs and tools never load Qt.

namespace vostrel {

// Replaces this process with vostrel-desktop from the program's folder, with the same
// arguments. Returns only when that fails: it then says what to install and returns the exit
// code (2).
int StartDesktopBesideProgram(char** argv);

}  // namespace vostrel
