// Keyboard mnemonics (the letter after "&" that Alt selects) are unique where they act at the same
// time: among the titles of the menu bar, among the items of each menu (each of which has one),
// and among the widgets a
// window shows at once (each page of its tabs in turn). A shared letter sends a typed Alt+letter
// to the wrong control. The menus are walked from the main window's menu bar and the dialogs are
// those its menus open, and the dialogs those open with their "..." buttons, so that a new menu
// item or dialog is checked without being listed here.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/gui_test_support.h"
#include "gui/main/main_window.h"
#include "engine/run/simulation.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

// The letter after a single "&" (lower case), or 0; "&&" is an ampersand.
QChar Mnemonic(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return QChar();
}

// "letter x: "Se&x Structure" and "Stage Matri&x"" for each letter that more than one text
// holds; `where` heads each line.
std::vector<std::string> SharedLetters(const std::string& where, const std::vector<QString>& texts) {
  std::map<QChar, std::vector<QString>> byLetter;
  for (const QString& text : texts)
    if (const QChar c = Mnemonic(text); !c.isNull()) byLetter[c].push_back(text);
  std::vector<std::string> shared;
  for (const auto& [letter, holders] : byLetter) {
    if (holders.size() < 2) continue;
    std::string line = where + ": letter " + QString(letter).toStdString() + ":";
    for (const QString& h : holders) line += " \"" + h.toStdString() + "\"";
    shared.push_back(line);
  }
  return shared;
}

std::vector<std::string> MenuFaults(QMenu* menu, const std::string& where) {
  std::vector<QString> texts;
  std::vector<std::string> faults;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    texts.push_back(action->text());
    // An item without a letter of its own is reached by none (and by the keyboard search of some
    // styles, by its first letter, which another item's mnemonic may hold).
    if (action->isEnabled() && Mnemonic(action->text()).isNull())
      faults.push_back(where + ": no letter: \"" + action->text().toStdString() + "\"");
    if (QMenu* sub = action->menu()) {
      const std::vector<std::string> more = MenuFaults(sub, where + "/" + action->text().toStdString());
      faults.insert(faults.end(), more.begin(), more.end());
    }
  }
  const std::vector<std::string> shared = SharedLetters(where, texts);
  faults.insert(faults.end(), shared.begin(), shared.end());
  return faults;
}

// The texts with mnemonics of the widgets of `window` that are shown now. A label's mnemonic
// acts only through its buddy.
std::vector<QString> ShownMnemonicTexts(QWidget* window) {
  std::vector<QString> texts;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->window() != window) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.push_back(button->text());
    else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) texts.push_back(label->text());
    else if (auto* group = qobject_cast<QGroupBox*>(w)) texts.push_back(group->title());
    else if (auto* bar = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < bar->count(); ++i) texts.push_back(bar->tabText(i));
  }
  return texts;
}

// Only the program's own windows: Qt's file dialogs and message boxes are not ours to check.
bool Ours(const QWidget* w) { return QString(w->metaObject()->className()).startsWith("vostrel::"); }

// The dialogs reached so far and the shared letters found in them.
struct TWalk {
  std::set<std::string> seen;
  std::vector<std::string> faults;
  int depth = 0;
};

void InspectWindow(QWidget* window, TWalk& walk);

// Acts on the modal dialog `trigger` opens (it is inspected, then closed) and returns when the
// trigger returns.
void OpenAndInspect(const std::function<void()>& trigger, TWalk& walk) {
  QTimer::singleShot(0, [&walk] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    QPointer<QWidget> guard(modal);
    if (Ours(modal)) InspectWindow(modal, walk);
    if (!guard) return;
    if (auto* dialog = qobject_cast<QDialog*>(guard.data())) dialog->reject();
    else guard->close();
  });
  trigger();
}

void InspectWindow(QWidget* window, TWalk& walk) {
  const std::string name = std::string(window->metaObject()->className()) + " \"" +
                           window->windowTitle().toStdString() + "\"";
  if (!walk.seen.insert(name).second) return;
  // Every page of every tab widget in turn, the others on their first page.
  std::vector<std::vector<QString>> states{ShownMnemonicTexts(window)};
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      states.push_back(ShownMnemonicTexts(window));
    }
    tabs->setCurrentIndex(current);
  }
  std::set<std::string> found;
  for (const std::vector<QString>& texts : states)
    for (const std::string& f : SharedLetters(name, texts)) found.insert(f);
  walk.faults.insert(walk.faults.end(), found.begin(), found.end());
  // The dialogs this one opens with its "..." buttons, not deeper than three levels.
  if (walk.depth >= 3) return;
  ++walk.depth;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->text().endsWith("...") || !button->isEnabled() || button->window() != window) continue;
    QPointer<QAbstractButton> guard(button);
    OpenAndInspect([guard] {
      if (guard) guard->click();
    }, walk);
  }
  --walk.depth;
}

// The menus and every window they reach, for the model the window holds.
void WalkProgram(TMainForm& window, TWalk& walk) {
  std::vector<QString> titles;
  for (QAction* action : window.menuBar()->actions()) {
    if (!action->menu()) continue;
    titles.push_back(action->text());
    const std::vector<std::string> faults = MenuFaults(action->menu(), action->text().toStdString());
    walk.faults.insert(walk.faults.end(), faults.begin(), faults.end());
  }
  const std::vector<std::string> bar = SharedLetters("menu bar", titles);
  walk.faults.insert(walk.faults.end(), bar.begin(), bar.end());
  InspectWindow(&window, walk);

  // The dialogs of the menus: those that would leave the program, or only open a file, are
  // passed by (the file dialogs are Qt's).
  const std::set<QString> passed{"File/Exit", "File/Open...", "File/New", "File/Save", "Simulation/Run"};
  for (QAction* top : window.menuBar()->actions()) {
    if (!top->menu()) continue;
    for (QAction* action : top->menu()->actions()) {
      const QString path = top->text().remove('&') + "/" + action->text().remove('&');
      if (action->isSeparator() || action->menu() || !action->isEnabled() || passed.count(path)) continue;
      OpenAndInspect([action] { action->trigger(); }, walk);
      // A window that is not modal (a result window, the help viewer) is inspected where it is.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && Ours(w)) {
          InspectWindow(w, walk);
          w->close();
        }
    }
  }
}

// The menus' items and the windows' controls hold different letters with a new model and with
// each example: a model with results enables the Results menu and its windows, and a model's
// density dependence, catastrophes or sex structure show controls a new model hides.
TEST(Mnemonics, NoLetterIsSharedInAMenuOrAWindow) {
  QSettings().clear();
  // Copies of the examples: the walk's dialogs may write beside their model.
  TempDir dir;
  std::vector<std::string> models{""};
  for (const QFileInfo& f : QDir(VOSTREL_EXAMPLES).entryInfoList(QDir::Files, QDir::Name)) {
    const std::string copy = dir.file(f.fileName().toStdString());
    ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), QString::fromStdString(copy)));
    if (f.suffix() == "mp") models.push_back(copy);
  }
  ASSERT_GE(models.size(), 5u);
  std::set<std::string> faults;
  std::size_t windows = 0;
  bool results = false;
  for (const std::string& path : models) {
    SCOPED_TRACE(path);
    auto model = ProgramModel();
    TDocument document{*model};
    TMainForm window{document};
    if (!path.empty()) {
      TModalCloser closer;  // a load's messages
      window.LoadFile(path);
      // With results, so that the Results menu and its windows are walked.
      model->MaxRep = 10;
      TRunOptions options;
      options.RandSeed = "12345";
      Vec1<float> popSums(std::size_t(model->MaxDur) + 1);
      MessageCapture quiet;  // the examples' run warnings
      Execute(*model, options, popSums, nullptr);
      window.UpdateMenus();
    }
    results = results || model->State == StateType::SimResult;
    window.show();
    TWalk walk;
    WalkProgram(window, walk);
    windows = std::max(windows, walk.seen.size());
    const std::string name = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    for (const std::string& f : walk.faults) faults.insert(f + (path.empty() ? "" : " (" + name + ")"));
  }
  EXPECT_GE(windows, 10u) << "the walk reached too few windows to tell";
  EXPECT_TRUE(results) << "some example holds results, so that the Results menu's windows are walked";
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
}  // namespace vostrel::test
