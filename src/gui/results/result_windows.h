#pragma once
// Opens the result window that a Results menu item names.

class QString;
class QWidget;

namespace vostrel {

class TDocument;

// `title` is the menu item's text without the accelerator ("Trajectory summary").
void OpenResultWindow(QWidget* parent, TDocument& document, const QString& title);

}  // namespace vostrel
