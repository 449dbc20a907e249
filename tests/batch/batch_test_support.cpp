#include "batch/batch_test_support.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace vostrel::test {

const std::vector<std::string> kTextResultFiles = {
    "Abund.txt",     "Harvest.txt",    "HarvestRisk.txt", "FinalStageN.txt", "VostrelOcc.txt",
    "LocalOcc.txt",  "LocExtDur.txt",  "IntExtRisk.txt",  "TerExtRisk.txt",  "IntExpRisk.txt",
    "TerExpRisk.txt", "IntPerDec.txt", "TerPerDec.txt",   "QuasiExt.txt",    "QuasiExp.txt"};

BatchHome::BatchHome() {
  fs::create_directories(DataPath());
  fs::create_directories(dir_.path() + "models");
  fs::create_directories(dir_.path() + ".config");
}

std::string BatchHome::CopyExample(const std::string& example, int replications, const std::string& as) {
  std::vector<std::string> lines = FileLines(ExamplePath(example));
  lines.at(6) = std::to_string(replications);  // line 7: the number of replications
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  const std::string path = Model(as.empty() ? example : as);
  WriteFileBytes(path, bytes);
  return path;
}

ProgramResult BatchHome::Run(const std::vector<std::string>& args, const ProgramStart& start) const {
  return Wait(Start(args, start));
}

BatchHome::Started BatchHome::Start(const std::vector<std::string>& args, const ProgramStart& start) const {
  const std::string home = dir_.path();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // No display either: batches and tools must never need one.
    if (name == "HOME" || name.rfind("XDG_", 0) == 0 || name.rfind("LC_", 0) == 0 || name == "LANG" ||
        name == "VOSTREL_TRACE" || name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
        name == "VOSTREL_QUIT_AFTER_SHOW")
      continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + home);
  env.push_back("XDG_DOCUMENTS_DIR=" + home + "Documents");
  env.push_back("XDG_CONFIG_HOME=" + home + ".config");
  env.push_back("XDG_RUNTIME_DIR=" + home);
  env.push_back("LC_ALL=C");
  for (const std::string& extra : start.env) {
    const std::string name = extra.substr(0, extra.find('='));
    std::erase_if(env, [&](const std::string& e) { return e.substr(0, e.find('=')) == name; });
    env.push_back(extra);
  }

  // A limit of the address space is set by a shell that then becomes the program.
  std::vector<std::string> argv;
  if (start.addressSpaceKb > 0)
    argv = {"/bin/sh", "-c", "ulimit -v " + std::to_string(start.addressSpaceKb) + " && exec \"$0\" \"$@\""};
  argv.push_back(VOSTREL_EXE);
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv, cenv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  int master = -1, slave = -1;
  if (start.terminal && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("cannot open a pseudo-terminal");
  static int runs = 0;
  const std::string outFile = home + "program-output-" + std::to_string(++runs) + ".txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (start.terminal) {
    posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, slave);
    posix_spawn_file_actions_addclose(&actions, master);
  } else {
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  const std::string folder = start.folder.empty() ? home : start.folder;
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  // The file-size limit is inherited: set for the start, then restored here.
  struct rlimit oldLimit {};
  ::getrlimit(RLIMIT_FSIZE, &oldLimit);
  if (start.fileSizeBytes > 0) {
    struct rlimit limit = oldLimit;
    limit.rlim_cur = rlim_t(start.fileSizeBytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), cenv.data());
  if (start.fileSizeBytes > 0) ::setrlimit(RLIMIT_FSIZE, &oldLimit);
  posix_spawn_file_actions_destroy(&actions);
  if (slave >= 0) ::close(slave);
  if (rc != 0) {
    if (master >= 0) ::close(master);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  return Started{pid, master, outFile};
}

ProgramResult BatchHome::Wait(const Started& started) const {
  const pid_t pid = started.pid;
  const int master = started.terminal;
  // What the terminal shows, read while the program runs so that it never waits for us.
  std::string shown;
  if (master >= 0) {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) shown.append(buf, std::size_t(n));
      else if (n < 0 && errno == EINTR) continue;
      else break;  // EIO once the program closed its end
    }
    ::close(master);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  ProgramResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.output = ReadFileBytes(started.outFile) + shown;
  return result;
}

HeldLocks::HeldLocks(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error("cannot hold the lock " + path);
    fds_.push_back(fd);
  }
}

HeldLocks::~HeldLocks() {
  for (int fd : fds_) ::close(fd);
}

std::vector<std::string> FileLines(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string WithoutResultDateTime(const std::string& bytes) {
  std::string out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    std::string line = bytes.substr(start, end - start);
    for (const char* stamped : {"Simulation results", "RERAZORULATION MODEL results; Date="})
      if (line.rfind(stamped, 0) == 0) line = std::string(stamped) + "\r\n";
    out += line;
    start = end;
  }
  return out;
}

bool HasStoredResults(const std::string& bytes) { return bytes.find("\nSimulation results") != std::string::npos; }

std::size_t FindLine(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return std::string::npos;
}

}  // namespace vostrel::test
