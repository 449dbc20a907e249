#pragma once
// GDAL's messages go to the program's exceptions, not to standard error: TQuietGdal holds them
// back while GDAL works, GdalReason gives the last one for the end of a message.

#include <cpl_error.h>

#include <string>

namespace vostrel {

class TQuietGdal {
 public:
  TQuietGdal() {
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
  }
  ~TQuietGdal() { CPLPopErrorHandler(); }
  TQuietGdal(const TQuietGdal&) = delete;
  TQuietGdal& operator=(const TQuietGdal&) = delete;
};

// ": " and GDAL's last message, or nothing when it has none.
inline std::string GdalReason() {
  const char* message = CPLGetLastErrorMsg();
  return (message != nullptr && *message != '\0') ? std::string(": ") + message : std::string();
}

}  // namespace vostrel
