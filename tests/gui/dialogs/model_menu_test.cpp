// The main window's Model menu opens the dialogs: OK with a change marks the document changed,
// Cancel and OK without a change do not.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QSettings>

#include "gui/dialogs/dialog_test_support.h"
#include "gui/dialogs/model_settings_dialogs.h"
#include "gui/dialogs/stages_dialog.h"
#include "gui/gui_test_support.h"
#include "gui/main/main_window.h"
#include "modelfile/document.h"

namespace vostrel::test {
namespace {

TEST(ModelMenu, OkWithAChangeMarksTheDocumentChanged) {
  QSettings().clear();
  auto model = ProgramModel();
  TDocument document{*model};
  TMainForm window{document};
  ASSERT_FALSE(window.Dirty());

  WithNextModal<TStagesDialog>([](TStagesDialog* d) { d->accept(); });
  window.Action("Model/Stages")->trigger();
  EXPECT_FALSE(window.Dirty());  // nothing changed

  WithNextModal<TStochasticityDialog>([](TStochasticityDialog* d) {
    d->Demographic()->setChecked(!d->Demographic()->isChecked());
    d->reject();
  });
  window.Action("Model/Stochasticity")->trigger();
  EXPECT_FALSE(window.Dirty());

  const bool demographic = model->Demog_Stoch;
  WithNextModal<TStochasticityDialog>([](TStochasticityDialog* d) {
    d->Demographic()->setChecked(!d->Demographic()->isChecked());
    d->accept();
  });
  window.Action("Model/Stochasticity")->trigger();
  EXPECT_TRUE(window.Dirty());
  EXPECT_NE(model->Demog_Stoch, demographic);
}

}  // namespace
}  // namespace vostrel::test
