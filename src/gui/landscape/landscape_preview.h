#pragma once
// What the New from Habitat Map dialog shows of a suitability raster at the settings chosen: the
// patches found, those dropped, the total carrying capacity, and an image of the raster with
// the patches tinted and outlined. Computed by the landscape layer itself (FindPatches,
// PlanLandscapePopulations), so the preview counts what Accept will make. No Qt but the
// image; safe to compute on a worker thread.

#include <QImage>
#include <memory>
#include <optional>
#include <string>

#include "landscape/landscape_description.h"
#include "landscape/raster_preview.h"

namespace vostrel {

class TVostrel;

struct TLandscapePreviewRequest {
  std::string Suitability;
  double Threshold = 0.5;
  std::optional<double> Neighbourhood;  // none: the cell diagonal
  long long MinimumCells = 1;
  std::optional<TFormula> CarryingCapacity;  // K of a patch from area, cells, total, mean; none: no K shown
  int PreviewSide = 480;  // the largest side of the image, pixels
  int CapacityPops = 500;  // the populations the program holds now
};

struct TLandscapePreview {
  std::shared_ptr<const TRasterPreview> Raster;  // the raster as read for the image
  std::string Problem;                           // why nothing was found ("... leaves no habitat"); empty when all went well
  std::string KProblem;                          // why K could not be computed; the counts of patches still hold
  int Patches = 0;                               // kept: their K is at least 1
  int DroppedSmall = 0;                          // fewer cells than the minimum
  int DroppedForK = 0;                           // a K below 1
  double TotalK = 0;
  bool HasK = false;                             // K was computed (TotalK and DroppedForK hold)
  double Neighbourhood = 0;                      // used, map units
  // The raster in the ramp's colours, with every kept patch tinted and outlined and the cells
  // of dropped patches greyed; in the map's orientation (habitat_raster_layer.h).
  QImage Image;
};

// The preview of `request`. `raster`: the raster read before for the same file, reused (null:
// read it). `roomy`: a model that holds every population a model can (landscape_capacity.h;
// read only); beyond the request's capacity the preview says how to make room.
TLandscapePreview ComputeLandscapePreview(const TLandscapePreviewRequest& request,
                                          std::shared_ptr<const TRasterPreview> raster, const TVostrel& capacity);

// The tints of the preview, for the tests that look at its pixels.
QRgb PreviewPatchColour();
QRgb PreviewOutlineColour();
QRgb PreviewDroppedColour();

}  // namespace vostrel
