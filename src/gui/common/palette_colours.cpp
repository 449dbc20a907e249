#include "gui/common/palette_colours.h"

namespace vostrel {

bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

QColor ErrorTextColour(const QPalette& palette) {
  return IsDarkPalette(palette) ? QColor(0xff, 0x8a, 0x80) : QColor(0xa0, 0x00, 0x00);
}

}  // namespace vostrel
