#include "gui/dialogs/model_editors.h"

#include <QString>

#include "engine/preparation/preparation.h"
#include "gui/common/not_yet_available.h"
#include "gui/common/problem_collector.h"
#include "gui/dialogs/general_information_dialog.h"
#include "gui/dialogs/model_settings_dialogs.h"
#include "gui/dialogs/population_editors.h"
#include "gui/dialogs/stage_matrix_dialog.h"
#include "gui/dialogs/stages_dialog.h"
#include "gui/dialogs/std_dev_matrix_dialog.h"
#include "modelfile/document.h"

namespace vostrel {

namespace {

// Shows the dialog; true when it closed with OK and changed the model.
template <class TDialog, class... Args>
bool Run(Args&&... args) {
  TDialog dialog(std::forward<Args>(args)...);
  return dialog.exec() == QDialog::Accepted && dialog.Changed();
}

}  // namespace

bool OpenModelEditor(QWidget* parent, TDocument& document, TModelEditor editor, int page) {
  bool populationsChanged = false;
  if (OpenPopulationEditor(parent, document, editor, page, populationsChanged)) return populationsChanged;
  TVostrel& model = document.Model();
  switch (editor) {
    case TModelEditor::GeneralInformation:
      return Run<TGeneralInformationDialog>(parent, document);
    case TModelEditor::Stages:
      return Run<TStagesDialog>(parent, model);
    case TModelEditor::StageMatrix: {
      const bool changed = Run<TStageMatrixDialog>(parent, model);
      // The matrices as typed may break the constraints; the check repairs and says so.
      if (changed) {
        TProblemCollector problems;
        CheckAllStages(model);
        problems.Finish(parent, &model);
      }
      return changed;
    }
    case TModelEditor::StdDevMatrix:
      return Run<TStdDevMatrixDialog>(parent, model);
    case TModelEditor::DensityDependence:
      return Run<TDensityDependenceDialog>(parent, model);
    case TModelEditor::SexStructure:
      return Run<TSexStructureDialog>(parent, model);
    case TModelEditor::Stochasticity:
      return Run<TStochasticityDialog>(parent, model);
    default:
      ShowNotYetAvailable(parent, ModelEditorTitle(editor));
      return false;
  }
}

}  // namespace vostrel
