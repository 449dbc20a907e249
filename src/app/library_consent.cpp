/*
 * Sets whether untrusted user libraries may load, and installs an asker that names the library's
 * path in a warning and always declines to load it.
 */
#include "app/library_consent.h"

#include "model/user_library_consent.h"
#include "util/output.h"

namespace vostrel {

void SetCommandLineLibraryConsent(bool allow) {
  SetUntrustedUserLibrariesAllowed(allow);
  SetUserLibraryAsker([](const TUserLibraryFacts& facts) {
    WarningMsg("The user library \"" + facts.Path +
               "\" was not loaded: it is not trusted. Give --allow-library to load it.");
    return TUserLibraryChoice::DoNotLoad;
  });
}

}  // namespace vostrel
