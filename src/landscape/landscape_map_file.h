#pragma once
// The landscape map of the patches, drawn under the population map: every piece of every patch
// as a polygon filled by the abundance of the population the patch becomes, and optionally the
// patch's number at its centre. Coordinates are map units in the raster's frame (TGrid::FrameX,
// FrameY: from its upper-left corner, y down the rows), those of the populations placed at the
// patches' centres. A ring with more corners than a map polygon holds is simplified to fit
// (landscape/ring_simplify.h); no piece is ever left out. Holes are not drawn (see
// landscape/patch_outline.h).

#include <string>
#include <vector>

#include "landscape/patches.h"
#include "report/map/landscape_map.h"

namespace vostrel {

class TOutputFolder;

struct TPatchMapOptions {
  bool labels = true;  // the patch number at the patch's centre
  int labelColor = 0;  // palette index
  // The population each patch id became (index: the patch id; 0: none, and the patch is left
  // off the map). Empty: patch i is population i.
  std::vector<int> populationOfPatch;
  // The population map's circles at this share of their usual size (the map file's SCALE), so
  // that the patches show around them: a circle's area follows K, not the patch's area.
  double circleScale = 0.5;
};

struct TPatchMap {
  TLandscapeMap map;
  int simplifiedRings = 0;  // rings that had to be simplified
  double tolerance = 0;     // the largest distance, in map units, of an outline from its drawing
};

TPatchMap PatchLandscapeMap(const TPatches& patches, const TPatchMapOptions& options = {});

// Writes the map of the patches as the file `name` of `folder` (through a temporary file and a
// rename, never through a link). Throws ELandscapeError naming the file when it cannot be
// written, would replace the suitability raster, or would be too large for the map reader.
TPatchMap WritePatchMapFile(const TPatches& patches, const TOutputFolder& folder, const std::string& name,
                            const TPatchMapOptions& options = {});

}  // namespace vostrel
