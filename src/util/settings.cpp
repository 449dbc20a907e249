/*
 * Keeps the program's settings as keys of one INI section and saves the whole file after every
 * write, so no change waits for an exit. Settings() builds that file-backed object on first use
 * and returns the same one afterwards; SetSettingsForTesting replaces it, and passing null makes
 * the next Settings() call build the file-backed one again.
 */
#include "util/settings.h"

#include <cstdlib>

#include "util/filenames.h"

namespace vostrel {

namespace {
const char* const kSection = "General";
}

IniFileSettings::IniFileSettings(std::string path) : file_(std::move(path)) {}

void IniFileSettings::Save() {
  try {
    // The file's folder may not exist yet, so it is created before the save; a failure in either
    // step is dropped by the catch below.
    ForceDirectories(ExtractFilePath(file_.Path()));
    file_.Save();
  } catch (const std::exception&) {
    // Preferences that cannot be stored are not worth stopping the program for.
  }
}

int IniFileSettings::ReadInteger(const std::string& name, int def) { return file_.ReadInteger(kSection, name, def); }
bool IniFileSettings::ReadBool(const std::string& name, bool def) { return file_.ReadBool(kSection, name, def); }
std::string IniFileSettings::ReadString(const std::string& name, const std::string& def) {
  return file_.ReadString(kSection, name, def);
}

void IniFileSettings::WriteInteger(const std::string& name, int value) {
  file_.WriteInteger(kSection, name, value);
  Save();
}
void IniFileSettings::WriteBool(const std::string& name, bool value) {
  // Booleans are stored as the words true and false.
  file_.WriteString(kSection, name, value ? "true" : "false");
  Save();
}
void IniFileSettings::WriteString(const std::string& name, const std::string& value) {
  file_.WriteString(kSection, name, value);
  Save();
}

std::string DefaultSettingsPath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // An empty XDG_CONFIG_HOME counts as unset, and so does an empty HOME below; with neither set,
  // the path starts at the current folder, as ./.config/Tessaly/QUARN Vostrel.conf.
  if (configHome && *configHome) {
    base = configHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/Tessaly/QUARN Vostrel.conf";
}

namespace {
std::unique_ptr<ProgramSettings>& SettingsInstance() {
  static std::unique_ptr<ProgramSettings> instance;
  return instance;
}
}  // namespace

ProgramSettings& Settings() {
  auto& s = SettingsInstance();
  if (!s) s = std::make_unique<IniFileSettings>(DefaultSettingsPath());
  return *s;
}

void SetSettingsForTesting(std::unique_ptr<ProgramSettings> settings) { SettingsInstance() = std::move(settings); }

}  // namespace vostrel
