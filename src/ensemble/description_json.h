#pragma once
// What the program's JSON descriptions (an ensemble study, a landscape) share: the file read
// through the file door and parsed, and the checks of their keys. Every refusal names the
// file and the key ("study.json: parameters[2].distribution: ..."), and a key the description
// does not know is refused, so that a typo never passes for a default.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace vostrel {

class EDescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace description {

using json = nlohmann::json;

// Throws EDescriptionError "WHERE: WHAT".
[[noreturn]] void Refuse(const std::string& where, const std::string& what);

// The file (a regular file of at most `maxBytes`) parsed; `what` names the object it must be
// ("the study"). Throws EDescriptionError naming the file.
json ReadObject(const std::string& file, uint64_t maxBytes, const std::string& what);
// Refuses the first key of `object` that is not one of `known`.
void RefuseUnknownKeys(const json& object, std::initializer_list<const char*> known, const std::string& where);

const json& Need(const json& object, const char* key, const std::string& where);
// A finite number.
double Number(const json& value, const std::string& where);
// A whole number in min..max, checked before it is narrowed.
long long Whole(const json& value, const std::string& where, long long min, long long max);
std::string Text(const json& value, const std::string& where);
// The value of the name `value` holds among `choices`; refuses any other name, listing them.
template <class T>
T Choice(const json& value, const std::string& where, std::initializer_list<std::pair<const char*, T>> choices) {
  const std::string name = Text(value, where);
  std::string list;
  for (const auto& [text, choice] : choices) {
    if (name == text) return choice;
    list += (list.empty() ? "" : ", ") + std::string(text);
  }
  Refuse(where, "\"" + name + "\" is not one of " + list);
}
// `name` from the folder of `file` (an absolute name as it is), normalized.
std::string Beside(const std::string& file, const std::string& name);

// Runs read(file, out) on a fresh `out`; false with the message in `error` when the description
// is refused.
template <class T, class TRead>
bool ReadDescription(const std::string& file, T& out, std::string& error, TRead&& read) {
  out = T{};
  try {
    read(file, out);
  } catch (const EDescriptionError& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace description

}  // namespace vostrel
