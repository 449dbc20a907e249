#pragma once
// Colours that depend on the palette, light or dark, and the colour of texts drawn on the white
// paper of charts and maps (which stays white in a dark palette: the charts' configured colours
// are chosen for it).

#include <QColor>
#include <QPalette>

namespace vostrel {

// Whether the palette's window is darker than its text.
bool IsDarkPalette(const QPalette& palette);

// A text that reports a fault, readable on the palette's window.
QColor ErrorTextColour(const QPalette& palette);

// Texts of the program's own on a chart's or map's white paper.
inline QColor PaperTextColour() { return QColor(0x33, 0x33, 0x33); }

}  // namespace vostrel
