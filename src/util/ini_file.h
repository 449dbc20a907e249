#pragma once
// A small INI file: sections of key=value lines. Used for the debug-log settings
// ("Debug.ini") and the headless program settings.

#include <map>
#include <string>

namespace vostrel {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string path) : path_(std::move(path)) { Load(); }
  // Reads the file; a missing or unreadable file gives an empty set of values.
  void Load();
  // Writes all sections; raises EInOutError when the file cannot be written.
  void Save() const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace vostrel
