#pragma once
// A folder the program writes into, held open by a descriptor from the moment it is checked.
// Every file in it is created, replaced or read relative to that descriptor, so swapping the
// folder, or a folder on its path, for a symbolic link after the check never redirects a write:
// the writes go on landing in the folder that was checked. A folder the program names itself
// (a study's output folder) may not be a link; the folders below a confining folder (a raw data
// file named by a configuration file beside the model) are walked without following any link.

#include <cstdint>
#include <string>
#include <vector>

namespace vostrel {

class TOutputFolder {
 public:
  TOutputFolder() = default;
  ~TOutputFolder();
  TOutputFolder(TOutputFolder&& other) noexcept;
  TOutputFolder& operator=(TOutputFolder&& other) noexcept;
  TOutputFolder(const TOutputFolder&) = delete;
  TOutputFolder& operator=(const TOutputFolder&) = delete;

  // The folder at `path` (created with its parents when `create`). The folders on the way are
  // the user's (links there are followed); the last one is named by the program and must not be
  // a symbolic link. Raises EInOutError naming the folder and the reason.
  static TOutputFolder Open(const std::string& path, bool create);
  // The folder `relative` below `base`: `base` is the user's; no component of `relative` may be a
  // link or "..". Raises EInOutError.
  static TOutputFolder OpenBeneath(const std::string& base, const std::string& relative, bool create);

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The folder as named, with a trailing "/"; File(name) is a file's name in it, for messages.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

  // Replaces (or creates) the file `name`, a plain name without "/", through a temporary file
  // and a rename, never through a link. Raises EInOutError naming the file.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  // Opens the file `name` to write in place (appended to, or emptied): only a regular file,
  // never through a link. The descriptor, or -1 with `problem` set.
  int OpenFile(const std::string& name, bool append, std::string& problem) const;
  // Reads the regular file `name` (never through a link) of at most `maxBytes`. False with
  // `problem` set; a missing file sets `missing`.
  bool ReadFile(const std::string& name, std::string& bytes, std::string& problem, uint64_t maxBytes,
                bool* missing = nullptr) const;
  bool Exists(const std::string& name) const;
  // Removes the file `name` when it is there (never what a link points to).
  void RemoveFile(const std::string& name) const;
  // The names in the folder that begin with `prefix`, sorted (listed through the descriptor, so
  // they are the checked folder's names).
  std::vector<std::string> Names(const std::string& prefix) const;

 private:
  int fd_ = -1;
  std::string path_;
};

// Opens the file `name` (absolute, or relative to the current folder) to write in place, where
// `name` must lie below the folder `base`: every component between `base` and the file is
// walked without following a symbolic link, so a folder swapped for a link between a check and
// the open fails the open instead of sending the output elsewhere. -1 with `problem` set.
int OpenOutputFileBeneath(const std::string& base, const std::string& name, bool append, std::string& problem);
// Reads the regular file `name` (absolute, or relative to the current folder) below the folder
// `base` of at most `maxBytes`, following no link between `base` and the file, nor at its name.
// False with `problem` set.
bool ReadRegularFileBeneath(const std::string& base, const std::string& name, std::string& bytes,
                            std::string& problem, uint64_t maxBytes);

}  // namespace vostrel
