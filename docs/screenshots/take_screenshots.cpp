// Takes the pictures of the user guide's tutorial: starts the desktop program's main window on
// the tutorial model, goes through the menus as a user would (every dialog opens modally and is
// photographed, then cancelled), runs the simulation and opens the result windows.
//   vostrel-screenshots MODEL.mp OUTPUT_FOLDER
// Run it on the offscreen platform (./dev.sh screenshots does): the pictures then do not depend
// on a desktop's theme, only on the installed fonts.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "config/capacity.h"
#include "config/config.h"
#include "gui/app/desktop_program.h"
#include "gui/common/message_boxes.h"
#include "gui/common/vector_state.h"
#include "gui/main/main_window.h"
#include "model/vostrel.h"
#include "modelfile/document.h"

namespace {

using namespace vostrel;

// One picture: the menu command to give (none: photograph the main window as it is), the file
// the picture is saved as, what the window must show before it is photographed, and whether the
// command opens a window of its own (otherwise it changes the main window, which is taken).
struct TShot {
  QString menu;     // "Model/Stage Matrix"
  QString file;     // "stage_matrix.png"
  std::function<bool(QWidget*)> ready = {};  // none: as soon as it opens
  QString page = {};  // an action of the window to trigger first ("Graph"), or empty
  bool opensWindow = true;
};

QString Plain(QString text) { return text.remove('&'); }

QAction* FindCommand(QWidget* window, const QString& path) {
  const QString menuTitle = path.section('/', 0, 0), item = path.section('/', 1);
  for (QMenu* menu : window->findChildren<QMenu*>())
    if (Plain(menu->title()) == menuTitle)
      for (QAction* action : menu->actions())
        if (Plain(action->text()) == item) return action;
  return nullptr;
}

QAction* FindAction(QWidget* window, const QString& text) {
  for (QAction* action : window->findChildren<QAction*>())
    if (Plain(action->text()) == text) return action;
  return nullptr;
}

bool Shows(QWidget* window, const QString& text) {
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->text() == text) return true;
  return false;
}

// Goes through the shots one after another, driven by a timer that looks at the program's
// state every few milliseconds (never by waiting a fixed time).
class TPhotographer : public QObject {
 public:
  TPhotographer(QWidget* main, std::vector<TShot> shots, QString folder)
      : main_(main), shots_(std::move(shots)), folder_(std::move(folder)) {
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
    timer_.start(20);
  }
  int Failures() const { return failures_; }

 private:
  enum class TPhase { Start, Opening, Closing };

  void Look() {
    if (next_ >= shots_.size()) {
      timer_.stop();
      QApplication::exit(failures_);
      return;
    }
    const TShot& shot = shots_[next_];
    switch (phase_) {
      case TPhase::Start:
        if (shot.menu.isEmpty()) {
          Save(main_, shot);
          ++next_;
          return;
        }
        if (QAction* command = FindCommand(main_, shot.menu); command && command->isEnabled()) {
          if (!shot.opensWindow) {
            command->trigger();
            phase_ = TPhase::Closing;  // photographed at the next look, once drawn
            return;
          }
          phase_ = TPhase::Opening;
          pageShown_ = false;
          QTimer::singleShot(0, command, &QAction::trigger);  // returns when the window closes
        } else {
          Fail(shot, "no enabled menu command " + shot.menu);
        }
        return;
      case TPhase::Opening: {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || (shot.ready && !shot.ready(window))) return;
        if (!shot.page.isEmpty() && !pageShown_) {
          if (QAction* page = FindAction(window, shot.page)) page->trigger();
          pageShown_ = true;
          return;  // photographed at the next look, once the page is drawn
        }
        Save(window, shot);
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        else window->close();
        phase_ = TPhase::Closing;
        return;
      }
      case TPhase::Closing:
        if (QApplication::activeModalWidget()) return;
        if (!shot.opensWindow) Save(main_, shot);
        phase_ = TPhase::Start;
        ++next_;
        return;
    }
  }

  void Save(QWidget* window, const TShot& shot) {
    const QString path = QDir(folder_).filePath(shot.file);
    if (window->grab().save(path)) std::printf("%s\n", qPrintable(path));
    else Fail(shot, "cannot write " + path);
  }

  void Fail(const TShot& shot, const QString& why) {
    std::fprintf(stderr, "vostrel-screenshots: %s: %s\n", qPrintable(shot.file), qPrintable(why));
    ++failures_;
    ++next_;
    phase_ = TPhase::Start;
  }

  QWidget* main_;
  std::vector<TShot> shots_;
  QString folder_;
  QTimer timer_;
  std::size_t next_ = 0;
  TPhase phase_ = TPhase::Start;
  bool pageShown_ = false;
  int failures_ = 0;
};

std::vector<TShot> TutorialShots() {
  const auto complete = [](QWidget* w) { return Shows(w, "Simulation complete"); };
  return {
      {"", "main_window_map.png"},
      {"View/General Information", "main_window.png", {}, {}, false},
      {"Model/General Information", "general_information.png"},
      {"Model/Stages", "stages.png"},
      {"Model/Stage Matrix", "stage_matrix.png"},
      {"Model/Standard Deviation Matrix", "standard_deviation_matrix.png"},
      {"Model/Stochasticity", "stochasticity.png"},
      {"Model/Density Dependence", "density_dependence.png"},
      {"Model/Populations", "populations.png"},
      {"Model/Initial Abundances", "initial_abundances.png"},
      {"Model/Dispersal", "dispersal.png"},
      {"Model/Correlation", "correlation.png"},
      {"Model/Catastrophes", "catastrophes.png"},
      {"Model/Population Management", "population_management.png"},
      {"Simulation/Run", "simulation.png", complete, "Graph"},
      {"Results/Trajectory summary", "trajectory_summary.png"},
      {"Results/Interval extinction risk", "interval_extinction_risk.png"},
      {"Results/Terminal extinction risk", "terminal_extinction_risk.png"},
      {"Results/Time to quasi-extinction", "time_to_quasi_extinction.png"},
      {"Results/Harvest summary", "harvest_summary.png"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vostrel-screenshots MODEL.mp OUTPUT_FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  // A fixed seed: the same pictures every time, with the numbers the tutorial quotes (those of
  // a batch run with -RAN=1).
  Config().Cfg.RandSeed = "1";
  ClearUpperVectorState();
  SetApplicationIdentity();
  TVostrel model(CurrentCapacity());
  TDocument document(model);
  TMainForm window(document);
  InstallMessageBoxes(&window);
  window.resize(760, 560);
  window.show();
  if (window.LoadFile(argv[1]) != 0) {
    std::fprintf(stderr, "vostrel-screenshots: cannot read %s\n", argv[1]);
    return 1;
  }
  QDir().mkpath(argv[2]);
  TPhotographer photographer(&window, TutorialShots(), argv[2]);
  const int rc = app.exec();
  RemoveMessageBoxes();
  return rc;
}
