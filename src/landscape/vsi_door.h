#pragma once
// GDAL reads files only through the program's file routines: a GDAL virtual file system under
// a private prefix whose files are opened by OpenRegularFile (util/file_safety.h), read-only,
// so that a FIFO or a device under a raster's name (or a sidecar's: .prj, .aux.xml, .ovr) is
// refused as everywhere else. GDAL never writes beside a raster (no .aux.xml).

#include <string>

namespace vostrel {

// Registers GDAL's drivers and the handler (once per process; safe from any thread).
void InstallGdalFileDoor();

// The name under which GDAL opens `path` through the handler (the path made absolute).
std::string GdalFileDoorName(const std::string& path);

}  // namespace vostrel
