#pragma once
// The error of the landscape layer: a raster that cannot be read or used, a threshold that
// leaves no habitat, a resistance that cannot be crossed. Its message names the file.

#include <cstdio>
#include <string>

#include "util/errors.h"

namespace vostrel {

class ELandscapeError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "ELandscapeError"; }
};

// A number in a message: as short as it can be without losing a digit that matters.
inline std::string LandscapeNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace vostrel
