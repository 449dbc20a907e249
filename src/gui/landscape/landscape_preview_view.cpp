/*
 * Paints the preview image centred inside a 4-pixel margin, as large as fits, with its height
 * multiplied by the cell aspect so that cells keep their map shape, and then draws any text
 * centred over it. SetImage and SetText only store their values and ask for a repaint.
 */
#include "gui/landscape/landscape_preview_view.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace vostrel {

TLandscapePreviewView::TLandscapePreviewView(QWidget* parent) : QWidget(parent) {
  setObjectName("LandscapePreview");
  setMinimumSize(360, 300);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TLandscapePreviewView::SetImage(const QImage& image, double cellAspect) {
  FImage = image;
  // Zero or a negative aspect falls back to square pixels.
  FAspect = cellAspect > 0 ? cellAspect : 1.0;
  update();
}

void TLandscapePreviewView::SetText(const QString& text) {
  FText = text;
  update();
}

QRect TLandscapePreviewView::ImageRect() const {
  if (FImage.isNull()) return {};
  const QRect room = rect().adjusted(4, 4, -4, -4);
  // An image of 480 × 240 with aspect 2 is laid out as 480 × 480; in a room of 600 × 300 the scale
  // is min(1.25, 0.625) = 0.625, giving 300 × 300 at an x offset of 150.
  const double w = FImage.width(), h = FImage.height() * FAspect;
  const double scale = std::min(room.width() / w, room.height() / h);
  // The image keeps at least one pixel each way, even in a widget that has shrunk to nothing.
  const int iw = std::max(1, int(w * scale)), ih = std::max(1, int(h * scale));
  return QRect(room.x() + (room.width() - iw) / 2, room.y() + (room.height() - ih) / 2, iw, ih);
}

void TLandscapePreviewView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  if (!FImage.isNull()) {
    const QRect target = ImageRect();
    // Shrunk, the image is smoothed; enlarged, each cell stays a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < FImage.width());
    painter.drawImage(target, FImage);
    painter.setPen(palette().color(QPalette::Mid));
    // The frame is one pixel smaller on the right and bottom so that it lies on the image's own
    // edge pixels.
    painter.drawRect(target.adjusted(0, 0, -1, -1));
  }
  if (!FText.isEmpty()) {
    painter.setPen(palette().color(QPalette::Text));
    const QRect box = rect().adjusted(12, 12, -12, -12);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, FText);
  }
}

}  // namespace vostrel
