#include "scripting/script_error.h"

#include <utility>

namespace vostrel {

namespace {

std::string Joined(const std::string& fallback, const std::vector<std::string>& messages) {
  if (messages.empty()) return fallback;
  std::string text;
  for (const std::string& m : messages) {
    if (!text.empty()) text += '\n';
    text += m;
  }
  return text;
}

}  // namespace

EScriptError::EScriptError(TScriptErrorKind kind, const std::string& fallback, std::vector<std::string> messages,
                           int code)
    : std::runtime_error(Joined(fallback, messages)), kind_(kind), code_(code), messages_(std::move(messages)) {}

}  // namespace vostrel
