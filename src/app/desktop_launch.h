#pragma once

// The headless vostrel hands a window request to the desktop program, vostrel-desktop, which
// lies beside it (the Debian package vostrel-desktop), so that batch runs and tools never load Qt;
// and a landscape or a risk map to vostrel-landscape beside it, so that they never load GDAL and the many
// libraries it brings.

namespace vostrel {

// Replaces this process with vostrel-desktop from the program's folder, with the same
// arguments. Returns only when that fails: it then says what to install and returns the exit
// code (2).
int StartDesktopBesideProgram(char** argv);

// The same with vostrel-landscape, for --landscape and --risk-map.
int StartLandscapeBesideProgram(char** argv);

}  // namespace vostrel
