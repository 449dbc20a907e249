/*
 * Gives every fuzz target one private temporary folder, made once per process, plus helpers that
 * write an input there and split a configuration input. MakeFolder builds the folder, points HOME
 * and the XDG variables into it and replaces the message, question, batch-record and abort hooks.
 * FuzzInit keeps the result in a static and re-enters the work folder on every call.
 * RestoreProcessState relies on that, so each input starts in the same folder with the batch flag
 * cleared.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "config/config.h"
#include "util/errors.h"
#include "util/output.h"

namespace fs = std::filesystem;

namespace vostrel::fuzz {

namespace {

// mkdtemp rewrites the XXXXXX in the string's own buffer, so templ then holds the real folder
// name.
std::string MakeFolder() {
  std::string templ = (fs::temp_directory_path() / "vostrel-fuzz-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create the fuzz folder");
  const std::string root = templ + "/";
  for (const char* sub : {"home", "config", "data", "cache", "runtime", "docs", "work"})
    fs::create_directories(root + sub);
  setenv("HOME", (root + "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root + "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "runtime").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (root + "docs").c_str(), 1);
  SetMessagePresenter([](MessageKind, const std::string&) {});
  SetBatchRecordWriter([](const std::string&) {});
  // Every question takes its default answer, so no input waits for a user.
  SetQuestionPresenter([](const std::string&, TAnswer def) { return def; });
  // MAbort reports and ends the process; here the report is the outcome and the input ends.
  SetAbortHandler([] { throw EAbort("aborted"); });
  return root + "work/";
}

}  // namespace

const std::string& FuzzInit() {
  static const std::string folder = MakeFolder();
  if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter the fuzz folder");
  return folder;
}

std::string WriteInput(const std::string& name, std::string_view bytes) {
  const std::string path = FuzzInit() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return path;
}

void WriteInputAt(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void CopyExampleDataFiles() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(VOSTREL_EXAMPLES, ec)) {
    const std::string ext = entry.path().extension().string();
    // Only four-character extensions ending in upper-case CH are copied: ".KCH" gives substr(2) ==
    // "CH" and is copied, while ".ch" or ".KCHX" is not.
    if (ext.size() == 4 && ext.substr(2) == "CH")
      fs::copy_file(entry.path(), FuzzInit() + entry.path().filename().string(),
                    fs::copy_options::overwrite_existing, ec);
  }
}

void RestoreProcessState() {
  RunningBatch = false;
  FuzzInit();
}

// Without a blank line find returns npos, and substr(0, npos) makes the whole input the
// configuration file; for "A=1\n\nB" it gives "A=1".
std::string_view ConfigFileBytes(std::string_view input) { return input.substr(0, input.find("\n\n")); }

std::vector<std::string> CommandLineArguments(std::string_view input) {
  std::vector<std::string> args;
  const std::size_t split = input.find("\n\n");
  if (split == std::string_view::npos) return args;
  // Arguments start two bytes past the blank line. For "A\n\nx\n\ny" they are "x", "" and "y",
  // while a final newline adds no empty argument.
  for (std::size_t pos = split + 2; pos < input.size();) {
    std::size_t end = input.find('\n', pos);
    if (end == std::string_view::npos) end = input.size();
    args.emplace_back(input.substr(pos, end - pos));
    pos = end + 1;
  }
  return args;
}

}  // namespace vostrel::fuzz
