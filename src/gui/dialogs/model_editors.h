#pragma once
// Opens the model dialog for an editor of the Model menu or the information list. The dialog
// works on a copy of the model and writes it back on OK.

#include "gui/main/general_information.h"

class QWidget;

namespace vostrel {

class TDocument;

// Returns true when the dialog changed the model (the caller marks the document changed).
// `page` is the page the dialog opens on (the catastrophes dialog: 1 or 2), else 0.
bool OpenModelEditor(QWidget* parent, TDocument& document, TModelEditor editor, int page);

}  // namespace vostrel
