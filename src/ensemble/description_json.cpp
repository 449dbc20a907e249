#include "ensemble/description_json.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "util/file_safety.h"

namespace vostrel::description {

void Refuse(const std::string& where, const std::string& what) { throw EDescriptionError(where + ": " + what); }

json ReadObject(const std::string& file, uint64_t maxBytes, const std::string& what) {
  std::string text, problem;
  if (!ReadRegularFile(file, text, problem, maxBytes)) throw EDescriptionError("cannot read " + file + ": " + problem);
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    throw EDescriptionError(file + ": not a valid JSON file (" + e.what() + ")");
  }
  if (!j.is_object()) Refuse(std::filesystem::path(file).filename().string(), what + " must be a JSON object");
  return j;
}

void RefuseUnknownKeys(const json& object, std::initializer_list<const char*> known, const std::string& where) {
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(known.begin(), known.end(), [&key](const char* k) { return key == k; }))
      Refuse(where, "unknown key \"" + key + "\"");
  }
}

const json& Need(const json& object, const char* key, const std::string& where) {
  if (!object.contains(key)) Refuse(where, std::string("\"") + key + "\" is missing");
  return object.at(key);
}

double Number(const json& value, const std::string& where) {
  if (!value.is_number()) Refuse(where, "a number is needed");
  const double x = value.get<double>();
  if (!std::isfinite(x)) Refuse(where, "a finite number is needed");
  return x;
}

long long Whole(const json& value, const std::string& where, long long min, long long max) {
  if (!value.is_number_integer() && !value.is_number_unsigned()) Refuse(where, "a whole number is needed");
  // Compared before it is narrowed: a number beyond long long must not wrap into the range.
  const bool outside = value.is_number_unsigned()
                           ? value.get<uint64_t>() > uint64_t(max) || (min > 0 && value.get<uint64_t>() < uint64_t(min))
                           : value.get<long long>() > max || value.get<long long>() < min;
  if (outside)
    Refuse(where, value.dump() + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  return value.get<long long>();
}

std::string Text(const json& value, const std::string& where) {
  if (!value.is_string()) Refuse(where, "a text is needed");
  return value.get<std::string>();
}

std::string Beside(const std::string& file, const std::string& name) {
  const std::filesystem::path path(name);
  if (path.is_absolute()) return path.lexically_normal().string();
  return (std::filesystem::absolute(file).parent_path() / path).lexically_normal().string();
}

}  // namespace vostrel::description
