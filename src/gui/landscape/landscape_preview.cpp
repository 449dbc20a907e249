/*
 * Computes the dialog's preview with the landscape layer's own steps. It reads a reduced raster
 * for the picture, or reuses the one passed in, and finds patches on the full raster at the
 * request's threshold, neighbourhood and minimum cells. When a K formula is given, it plans the
 * populations to learn which patches are kept. It then paints the reduced raster, tinting and
 * outlining kept patches and greying the rest of the habitat. An exception from any step becomes
 * Problem, with the plain habitat image if the raster was read; a failure only in planning K goes
 * to KProblem and keeps the patch counts.
 */
#include "gui/landscape/landscape_preview.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "gui/landscape/landscape_capacity.h"
#include "gui/map/habitat_raster_layer.h"
#include "landscape/landscape_model.h"
#include "landscape/patches.h"

namespace vostrel {

namespace {

QRgb Blend(QRgb under, QRgb over, double share) {
  // share 0 gives the colour underneath and 1 the colour on top; a red of 200 under 240 at 0.75
  // becomes 200 + 40 × 0.75 = 230.
  const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
  return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}

// The ground of a pixel: its habitat colour, white where the raster has no value.
QRgb Ground(const TRasterPreview& p, std::size_t i) {
  const QRgb c = HabitatColour(p.values[i], p.min, p.max);
  // A colour with zero alpha marks a cell without a value.
  return qAlpha(c) == 0 ? qRgb(255, 255, 255) : c;
}

// What each patch became: kept (true) or dropped for its K, by patch id.
std::vector<char> KeptPatches(const TLandscapePreviewRequest& request, const TPatches& patches,
                              const TVostrel& capacity, TLandscapePreview& out) {
  // Indexed by patch id directly, with slot 0 for no patch, so the vector has one more slot than
  // there are patches. Every patch starts as kept, which is the answer when no K formula is given.
  std::vector<char> kept(patches.patches.size() + 1, 1);
  out.Patches = int(patches.patches.size());
  if (!request.CarryingCapacity) return kept;
  // A description holding only the K formula is all the population planning is given here.
  TLandscapeDescription d;
  d.File = "Carrying capacity";
  d.Formulas.push_back({"formula", request.CarryingCapacity->Text(), *request.CarryingCapacity});
  try {
    const TLandscapeBuild build = PlanLandscapePopulations(d, patches, capacity);
    out.Patches = build.Populations;
    out.DroppedForK = build.DroppedForK;
    out.TotalK = build.TotalK;
    out.HasK = true;
    // A patch counts as kept when its row made a population above 0.
    for (const TLandscapePatchRow& row : build.Rows) kept[std::size_t(row.Patch->id)] = row.Population > 0;
    if (build.Populations > request.CapacityPops)
      out.KProblem = LandscapeCapacityAdvice(build.Populations, request.CapacityPops);
  } catch (const std::exception& e) {
    // The counts from FindPatches stay in out.Patches, and every patch stays kept.
    out.KProblem = e.what();
  }
  return kept;
}

// The raster's image with the patches over it, pixel by pixel: each pixel takes the label of
// the cell at its centre.
QImage PatchImage(const TRasterPreview& p, const TPatches& patches, const std::vector<char>& kept, double threshold) {
  const int w = p.width, h = p.height;
  std::vector<int32_t> label(std::size_t(w) * std::size_t(h));
  for (int row = 0; row < h; ++row) {
    // Samples the cell under the pixel's centre: with 1000 cell rows drawn in 480 pixel rows,
    // pixel row 0 takes cell row int(0.5 × 1000 / 480) = 1; the min keeps rounding from going past
    // the last cell.
    const int cellRow = std::min(p.grid.height - 1, int((row + 0.5) * p.grid.height / h));
    for (int col = 0; col < w; ++col) {
      const int cellCol = std::min(p.grid.width - 1, int((col + 0.5) * p.grid.width / w));
      label[std::size_t(row) * w + col] = patches.Label(cellRow, cellCol);
    }
  }
  const auto at = [&](int row, int col) {
    // Pixels outside the image count as no patch, so a kept patch that touches the border is
    // outlined along it.
    return row < 0 || col < 0 || row >= h || col >= w ? 0 : label[std::size_t(row) * w + col];
  };
  QImage image(w, h, QImage::Format_RGB32);
  for (int row = 0; row < h; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int col = 0; col < w; ++col) {
      const std::size_t i = std::size_t(row) * w + col;
      const int32_t id = label[i];
      QRgb c = Ground(p, i);
      if (id > 0 && kept[std::size_t(id)]) {
        // A kept patch's pixel is outline when any of its four neighbours carries another label;
        // otherwise it is tinted.
        const bool edge = at(row - 1, col) != id || at(row + 1, col) != id || at(row, col - 1) != id ||
                          at(row, col + 1) != id;
        c = edge ? PreviewOutlineColour() : Blend(c, PreviewPatchColour(), 0.75);
      } else if (id > 0 || (!std::isnan(p.values[i]) && p.values[i] >= threshold)) {
        c = Blend(c, PreviewDroppedColour(), 0.7);
      }
      line[col] = c;
    }
  }
  return image;  // north up, as the map shows the model made from it
}

}  // namespace

QRgb PreviewPatchColour() { return qRgb(240, 140, 40); }
QRgb PreviewOutlineColour() { return qRgb(120, 40, 0); }
QRgb PreviewDroppedColour() { return qRgb(150, 150, 150); }

TLandscapePreview ComputeLandscapePreview(const TLandscapePreviewRequest& request,
                                          std::shared_ptr<const TRasterPreview> raster, const TVostrel& capacity) {
  TLandscapePreview out;
  try {
    if (!raster)
      raster = std::make_shared<const TRasterPreview>(
          ReadRasterPreview(request.Suitability, request.PreviewSide, request.PreviewSide));
    out.Raster = raster;
    // Patches are found on the full raster; the reduced preview raster only paints the picture.
    const TRaster suitability(request.Suitability);
    TPatchOptions options;
    options.threshold = request.Threshold;
    // Without a neighbourhood, the diagonal of a cell is used: 30 by 30 cells give about 42.43,
    // which joins all eight neighbours of a cell.
    out.Neighbourhood = options.neighbourDistance =
        request.Neighbourhood ? *request.Neighbourhood
                              : std::hypot(suitability.Grid().CellWidth(), suitability.Grid().CellHeight());
    options.minCells = request.MinimumCells;
    const TPatches patches = FindPatches(suitability, options);
    out.DroppedSmall = int(patches.dropped.size());
    const std::vector<char> kept = KeptPatches(request, patches, capacity, out);
    // The threshold is taken at the raster's stored precision before the preview's values are
    // compared with it.
    out.Image = PatchImage(*raster, patches, kept, suitability.InStoredPrecision(request.Threshold));
  } catch (const std::exception& e) {
    out.Problem = e.what();
    // With the raster read, the picture still shows the habitat without any patches.
    if (out.Raster) out.Image = HabitatImage(*out.Raster);
  }
  return out;
}

}  // namespace vostrel
