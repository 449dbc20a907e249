#pragma once
// Helpers for the batch tests: a private home for one run of the real program (its data
// folder, a folder for model copies), running the program there, and reading the record.

#include <string>
#include <vector>

#include "support/test_env.h"

namespace vostrel::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// How the program is started.
struct ProgramStart {
  bool terminal = false;        // standard error on a pseudo-terminal (standard output stays a file)
  long addressSpaceKb = 0;      // a limit of the program's address space (0: none)
  long fileSizeBytes = 0;       // a limit of the size of every file the program writes (0: none)
  std::vector<std::string> env;  // further environment variables, NAME=VALUE
  std::string folder;            // the current folder of the program (default: the home)
};

class BatchHome {
 public:
  BatchHome();
  // The data folder the program uses (created).
  std::string DataPath() const { return dir_.path() + "Documents/QUARN Model Files/"; }
  std::string Data(const std::string& name) const { return DataPath() + name; }
  // Where the tests put their model copies.
  std::string Model(const std::string& name) const { return dir_.path() + "models/" + name; }
  // Copies an example model, setting its number of replications (kept small for speed).
  // Returns the copy's path.
  std::string CopyExample(const std::string& example, int replications, const std::string& as = "");
  // Runs the program with HOME and the XDG folders in this home, in the C locale, without a
  // display. With a terminal, `output` is what standard error showed there (line ends as the
  // terminal sends them) after what standard output wrote.
  ProgramResult Run(const std::vector<std::string>& args, const ProgramStart& start = {}) const;
  // Run in two halves, so that several programs can run at once.
  struct Started {
    int pid = -1;
    int terminal = -1;    // the pseudo-terminal's side of the test, or -1
    std::string outFile;  // where standard output goes
  };
  Started Start(const std::vector<std::string>& args, const ProgramStart& start = {}) const;
  ProgramResult Wait(const Started& started) const;

 private:
  TempDir dir_;
};

// Lock files held as a running batch holds its lock (flock(2)), created when missing; released
// when this goes. A lock file nobody holds is one a dead batch left behind.
class HeldLocks {
 public:
  explicit HeldLocks(const std::vector<std::string>& paths);
  ~HeldLocks();
  HeldLocks(const HeldLocks&) = delete;
  HeldLocks& operator=(const HeldLocks&) = delete;

 private:
  std::vector<int> fds_;
};

// The lines of a CR LF file.
std::vector<std::string> FileLines(const std::string& path);
// The lines with the date and time of the results header masked, for comparing two runs.
std::string WithoutResultDateTime(const std::string& bytes);
// True when the file has the results block ("Simulation results ...").
bool HasStoredResults(const std::string& bytes);
// The position of the first line starting with `prefix` at or after `from`; npos if none.
std::size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0);

// The fifteen text result files of a batch.
extern const std::vector<std::string> kTextResultFiles;

}  // namespace vostrel::test
