#pragma once
// GDAL reads files only through the program's file routines: a GDAL virtual file system under
// a private prefix whose files are opened by OpenRegularFile (util/file_safety.h), read-only,
// so that a FIFO or a device under a raster's name (or a sidecar's: .prj, .aux.xml, .ovr) is
// refused as everywhere else. GDAL never writes beside a raster (no .aux.xml).
//
// GDAL writes only the files the program hands it one by one (TGdalOutputFile): a file of a
// folder the user chose, held open (util/output_folder.h), opened by the folder's output opener
// (never through a symbolic link, only a regular file). Any other name stays read-only, so a
// driver cannot write a sidecar or a file elsewhere.

#include <string>

namespace vostrel {

class TOutputFolder;

// Registers GDAL's drivers and the handler (once per process; safe from any thread).
void InstallGdalFileDoor();

// The name under which GDAL opens `path` through the handler (the path made absolute).
std::string GdalFileDoorName(const std::string& path);

// While it lives, GDAL may create, write and read back the file `name` (a plain name) of
// `folder` under DoorName(); the folder must outlive it. One writer per file at a time.
class TGdalOutputFile {
 public:
  // Throws ELandscapeError naming the file when `name` is not a plain name or is being
  // written already.
  TGdalOutputFile(const TOutputFolder& folder, const std::string& name);
  ~TGdalOutputFile();
  TGdalOutputFile(const TGdalOutputFile&) = delete;
  TGdalOutputFile& operator=(const TGdalOutputFile&) = delete;

  const std::string& DoorName() const { return doorName_; }
  // The file as the user named it, for messages.
  const std::string& Path() const { return path_; }
  // Why GDAL's last open of the file for writing failed ("it is a symbolic link, ..."); empty
  // when none failed.
  std::string Problem() const;
  // Whether GDAL opened the file for writing (so a file that failed half-written is ours).
  bool Opened() const;

 private:
  std::string doorName_;
  std::string path_;
};

}  // namespace vostrel
