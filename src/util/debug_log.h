#pragma once
// TDebug: the optional debug log, a text file of traced calls. It is switched on by
// "Debug.ini" (section [Debug]) beside the program and never changes what the program
// computes. Every operation does nothing while the log is disabled, including when it
// could not be set up at all.

#include <memory>
#include <string>

#include "util/ini_file.h"

namespace vostrel {

enum class TDebugDestination { ddFile = 0, ddStdout = 1 };

class TDebug {
 public:
  // A log that does nothing (the state before the program starts its own).
  TDebug() = default;
  // Reads "Debug.ini" in `folder` (the program's folder); starts the session.
  explicit TDebug(const std::string& folder);
  // Ends the session and writes the five settings back (errors ignored).
  ~TDebug();
  TDebug(const TDebug&) = delete;
  TDebug& operator=(const TDebug&) = delete;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) { FEnabled = v; }
  const std::string& LogFilename() const { return FFilename; }
  const std::string& LogPathname() const { return FPathname; }
  int Mask() const { return FMask; }
  void SetMask(int m) { FMask = m; }
  bool HasDestination(TDebugDestination d) const { return (FDestinations & (1u << unsigned(d))) != 0; }

  void Enter(const std::string& name);
  void Exit(const std::string& name);
  void FuncLog(const std::string& text);
  void Log(const std::string& text = std::string());
  bool Debugging(int mask) const { return FEnabled && (mask & FMask) != 0; }
  void ClearLog();

 private:
  void WriteSettings();
  bool FEnabled = false;
  std::string FFilename;
  std::string FPathname;
  int FIndent = 0;
  bool FOverwrite = false;
  std::unique_ptr<IniFile> FIniFile;
  unsigned FDestinations = 0;
  int FMask = 0;
};

// The program's debug log. Until StartDebugLog() runs it is a disabled log that does nothing.
TDebug& Debug();
// Creates the program's log from "Debug.ini" in `folder` (the program folder).
void StartDebugLog(const std::string& folder);
// Ends the session (writes "Debug.ini" back).
void StopDebugLog();

// The folder of "Debug.ini" for a program in `programDir`: that folder, unless it is a system
// folder (under /usr, /bin, /sbin, /lib, /opt or /snap), where an installed program must leave
// nothing behind; then the user's configuration folder, beside the program settings
// ($XDG_CONFIG_HOME, or $HOME/.config, + "/Tessaly/").
std::string DebugSettingsFolder(const std::string& programDir);

}  // namespace vostrel
