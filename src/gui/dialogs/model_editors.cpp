#include "gui/dialogs/model_editors.h"

#include <QString>

#include "gui/common/not_yet_available.h"
#include "gui/dialogs/population_editors.h"

namespace vostrel {

bool OpenModelEditor(QWidget* parent, TDocument& document, TModelEditor editor, int page) {
  bool changed = false;
  if (OpenPopulationEditor(parent, document, editor, page, changed)) return changed;
  ShowNotYetAvailable(parent, ModelEditorTitle(editor));
  return false;
}

}  // namespace vostrel
