#include "gui/dialogs/model_editors.h"

#include <QString>

#include "gui/common/not_yet_available.h"

namespace vostrel {

bool OpenModelEditor(QWidget* parent, TDocument& /*document*/, TModelEditor editor, int /*page*/) {
  ShowNotYetAvailable(parent, ModelEditorTitle(editor));
  return false;
}

}  // namespace vostrel
