/*
 * Builds the landscape map of the patches and writes it as a file. PatchLandscapeMap traces the
 * outline rings of each patch that became a population, simplifies each ring to fit a map polygon,
 * moves its corners into the raster's frame and can label the patch at its centre.
 * WritePatchMapFile turns that map into text, refuses a path that is the suitability raster itself
 * or text larger than the map reader takes, then writes it.
 */
#include "landscape/landscape_map_file.h"

#include <algorithm>

#include "landscape/landscape_error.h"
#include "landscape/landscape_map_text.h"
#include "landscape/patch_outline.h"
#include "landscape/ring_simplify.h"
#include "util/errors.h"
#include "util/file_safety.h"
#include "util/output_folder.h"

namespace vostrel {

TPatchMap PatchLandscapeMap(const TPatches& patches, const TPatchMapOptions& options) {
  TPatchMap out;
  out.map.scale = options.circleScale;
  TOutlineTracer tracer(patches);
  for (const TPatch& patch : patches.patches) {
    const std::vector<int>& of = options.populationOfPatch;
    // Empty list: the patch id is the population. Otherwise ids past the list's end count as 0.
    // Example: with {0, 3, 0}, patch 1 becomes population 3, while patch 2 and patch 5 get 0 and
    // are left off the map.
    const int population = of.empty() ? patch.id : patch.id < int(of.size()) ? of[std::size_t(patch.id)] : 0;
    if (population == 0) continue;
    for (const TRing& ring : tracer.Rings(patch.id)) {
      const TSimplifiedRing simple = SimplifyRing(ring, kMaxLandscapePolygonPoints);
      // A ring counts as simplified only when it lost corners; the tolerance reported is the
      // largest over all rings.
      if (simple.ring.size() < ring.size()) ++out.simplifiedRings;
      out.tolerance = std::max(out.tolerance, simple.tolerance);
      TLandscapePolygon polygon;
      polygon.fillByPopulation = population;
      polygon.points.reserve(simple.ring.size());
      for (const TMapPoint& p : simple.ring)
        polygon.points.push_back({patches.grid.FrameX(p.x), patches.grid.FrameY(p.y)});
      out.map.polygons.push_back(std::move(polygon));
    }
    if (options.labels) out.map.texts.push_back({options.labelColor, {patches.grid.FrameX(patch.centreX), patches.grid.FrameY(patch.centreY)},
                                   std::to_string(patch.id)});
  }
  return out;
}

TPatchMap WritePatchMapFile(const TPatches& patches, const TOutputFolder& folder, const std::string& name,
                            const TPatchMapOptions& options) {
  const std::string path = folder.File(name);
  // Checked before anything is built or written, so the raster the patches come from is never
  // overwritten.
  if (SameExistingFile(path, patches.grid.path))
    throw ELandscapeError("The map file " + path + " would replace the suitability raster it is made from");
  TPatchMap map = PatchLandscapeMap(patches, options);
  const std::string text = LandscapeMapText(map.map);
  if (text.size() > kMaxLandscapeMapBytes)
    throw ELandscapeError("The map file " + path + " of " + std::to_string(patches.patches.size()) + " patches needs " +
                          std::to_string(text.size() >> 20) + " MB, more than the " +
                          std::to_string(kMaxLandscapeMapBytes >> 20) + " MB the population map reads");
  try {
    folder.WriteFile(name, text);
  } catch (const EInOutError& e) {
    throw ELandscapeError(e.what());
  }
  return map;
}

}  // namespace vostrel
