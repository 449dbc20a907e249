#pragma once
// Compact JSON text written straight into a string, for the records sent on every time step:
// no JSON tree is built, and a reused string allocates nothing once it has grown. Reals are
// written in their shortest form that reads back the same, with ".0" on whole values (as the
// JSON library writes them); values that are not finite become null.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel::json_text {

inline void Append(std::string& out, uint32_t v) {
  if (v < 10) {
    out += char('0' + v);
    return;
  }
  char buf[16];
  const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  out.append(buf, std::size_t(end - buf));
}

inline void Append(std::string& out, bool v) { out += v ? "true" : "false"; }

inline void Append(std::string& out, double v) {
  if (v == 0.0 && !std::signbit(v)) {  // most of a state record
    out += "0.0";
    return;
  }
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  out.append(buf, std::size_t(end - buf));
  if (std::string_view(buf, std::size_t(end - buf)).find_first_of(".e") == std::string_view::npos) out += ".0";
}

inline void Append(std::string& out, const std::vector<bool>& v) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    Append(out, bool(v[i]));
  }
  out += ']';
}

template <class T>
void Append(std::string& out, const std::vector<T>& v) {
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    Append(out, v[i]);
  }
  out += ']';
}

// One member of an object: a comma unless it is the first, the name, the value.
template <class T>
void Member(std::string& out, std::string_view name, const T& value) {
  if (!out.empty() && out.back() != '{') out += ',';
  out += '"';
  out += name;
  out += "\":";
  Append(out, value);
}

}  // namespace vostrel::json_text
