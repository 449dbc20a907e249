// Format(): the program's message formatter. Format strings follow the conventions of the
// program's texts: %s, %d, %u, %x, %f, %g, %e, %n, %% with an optional "-" flag, a width
// and a precision. A specifier that does not fit its argument, or too few arguments, is an
// error (EConvertError) rather than undefined behaviour.

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "util/errors.h"
#include "util/float_text.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// No width (-1), or a text that is already that wide, leaves the text as it is; text is never cut
// to fit.
std::string Pad(std::string s, int width, bool left) {
  if (width > 0 && int(s.size()) < width) {
    std::string fill(std::size_t(width) - s.size(), ' ');
    s = left ? s + fill : fill + s;
  }
  return s;
}

[[noreturn]] void Invalid(const std::string& format) {
  throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

std::string FormatInteger(int64_t v, char type, int precision) {
  char buf[64];
  // For %x, a negative value within 32 bits prints as its 32-bit pattern (-1 gives FFFFFFFF) and
  // any other as 64 bits, with no sign. For %d and %u, the magnitude is zero-padded first and the
  // sign added after, so %.3d of -5 gives "-005".
  if (type == 'x') std::snprintf(buf, sizeof buf, "%" PRIX64, v < 0 && v >= INT32_MIN ? uint64_t(uint32_t(v)) : uint64_t(v));
  else std::snprintf(buf, sizeof buf, "%" PRId64, v < 0 ? -v : v);
  std::string digits = buf;
  if (precision > int(digits.size())) digits.insert(0, std::size_t(precision) - digits.size(), '0');
  return (v < 0 && type != 'x' ? "-" : "") + digits;
}

std::string WithThousands(const std::string& fixed) {
  std::size_t start = fixed[0] == '-' ? 1 : 0;
  std::size_t end = fixed.find('.');
  if (end == std::string::npos) end = fixed.size();
  std::string s = fixed.substr(0, start);
  for (std::size_t i = start; i < end; ++i) {
    // A comma goes before each digit that starts a group of three counted from the point:
    // "-1234567.50" gives "-1,234,567.50".
    if (i > start && (end - i) % 3 == 0) s += ',';
    s += fixed[i];
  }
  return s + fixed.substr(end);
}

}  // namespace

std::string Format(const std::string& format, FmtArgs args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A '%' that ends the format is an error, not literal text.
    if (++i >= format.size()) Invalid(format);
    if (format[i] == '%') {
      out += '%';
      continue;
    }
    bool left = false;
    if (format[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1, precision = -1;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') width = (width < 0 ? 0 : width * 10) + (format[i++] - '0');
    if (i < format.size() && format[i] == '.') {
      precision = 0;
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') precision = precision * 10 + (format[i++] - '0');
    }
    if (i >= format.size()) Invalid(format);
    // Case is ignored, so %D acts as %d.
    char type = char(std::tolower(static_cast<unsigned char>(format[i])));
    // Arguments are taken in order, one per specifier; extra arguments are ignored.
    if (arg == args.end()) Invalid(format);
    const auto& v = arg->value();
    ++arg;
    std::string piece;
    switch (type) {
      case 'd':
      case 'u':
      case 'x':
        if (!std::holds_alternative<int64_t>(v)) Invalid(format);
        piece = FormatInteger(std::get<int64_t>(v), type, precision);
        break;
      case 'f':
      case 'g':
      case 'e':
      case 'n': {
        double d;
        if (std::holds_alternative<double>(v)) d = std::get<double>(v);
        else if (std::holds_alternative<int64_t>(v)) d = double(std::get<int64_t>(v));
        else Invalid(format);
        // %f and %n round to 18 significant digits and default to 2 decimals; %g and %e default to
        // 15 significant digits.
        if (type == 'f') piece = FloatToStrFixed(d, 18, precision < 0 ? 2 : precision, '.');
        else if (type == 'n') piece = WithThousands(FloatToStrFixed(d, 18, precision < 0 ? 2 : precision, '.'));
        else if (type == 'g') piece = FloatToStrGeneral(d, precision < 0 ? 15 : precision, '.');
        else piece = FloatToStrExponent(d, precision < 0 ? 15 : precision, 3, '.');
        break;
      }
      case 's':
        if (!std::holds_alternative<std::string>(v)) Invalid(format);
        piece = std::get<std::string>(v);
        // For %s the precision is a maximum length: %.3s of "abcdef" gives "abc".
        if (precision >= 0 && int(piece.size()) > precision) piece.resize(std::size_t(precision));
        break;
      default:
        Invalid(format);
    }
    // Width counts the sign and any commas, because padding comes last.
    out += Pad(piece, width, left);
  }
  return out;
}

}  // namespace vostrel
