#include "gui/app/desktop_program.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "config/config.h"
#include "gui/app/appearance.h"
#include "gui/common/message_boxes.h"
#include "gui/common/theme_icon.h"
#include "gui/common/user_guide.h"
#include "gui/common/vector_state.h"
#include "gui/common/user_library_consent_dialog.h"
#include "gui/main/main_window.h"
#include "model/vostrel.h"
#include "modelfile/document.h"

namespace vostrel {

void SetApplicationIdentity() {
  QCoreApplication::setOrganizationName("Tessaly");
  QCoreApplication::setApplicationName("QUARN Vostrel");
  // No display name: Qt would append it to every caption, and the main caption names the
  // program already.
  QGuiApplication::setDesktopFileName("vostrel");
}

int RunDesktopProgram(int& argc, char** argv, TConfig& config, TVostrel& model) {
  QApplication app(argc, argv);
  ClearUpperVectorState();  // the engine runs on this thread too (reading, preparing models)
  SetApplicationIdentity();
  UseCommonIconThemeWhereNone();
  ApplyAppearance(StoredColourScheme());
  QApplication::setWindowIcon(QIcon::fromTheme("vostrel"));
  TDocument document(model);
  TMainForm window(document);
  InstallMessageBoxes(&window);
  InstallUserLibraryConsentDialog(&window);
  window.show();
  if (config.AutoLoad) {
    const std::string filename = config.Filename;
    QTimer::singleShot(0, &window, [&window, filename] { window.LoadFile(filename); });
  }
  // For measuring the start-up: leave as soon as the window is up and the model loaded.
  if (qEnvironmentVariableIsSet("VOSTREL_QUIT_AFTER_SHOW")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
  const int rc = app.exec();
  RemoveUserLibraryConsentDialog();
  RemoveMessageBoxes();
  return rc;
}

}  // namespace vostrel
