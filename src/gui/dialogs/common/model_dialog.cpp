/*
 * Builds the frame shared by every model dialog: the body, then a line for grid refusals, then the
 * button row. OK goes through accept to the subclass's AcceptEdits. That method usually calls the
 * static CheckGrids and CheckFields before writing back. Help opens the dialog's topic in the user
 * guide.
 */
#include "gui/dialogs/common/model_dialog.h"

#include <QFileInfo>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/common/palette_colours.h"
#include "gui/common/user_guide.h"
#include "gui/dialogs/common/number_field.h"
#include "gui/dialogs/common/number_grid.h"
#include "util/output.h"

namespace vostrel {

// Falls back to index.html when model_dialogs.html is not found. When neither page is found the
// URL is empty, and otherwise the topic becomes its fragment.
QUrl HelpTopicUrl(const QString& topic) {
  QString page = UserGuidePage("model_dialogs.html");
  if (page.isEmpty()) page = UserGuidePage("index.html");
  if (page.isEmpty()) return {};
  QUrl url = QUrl::fromLocalFile(page);
  url.setFragment(topic);
  return url;
}

namespace {

void OpenHelpTopic(const QString& topic) {
  const QUrl url = HelpTopicUrl(topic);
  // Only the file name of the found page is passed on, together with the topic as the anchor.
  if (url.isEmpty())
    OpenUserGuide("index.html");  // says that the guide is missing
  else
    OpenUserGuide(QFileInfo(url.toLocalFile()).fileName(), topic);
}

}  // namespace

TModelDialog::TModelDialog(QWidget* parent, const QString& caption, const QString& helpTopic)
    : QDialog(parent), FHelpTopic(helpTopic) {
  setWindowTitle(caption);
  auto* outer = new QVBoxLayout(this);
  FBody = new QVBoxLayout;
  outer->addLayout(FBody, 1);
  FCellMessage = new QLabel(this);
  FCellMessage->setStyleSheet(QString("color: %1").arg(ErrorTextColour(palette()).name()));
  // The line stays hidden until a grid is watched, so a dialog without grids has no empty line.
  FCellMessage->setVisible(false);
  outer->addWidget(FCellMessage);

  FButtons = new QHBoxLayout;
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  FOk = box->button(QDialogButtonBox::Ok);
  connect(box, &QDialogButtonBox::accepted, this, &TModelDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &TModelDialog::reject);
  connect(box, &QDialogButtonBox::helpRequested, this, [this] { OpenHelpTopic(FHelpTopic); });
  FButtons->addStretch(1);
  FButtons->addWidget(box);
  outer->addLayout(FButtons);
}

QPushButton* TModelDialog::AddButton(const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setAutoDefault(false);
  // The row always ends with the stretch and the button box, so count() - 2 inserts just before
  // the stretch: the first added button goes to index 0 and the second to index 1, keeping them
  // left in the order added.
  FButtons->insertWidget(FButtons->count() - 2, button);
  return button;
}

void TModelDialog::WatchGrid(TNumberGrid* grid) {
  // The line keeps its space while empty, so that the buttons do not move when it fills.
  FCellMessage->setVisible(true);
  connect(grid, &TNumberGrid::CellRefused, this, [this](const QString& message) { FCellMessage->setText(message); });
  auto clearWhenAccepted = [this, grid] {
    // The message clears only once no cell of this grid is still refused, so fixing one cell keeps
    // another cell's refusal shown.
    if (!grid->HasHighlightedCells()) FCellMessage->clear();
  };
  connect(grid->Cells(), &QAbstractItemModel::dataChanged, this, clearWhenAccepted);
  connect(grid->Cells(), &QAbstractItemModel::modelReset, this, clearWhenAccepted);
}

QString TModelDialog::CellMessage() const { return FCellMessage->text(); }

bool TModelDialog::CheckGrids(std::initializer_list<TNumberGrid*> grids, const std::string& message) {
  bool ok = true;
  // CheckAll comes before && so that every grid is checked and highlighted, not just those up to
  // the first failure.
  for (TNumberGrid* grid : grids) ok = grid->CheckAll() && ok;
  if (!ok) ErrorMsg(message.empty() ? std::string(kCorrectHighlightedCells) : message);
  return ok;
}

bool TModelDialog::CheckFields(std::initializer_list<TNumberField*> fields) {
  for (TNumberField* field : fields) {
    // Disabled fields are skipped, so a field the user cannot reach never blocks OK.
    if (!field->isEnabled()) continue;
    const std::string refusal = field->Check();
    if (refusal.empty()) continue;
    ErrorMsg(refusal);
    field->setFocus();
    field->selectAll();
    return false;
  }
  return true;
}

void TModelDialog::showEvent(QShowEvent* event) {
  // The title bar's font is usually the bold of the dialog's; its icon and buttons take about
  // 160 pixels beside the text.
  QFont font = this->font();
  font.setBold(true);
  const int wanted = QFontMetrics(font).horizontalAdvance(windowTitle()) + 160;
  // The dialog only ever widens: a 300-pixel bold title asks for 460 pixels, and a wider dialog
  // keeps its width.
  if (width() < wanted) resize(wanted, height());
  QDialog::showEvent(event);
}

void TModelDialog::accept() {
  if (AcceptEdits()) QDialog::accept();
}

}  // namespace vostrel
