#include "gui/dialogs/model_editors.h"

#include <QListWidget>
#include <QString>
#include <QTableWidget>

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

void SelectListItem(TStagesDialog& dialog, int stage) {
  if (stage <= dialog.Grid()->rowCount()) dialog.Grid()->selectRow(stage - 1);
}

void SelectListItem(TStageMatrixDialog& dialog, int matrix) {
  if (matrix <= dialog.List()->count()) dialog.List()->setCurrentRow(matrix - 1);
}

// Shows the dialog on item `item` of its list (from 1; 0 leaves the dialog's own choice).
template <class TDialog>
bool RunAt(int item, QWidget* parent, TVostrel& model) {
  TDialog dialog(parent, model);
  if (item > 0) SelectListItem(dialog, item);
  return dialog.exec() == QDialog::Accepted && dialog.Changed();
}

}  // namespace

bool OpenModelEditor(QWidget* parent, TDocument& document, TModelEditor editor, int page, int item) {
  bool populationsChanged = false;
  if (OpenPopulationEditor(parent, document, editor, page, item, populationsChanged)) return populationsChanged;
  TVostrel& model = document.Model();
  switch (editor) {
    case TModelEditor::GeneralInformation:
      return Run<TGeneralInformationDialog>(parent, document);
    case TModelEditor::Stages:
      return RunAt<TStagesDialog>(item, parent, model);
    case TModelEditor::StageMatrix: {
      bool changed = RunAt<TStageMatrixDialog>(item, parent, model);
      // The matrices as typed may break the constraints; the check repairs and says so.
      if (changed) {
        TProblemCollector problems;
        CheckAllStages(model);
        if (const std::optional<TProblem> chosen = problems.Finish(parent, &model))
          OpenProblemPlace(parent, document, *chosen);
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

bool OpenProblemPlace(QWidget* parent, TDocument& document, const TProblem& problem) {
  switch (problem.place) {
    case TProblemPlace::Population:
      return OpenModelEditor(parent, document, TModelEditor::Populations, problem.page, problem.index);
    case TProblemPlace::Stage:
      return OpenModelEditor(parent, document, TModelEditor::Stages, 0, problem.index);
    case TProblemPlace::StageMatrix:
      return OpenModelEditor(parent, document, TModelEditor::StageMatrix, 0, problem.index);
    case TProblemPlace::ManagementAction:
      return OpenModelEditor(parent, document, TModelEditor::PopulationManagement, 0, problem.index);
    case TProblemPlace::None:
      break;
  }
  return false;
}

}  // namespace vostrel
