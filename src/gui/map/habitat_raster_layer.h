#pragma once
// THabitatRasterLayer: a habitat raster drawn under the population map, read once into an
// image no larger than a screen (a large raster is read decimated) and drawn from that image on
// every paint. Its cells lie in the raster's frame, where a model made from it puts its
// populations: map units from the raster's upper-left corner, y down the rows as on the map, so
// a north-up raster shows north up. A calm ramp from a light ground to green shows the values;
// cells without a value stay transparent.

#include <QImage>
#include <QRectF>
#include <QString>

#include "landscape/raster.h"

class QPainter;

namespace vostrel {

struct TMapLayout;
struct TRasterPreview;

// The colour of `value` on the ramp from `min` (light) to `max` (green); transparent for NaN.
QRgb HabitatColour(float value, double min, double max);

// The preview's pixels in the ramp's colours, as the raster's cells (row 0 its first row). That
// is the map's orientation: a model made from a raster lies in the raster's frame (map units
// from its upper-left corner, y down the rows, TGrid::FrameX and FrameY), and the map's y runs
// down the screen, so a north-up raster shows north up.
QImage HabitatImage(const TRasterPreview& preview);

class THabitatRasterLayer {
 public:
  // The largest image read, a side (a screen's width at a high density).
  static constexpr int kMaxSide = 2400;

  // Reads `path`; throws ELandscapeError naming the file.
  explicit THabitatRasterLayer(const QString& path, int maxSide = kMaxSide);

  const QString& Path() const { return FPath; }
  const QImage& Image() const { return FImage; }
  const TGrid& Grid() const { return FGrid; }
  // The raster's extent in the map: in its frame, from (0, 0) at its upper-left corner.
  QRectF Extent() const;
  // Draws the image with the layout's scale and offset, within `clip` (device units). The
  // scaled picture is kept: while the layout stays (a running simulation redraws the map at
  // every snapshot) it is copied, not scaled again.
  void Draw(QPainter& painter, const TMapLayout& layout, const QRectF& clip) const;

 private:
  struct TPlacement {
    double scale = 0, x = 0, y = 0, ratio = 0;
    QRectF clip;
    bool operator==(const TPlacement&) const = default;
  };
  QString FPath;
  TGrid FGrid;
  QImage FImage;
  mutable TPlacement FScaledFor;
  mutable QImage FScaled;
};

}  // namespace vostrel
