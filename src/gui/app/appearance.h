#pragma once
// The program's look: the platform's own style and colours ("System"), or the platform-neutral
// Fusion style with a calm light or a dark palette. Buttons of dialogs carry no glyphs in any of
// them: the words say what a button does. The choice is a program setting, applied at once.

#include <QPalette>
#include <QString>

class QStyle;

namespace vostrel {

enum class TColourScheme { System, Light, Dark };

// The names the Options dialog shows, in the order of the enumeration.
QString ColourSchemeName(TColourScheme scheme);

TColourScheme StoredColourScheme();
void StoreColourScheme(TColourScheme scheme);

QPalette LightPalette();
QPalette DarkPalette();

// Sets the application's style and palette. The platform's style and palette are remembered at
// the first call, so that choosing System again restores them.
void ApplyAppearance(TColourScheme scheme);

}  // namespace vostrel
