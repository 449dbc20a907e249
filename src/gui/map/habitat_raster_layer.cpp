#include "gui/map/habitat_raster_layer.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "landscape/raster_preview.h"
#include "report/map/population_map.h"

namespace vostrel {

namespace {

// The ends of the ramp: a pale straw and a mid green, light enough for the circles and the
// outlines drawn over them.
constexpr int kLow[3] = {246, 244, 226};
constexpr int kHigh[3] = {58, 140, 72};

}  // namespace

QRgb HabitatColour(float value, double min, double max) {
  if (std::isnan(value)) return qRgba(0, 0, 0, 0);
  const double t = max > min ? std::clamp((double(value) - min) / (max - min), 0.0, 1.0) : 1.0;
  const auto mix = [t](int low, int high) { return int(std::lround(low + (high - low) * t)); };
  return qRgb(mix(kLow[0], kHigh[0]), mix(kLow[1], kHigh[1]), mix(kLow[2], kHigh[2]));
}

QImage HabitatImage(const TRasterPreview& p) {
  QImage image(p.width, p.height, QImage::Format_ARGB32);
  for (int row = 0; row < p.height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    const float* values = p.values.data() + std::size_t(row) * std::size_t(p.width);
    for (int col = 0; col < p.width; ++col) line[col] = HabitatColour(values[col], p.min, p.max);
  }
  return image;
}

THabitatRasterLayer::THabitatRasterLayer(const QString& path, int maxSide) : FPath(path) {
  const TRasterPreview preview = ReadRasterPreview(path.toStdString(), maxSide, maxSide);
  FGrid = preview.grid;
  FImage = HabitatImage(preview);
}

QRectF THabitatRasterLayer::Extent() const {
  return QRectF(0, 0, FGrid.width * FGrid.CellWidth(), FGrid.height * FGrid.CellHeight());
}

void THabitatRasterLayer::Draw(QPainter& painter, const TMapLayout& l, const QRectF& clip) const {
  if (FImage.isNull() || !(l.Scale > 0) || clip.isEmpty()) return;
  // device = offset + (map - min) * scale, as the layout places the populations.
  const TPlacement placement{l.Scale, l.OffsetX - l.MinX * l.Scale, l.OffsetY - l.MinY * l.Scale,
                             painter.device()->devicePixelRatioF(), clip};
  if (FScaled.isNull() || !(placement == FScaledFor)) {
    const QSize pixels = (clip.size() * placement.ratio).toSize().expandedTo(QSize(1, 1));
    FScaled = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    FScaled.setDevicePixelRatio(placement.ratio);
    FScaled.fill(Qt::transparent);
    QPainter scaled(&FScaled);
    scaled.translate(placement.x - clip.left(), placement.y - clip.top());
    scaled.scale(l.Scale, l.Scale);
    // Each pixel a sharp block: zoomed in, the cells show as cells.
    scaled.setRenderHint(QPainter::SmoothPixmapTransform, false);
    scaled.drawImage(Extent(), FImage);
    FScaledFor = placement;
  }
  painter.drawImage(clip.topLeft(), FScaled);
}

}  // namespace vostrel
