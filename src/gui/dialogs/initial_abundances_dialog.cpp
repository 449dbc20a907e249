/*
 * Edits initial abundances as a grid with a row per population and a column per stage, plus a
 * read-only last column for each population's total. Every typed cell goes through the grid's
 * check into FEdit.SetCell with the cell's text, so FEdit holds each accepted value. Each edit
 * then refreshes that row's total and the note. LoadGrid refills all cells from FEdit after
 * construction, Auto Fill and Continue. OK checks every cell again before FEdit.Ok decides, and
 * Cancel lets FEdit undo.
 */
#include "gui/dialogs/initial_abundances_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/common/message_boxes.h"
#include "gui/common/problem_collector.h"
#include "gui/dialogs/common/number_grid.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

TInitialAbundancesDialog::TInitialAbundancesDialog(QWidget* parent, TVostrel& model)
    : TModelDialog(parent, "Initial Abundances", "initial-abundances"), FModel(model), FEdit(model) {
  FGrid = new TNumberGrid(this);
  QStringList rows, cols;
  // Population and stage names are taken 1-based, matching the grid's 1-based rows and columns.
  for (int p = 1; p <= FEdit.Pops(); ++p) rows << QString::fromStdString(model.PopList.Items(p).Name.str());
  for (int s = 1; s <= FEdit.Stages(); ++s) cols << QString::fromStdString(model.StProp[std::size_t(s)].StName.str());
  cols << "Initial abundance";
  FGrid->SetShape(FEdit.Pops(), TotalColumn(), rows, cols);
  // The parsed number is ignored: FEdit judges the cell's text itself, and a non-empty return
  // refuses the cell.
  FGrid->SetCellCheck([this](int row, int col, TTypedNumber) {
    return FEdit.SetCell(row, col, FGrid->CellText(row, col).toStdString());
  });
  // A typed value shows at once in its population's initial abundance and in the note.
  connect(FGrid, &TNumberGrid::CellEdited, this, [this](int row, int) {
    ShowTotal(row);
    FNote->setText(QString::fromStdString(FEdit.Note()));
  });
  // WatchGrid is called before the grid is filled.
  WatchGrid(FGrid);
  Body()->addWidget(FGrid);
  FNote = new QLabel(this);
  FNote->setWordWrap(true);
  Body()->addWidget(FNote);
  FAutoFill = AddButton("Auto &Fill");
  FContinue = AddButton("&Continue");
  // Continue starts enabled only when FEdit says there is something to continue from.
  FContinue->setEnabled(FEdit.CanContinue());
  connect(FAutoFill, &QPushButton::clicked, this, &TInitialAbundancesDialog::AutoFill);
  connect(FContinue, &QPushButton::clicked, this, &TInitialAbundancesDialog::Continue);
  LoadGrid();
  // Room for the population names and up to 8 columns (the last one, the totals, is the widest).
  const int column = FGrid->horizontalHeader()->defaultSectionSize();
  // With 3 stages, TotalColumn is 4, so the width is 160 plus 4 columns; 20 populations give a
  // height of 200 + 26 * 14, since counts are capped at 8 columns and 14 rows.
  resize(160 + column * std::min(TotalColumn(), 8), 200 + 26 * std::min(FEdit.Pops(), 14));
}

void TInitialAbundancesDialog::LoadGrid() {
  FGrid->LoadCells([this] {
    for (int p = 1; p <= FEdit.Pops(); ++p) {
      // Cells are filled through LoadCells; the total of each row is written right after its
      // stages.
      for (int s = 1; s <= FEdit.Stages(); ++s) FGrid->SetCellText(p, s, QString::fromStdString(FEdit.CellText(p, s)));
      ShowTotal(p);
    }
  });
  FNote->setText(QString::fromStdString(FEdit.Note()));
}

void TInitialAbundancesDialog::ShowTotal(int pop) {
  // The total is set as read-only text, so the grid never checks it and it cannot be typed into.
  FGrid->SetCellReadOnly(pop, TotalColumn(), QString::fromStdString(FEdit.TotalText(pop)));
}

void TInitialAbundancesDialog::AutoFill() {
  if (AskYesNo(TInitialAbundancesEdit::AutoFillQuestion(), TAnswer::No) != TAnswer::Yes) return;
  // Auto Fill prepares the model, which may find a problem in every population: one list, which
  // only informs, since they are mended in the other dialogs.
  TProblemCollector problems;
  // AutoFill runs while the collector exists, which is how its problems end up in one list.
  const bool filled = FEdit.AutoFill();
  // The collected problems are shown even when nothing was filled.
  problems.Finish(this, &FModel, {});
  // The grid is reloaded only when FEdit reports that it filled something.
  if (filled) LoadGrid();
}

void TInitialAbundancesDialog::Continue() {
  if (QMessageBox::question(this, kApplicationTitle, TInitialAbundancesEdit::ContinueQuestion(),
                            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  // FEdit takes the final abundances of the last run, and the whole grid is reloaded from it.
  FEdit.ContinueFromResults();
  LoadGrid();
}

bool TInitialAbundancesDialog::AcceptEdits() {
  // The result is not used: checking all cells passes every cell's text to FEdit.SetCell again,
  // and FEdit.Ok then makes the decision.
  FGrid->CheckAll();
  const std::string refusal = FEdit.Ok(FChanged);
  if (!refusal.empty()) {
    ErrorMsg(refusal);
    return false;
  }
  return true;
}

void TInitialAbundancesDialog::reject() {
  // FEdit is cancelled before the base reject closes the dialog.
  FEdit.Cancel();
  TModelDialog::reject();
}

}  // namespace vostrel
