// The stand-in of a package built where GDAL was missing: the call is refused, saying why.

#include "scripting/script_error.h"
#include "scripting/script_landscape.h"

namespace vostrel {

TScriptLandscape ScriptLandscape(const TScriptLandscapeCall& call) {
  const std::string text = call.Call +
                           ": this vostrel package was built without GDAL, which reads habitat maps; install GDAL's "
                           "development files (Debian: libgdal-dev) and install the package again";
  throw EScriptError(TScriptErrorKind::Run, text, {text});
}

}  // namespace vostrel
