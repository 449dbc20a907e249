#pragma once
// A landscape made into a model, in steps any surface can call (the command line, the desktop
// program, the Python module and the R package): BuildLandscape finds the patches and the
// distances and replaces the template's populations; WriteLandscapeOutputs writes the model and
// what goes with it into one folder; ReportLandscape says what was found, dropped and used.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "landscape/landscape_description.h"
#include "landscape/landscape_model.h"
#include "landscape/patches.h"

namespace vostrel {

class TVostrel;
class TDocument;

// Called as work goes on with what is being done ("Finding patches") and the share of it done
// (0 to 1): at the start of each stage, and while finding patches after each band of rows and
// while measuring least-cost distances after each patch.
using TLandscapeProgress = std::function<void(const std::string& stage, double done)>;

// The patches, the populations they make and the distances between them.
struct TLandscapeWork {
  TPatches Patches;
  TLandscapeBuild Build;
  double Neighbourhood = 0;
  double Reach = 0;  // of the distances searched
};

// Finds the patches of the description's rasters and makes them the populations of `model`
// (the template, read). Throws ELandscapeError (a raster, a formula's value) naming the file.
void BuildLandscape(const TLandscapeDescription& description, TVostrel& model, TLandscapeWork& work,
                    const TLandscapeProgress& progress = {});

// The files a landscape writes into `folder`.
struct TLandscapeOutputs {
  std::string Folder;
  std::string Model, Table, Map, Raster;
  std::string KFolder;              // with a habitat change: the populations' K files' folder
  std::vector<std::string> KFiles;  // known once the landscape is built
  std::vector<std::string> Files() const;
};
TLandscapeOutputs LandscapeOutputs(const TLandscapeDescription& description, const std::string& folder);
// Adds the K files of the built populations.
void AddLandscapeKFiles(TLandscapeOutputs& outputs, const TLandscapeWork& work);

// Writes the populations' K files (with a habitat change), the patches' map file and raster,
// the model (naming its map file and K files) and the patch table. False when the model cannot
// be written (after its message); throws when another file cannot.
bool WriteLandscapeOutputs(const TLandscapeDescription& description, TDocument& document, const TLandscapeWork& work,
                           const TLandscapeOutputs& outputs);

// The patch table: one line per patch found, kept or dropped for its K.
std::string LandscapePatchTable(const TLandscapeBuild& build);

// What was found, dropped and used, and where the outputs are.
void ReportLandscape(const TLandscapeDescription& description, const TVostrel& model, const TLandscapeWork& work,
                     const TLandscapeOutputs& outputs, std::ostream& out);

}  // namespace vostrel
