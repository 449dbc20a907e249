#include "util/ini_file.h"

#include <sstream>

#include "util/file_safety.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel {

void IniFile::Load() {
  sections_.clear();
  // Only a regular file (a scale file beside a model may be anything a sender planted there).
  std::string bytes, problem;
  if (!ReadRegularFile(path_, bytes, problem, uint64_t(16) << 20)) return;
  std::istringstream in(bytes);
  std::string line, section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    sections_[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
}

void IniFile::Save() const {
  TextFileWriter w;
  bool first = true;
  for (const auto& [name, values] : sections_) {
    if (!first) w.WriteLine();
    first = false;
    w.WriteLine("[" + name + "]");
    for (const auto& [k, v] : values) w.WriteLine(k + "=" + v);
  }
  // The user's own settings files (the program settings, Debug.ini beside the program): a
  // link there is the user's (a dotfile manager's), and is followed.
  w.Commit(path_, true, TLinkAtTarget::Follow);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  auto s = sections_.find(section);
  if (s == sections_.end()) return def;
  auto v = s->second.find(key);
  return v == s->second.end() ? def : v->second;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  return StrToIntDef(ReadString(section, key, std::to_string(def)), def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  std::string v = ReadString(section, key, "");
  if (v.empty()) return def;
  try {
    return StrToBool(v);
  } catch (const std::exception&) {
    return def;
  }
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  sections_[section][key] = value;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace vostrel
