#pragma once
// A model folder received from a hostile colleague, and what the tests check after the real
// program has been let loose on it: a model whose user library is a marker library (its
// constructor appends a line to "library-mark" in the program's current folder), a victim file
// outside the model's folder and the data folder, and a snapshot of every file outside those
// two folders, so that a test sees anything written where it must not be.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_test_support.h"
#include "model/user_library_consent.h"
#include "support/model_files.h"
#include "user_dll/user_dll_test_support.h"

namespace vostrel::test {

namespace fs = std::filesystem;

// Path, size and modification time of every file below `root`, except below the folders
// `skip` (given with a trailing "/") and the program's output captures.
inline std::map<std::string, std::string> Snapshot(const std::string& root, const std::vector<std::string>& skip) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = it->path().string();
    bool skipped = path.find("program-output-") != std::string::npos;
    for (const std::string& folder : skip) skipped = skipped || (path + "/").rfind(folder, 0) == 0;
    if (skipped) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    files[path] = std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                  std::to_string(st.st_mtim.tv_nsec) + (S_ISLNK(st.st_mode) ? " link" : "");
  }
  return files;
}

// A received folder "received/" beside the home's model folder: a model "m.mp" whose user
// library "mark.so" lies beside it, and the victim "victim.txt" in the home.
class ReceivedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder);
    CopyFile(VOSTREL_TESTLIB_MARK, folder + "mark.so");
    // Written without loading the library: its mark would land in the test's own folder.
    const bool allowed = UntrustedUserLibrariesAllowed();
    SetUntrustedUserLibrariesAllowed(false);
    auto built = LibraryModel("mark.so", 1, 3, 2);
    SetUntrustedUserLibrariesAllowed(allowed);
    ASSERT_FALSE(built->DllLoaded());
    built->SetFilename(model);
    ASSERT_EQ(SaveModelFile(*built, model, TYesNoPrompt::tyNo, false), 0);
    WriteFileBytes(victim, kPrecious);
    modelBytes = ReadFileBytes(model);
  }

  // Whether the marker library was loaded: its mark in the program's current folder (the
  // home) or in the model's folder.
  bool Marked() const {
    return fs::exists(home.Model("../library-mark")) || fs::exists(folder + "library-mark");
  }
  // Everything outside the model's folder and the data folder (and the program's settings).
  std::map<std::string, std::string> Outside() const {
    const auto canonical = [](const std::string& dir) {
      std::string path = fs::weakly_canonical(dir).string();
      while (path.size() > 1 && path.back() == '/') path.pop_back();
      return path + "/";
    };
    return Snapshot(canonical(home.Model("..")),
                    {canonical(folder), canonical(home.DataPath()), canonical(home.Model("../.config"))});
  }
  void WriteConfig(const std::string& path, const std::string& lines) const { WriteFileBytes(path, lines); }

  static constexpr const char* kPrecious = "precious\n";
  BatchHome home;
  std::string folder = home.Model("received/");
  std::string model = folder + "m.mp";
  std::string victim = home.Model("../victim.txt");
  std::string modelBytes;
};

}  // namespace vostrel::test
