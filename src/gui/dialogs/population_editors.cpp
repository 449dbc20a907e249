#include "gui/dialogs/population_editors.h"

#include <QListWidget>
#include <QTabWidget>

#include "gui/dialogs/catastrophes_dialog.h"
#include "gui/dialogs/initial_abundances_dialog.h"
#include "gui/dialogs/management_dialog.h"
#include "gui/dialogs/pair_matrix_dialog.h"
#include "gui/dialogs/populations_dialog.h"
#include "model/vostrel.h"
#include "modelfile/document.h"

namespace vostrel {

namespace {

template <class Dialog, class... Args>
bool Run(QWidget* parent, Args&&... args) {
  Dialog dialog(parent, std::forward<Args>(args)...);
  dialog.exec();
  return dialog.Changed();
}

}  // namespace

bool OpenPopulationEditor(QWidget* parent, TDocument& document, TModelEditor editor, int page, int item,
                          bool& changed) {
  TVostrel& model = document.Model();
  switch (editor) {
    case TModelEditor::Populations: {
      if (item > 0 && item <= model.Pops) model.PopIndex = item;  // the dialog opens on it
      TPopulationsDialog dialog(parent, document);
      if (page > 0 && page < dialog.Pages()->count()) dialog.Pages()->setCurrentIndex(page);
      changed = dialog.exec() == QDialog::Accepted && dialog.Changed();
      return true;
    }
    case TModelEditor::InitialAbundances: changed = Run<TInitialAbundancesDialog>(parent, model); return true;
    case TModelEditor::Catastrophes: changed = Run<TCatastrophesDialog>(parent, document, page); return true;
    case TModelEditor::Dispersal: changed = Run<TPairMatrixDialog>(parent, document, TPairMatrixKind::Dispersal); return true;
    case TModelEditor::Correlation:
      changed = Run<TPairMatrixDialog>(parent, document, TPairMatrixKind::Correlation);
      return true;
    case TModelEditor::PopulationManagement: {
      TManagementDialog dialog(parent, model);
      if (item > 0 && item <= dialog.List()->count()) dialog.List()->setCurrentRow(item - 1);
      dialog.exec();
      changed = dialog.Changed();
      return true;
    }
    default: return false;
  }
}

}  // namespace vostrel
