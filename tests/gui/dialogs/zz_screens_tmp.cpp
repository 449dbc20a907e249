/*
 * Takes PNG screenshots of the model dialogs. It loads an example model (catastrophes.mp, or the
 * file that SHOT_MODEL names in the examples folder) into a model of the program's capacity. Each
 * dialog is built in its own scope, shown, given time to settle and grabbed into /tmp/dlgb_shots,
 * with one shot per page of the tabbed dialogs. Last, the population count is raised to 501 and
 * the correlation matrix dialog is shot once more.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QTabWidget>
#include <QPixmap>
#include "gui/dialogs/catastrophes_dialog.h"
#include "gui/dialogs/initial_abundances_dialog.h"
#include "gui/dialogs/management_dialog.h"
#include "gui/dialogs/pair_matrix_dialog.h"
#include "gui/dialogs/populations_dialog.h"
#include "gui/gui_test_support.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
namespace vostrel::test {
static void Shot(QWidget& w, const QString& name) {
  // Five rounds of event processing let the newly shown widget lay itself out and paint before
  // grab() copies it.
  w.show(); for (int i=0;i<5;++i) QApplication::processEvents();
  w.grab().save("/tmp/dlgb_shots/" + name + ".png");
}
TEST(ZZScreens, All) {
  auto model = ProgramModel(); TDocument document(*model);
  const char* file = getenv("SHOT_MODEL");
  Input_Data(document, std::string(VOSTREL_EXAMPLES) + "/" + (file ? file : "catastrophes.mp"), false, std::string(), false);
  { TPopulationsDialog d(nullptr, *model); for (int p=0;p<5;++p){ d.Pages()->setCurrentIndex(p); Shot(d, QString("pop%1").arg(p)); } }
  { TInitialAbundancesDialog d(nullptr, *model); Shot(d, "abund"); }
  { TCatastrophesDialog d(nullptr, *model, 1); Shot(d, "cat"); 
    TCatastrophesEdit e(*model); TAdvancedCatastropheDialog a(nullptr, e, 1); Shot(a, "catadv");
    TDistanceFunctionEdit f(TriFunctionType{}); TProbabilityDistanceDialog pd(nullptr, f); Shot(pd, "probdist"); }
  { TPairMatrixDialog d(nullptr, *model, TPairMatrixKind::Dispersal); Shot(d, "disp"); }
  { TPairMatrixDialog d(nullptr, *model, TPairMatrixKind::Correlation); Shot(d, "corr"); }
  { TManagementDialog d(nullptr, *model); for (int p=0;p<4;++p){ d.findChild<QTabWidget*>()->setCurrentIndex(p); Shot(d, QString("man%1").arg(p)); } }
  model->Pops = 501;
  { TPairMatrixDialog d(nullptr, *model, TPairMatrixKind::Correlation); Shot(d, "corrbig"); }
}
}
