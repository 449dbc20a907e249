// Takes the pictures of the user guide's tutorial: starts the desktop program's main window on
// the tutorial model, goes through the menus as a user would (every dialog opens modally and is
// photographed, then cancelled), runs the simulation and opens the result windows.
//   vostrel-screenshots MODEL.mp OUTPUT_FOLDER
// Run it on the offscreen platform (./dev.sh screenshots does): the pictures then do not depend
// on a desktop's theme, only on the installed fonts.
#include <QAbstractButton>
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
// the picture is saved as, what the window must show before it is photographed, whether the
// command opens a window of its own (otherwise it changes the main window, which is taken), and
// the buttons to press one after another, each in the window the one before opened.
struct TShot {
  QString menu;     // "Model/Stage Matrix"
  QString file;     // "stage_matrix.png"
  std::function<bool(QWidget*)> ready = {};  // none: as soon as it opens
  QString page = {};  // an action of the window to trigger first ("Graph"), or empty
  bool opensWindow = true;
  QStringList clicks = {};  // {"Display...", "Replacement Curve"}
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

QAbstractButton* FindButton(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (Plain(button->text()) == text && button->isVisible() && button->isEnabled()) return button;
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
      case TPhase::Start: return Start(shot);
      case TPhase::Opening: return Opening(shot);
      case TPhase::Closing: return Closing(shot);
    }
  }

  // Gives the shot's menu command (or photographs the main window as it is).
  void Start(const TShot& shot) {
    if (shot.menu.isEmpty()) {
      Save(main_, shot);
      ++next_;
      return;
    }
    QAction* command = FindCommand(main_, shot.menu);
    if (!command || !command->isEnabled()) {
      Fail(shot, "no enabled menu command " + shot.menu);
      ++next_;
      return;
    }
    if (!shot.opensWindow) {
      command->trigger();
      phase_ = TPhase::Closing;  // photographed at the next look, once drawn
      return;
    }
    phase_ = TPhase::Opening;
    pageShown_ = false;
    clicked_ = 0;
    clickedIn_ = nullptr;
    QTimer::singleShot(0, command, &QAction::trigger);  // returns when the window closes
  }

  // Presses the shot's buttons, each in the window the one before opened, then photographs the
  // last window once it is ready.
  void Opening(const TShot& shot) {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || window == clickedIn_) return;  // the window the last press opens is not up yet
    if (clicked_ < shot.clicks.size()) {
      QAbstractButton* button = FindButton(window, shot.clicks[clicked_]);
      if (!button) {
        Fail(shot, "no button " + shot.clicks[clicked_]);
        phase_ = TPhase::Closing;  // cancels what the shot opened
        return;
      }
      clickedIn_ = window;
      ++clicked_;
      QTimer::singleShot(0, button, &QAbstractButton::click);  // returns when its window closes
      return;
    }
    if (shot.ready && !shot.ready(window)) return;
    if (!shot.page.isEmpty() && !pageShown_) {
      if (QAction* page = FindAction(window, shot.page)) page->trigger();
      pageShown_ = true;
      return;  // photographed at the next look, once the page is drawn
    }
    Save(window, shot);
    phase_ = TPhase::Closing;
  }

  // Cancels every window the shot opened, the last first, one at each look.
  void Closing(const TShot& shot) {
    if (QWidget* window = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
      else window->close();
      return;
    }
    if (!shot.opensWindow) Save(main_, shot);
    phase_ = TPhase::Start;
    ++next_;
  }

  void Save(QWidget* window, const TShot& shot) {
    const QString path = QDir(folder_).filePath(shot.file);
    if (window->grab().save(path)) std::printf("%s\n", qPrintable(path));
    else Fail(shot, "cannot write " + path);
  }

  void Fail(const TShot& shot, const QString& why) {
    std::fprintf(stderr, "vostrel-screenshots: %s: %s\n", qPrintable(shot.file), qPrintable(why));
    ++failures_;
  }

  QWidget* main_;
  std::vector<TShot> shots_;
  QString folder_;
  QTimer timer_;
  std::size_t next_ = 0;
  TPhase phase_ = TPhase::Start;
  bool pageShown_ = false;
  qsizetype clicked_ = 0;         // buttons of the shot pressed so far
  QWidget* clickedIn_ = nullptr;  // the window of the last button pressed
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
      {"Model/Populations", "density_dependence_in_r.png", {}, {}, true, {"Display...", "Density Dependence in R"}},
      {"Model/Populations", "replacement_curve.png", {}, {}, true, {"Display...", "Replacement Curve"}},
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
