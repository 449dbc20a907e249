#pragma once
// Per-user program settings (display preferences, number formats). The engine reads them
// through this interface; the headless program keeps them in an INI file at the place the
// desktop program's settings live ($XDG_CONFIG_HOME/Tessaly/QUARN Vostrel.conf, section
// [General]), so both see the same values.

#include <memory>
#include <string>

#include "util/ini_file.h"

namespace vostrel {

// The desktop program's population capacity (Options), applied when it starts unless POP is
// given on the command line or in the configuration file.
inline constexpr const char* kPopulationCapacitySetting = "PopulationCapacity";

class ProgramSettings {
 public:
  virtual ~ProgramSettings() = default;
  // A value that is missing or cannot be read gives the default.
  virtual int ReadInteger(const std::string& name, int def) = 0;
  virtual bool ReadBool(const std::string& name, bool def) = 0;
  virtual std::string ReadString(const std::string& name, const std::string& def) = 0;
  virtual void WriteInteger(const std::string& name, int value) = 0;
  virtual void WriteBool(const std::string& name, bool value) = 0;
  virtual void WriteString(const std::string& name, const std::string& value) = 0;
};

// INI-file settings; writes go to the file at once (saved safely).
class IniFileSettings : public ProgramSettings {
 public:
  explicit IniFileSettings(std::string path);
  int ReadInteger(const std::string& name, int def) override;
  bool ReadBool(const std::string& name, bool def) override;
  std::string ReadString(const std::string& name, const std::string& def) override;
  void WriteInteger(const std::string& name, int value) override;
  void WriteBool(const std::string& name, bool value) override;
  void WriteString(const std::string& name, const std::string& value) override;
  const std::string& Path() const { return file_.Path(); }

 private:
  void Save();
  IniFile file_;
};

// $XDG_CONFIG_HOME (or $HOME/.config) + "/Tessaly/QUARN Vostrel.conf".
std::string DefaultSettingsPath();
// The settings object the program uses; created on first use from DefaultSettingsPath().
ProgramSettings& Settings();
void SetSettingsForTesting(std::unique_ptr<ProgramSettings> settings);

}  // namespace vostrel
