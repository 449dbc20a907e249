#include "gui/dialogs/matrix_list_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/common/number_grid.h"
#include "model/matrix.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

TMatrixListDialog::TMatrixListDialog(QWidget* parent, const QString& caption, const QString& helpTopic,
                                     const TVostrel& model)
    : TModelDialog(parent, caption, helpTopic) {
  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Matrices:", this));
  FList = new QListWidget(this);
  FList->setMaximumWidth(170);
  left->addWidget(FList, 1);
  auto* listButtons = new QHBoxLayout;
  FAdd = new QPushButton("&Add", this);
  FDelete = new QPushButton("&Delete", this);
  for (QPushButton* b : {FAdd, FDelete}) {
    b->setAutoDefault(false);
    listButtons->addWidget(b);
  }
  left->addLayout(listButtons);
  row->addLayout(left);

  auto* right = new QVBoxLayout;
  FFields = new QFormLayout;
  FName = new QLineEdit(this);
  FName->setMaxLength(10);
  FFields->addRow("&Name:", FName);
  right->addLayout(FFields);
  right->addWidget(new QLabel("Each column is the stage individuals come from; each row the stage they go to.", this));
  FGrid = new TNumberGrid(this);
  QStringList stages;
  for (const std::string& name : model.GetStageNames()) stages << QString::fromStdString(name);
  FGrid->SetShape(model.Stages(), model.Stages(), stages, stages);
  FGrid->setMinimumSize(420, 220);
  ShowSexBlocks(model);
  WatchGrid(FGrid);
  right->addWidget(FGrid, 1);
  row->addLayout(right, 1);
  Body()->addLayout(row);

  connect(FAdd, &QPushButton::clicked, this, &TMatrixListDialog::OnAdd);
  connect(FDelete, &QPushButton::clicked, this, &TMatrixListDialog::OnDelete);
  connect(FName, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (FSelected > 0) {
      SetMatrixName(FSelected, text.toStdString());
      FList->item(FSelected - 1)->setText(text);
    }
  });
  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (FSwitching || row + 1 == FSelected) return;
    if (!StoreSelected()) {
      FSwitching = true;
      FList->setCurrentRow(FSelected - 1);
      FSwitching = false;
      return;
    }
    Show(row + 1);
  });
  resize(760, 420);
}

void TMatrixListDialog::ShowSexBlocks(const TVostrel& model) {
  if (model.SexStructure != SexStructureType::TwoSexes) return;
  // The female and male blocks of a two-sex matrix, in lighter shades of the model summary's
  // colours, so that a value typed into the wrong block shows.
  const int females = int(model.FemaleStages);
  const bool polyandrous = model.MatingSystem == MatingSystemType::Polyandrous;
  for (int r = 1; r <= FGrid->rowCount(); ++r)
    for (int c = 1; c <= FGrid->columnCount(); ++c) {
      const bool toFemale = r <= females, fromFemale = c <= females;
      QColor color;
      if (toFemale == fromFemale)
        color = (toFemale != polyandrous) ? QColor(0xCC, 0xFF, 0xCC) : QColor(0xD3, 0xFF, 0xFF);
      else
        color = (toFemale == polyandrous) ? QColor(0xFF, 0xFF, 0xCC) : QColor(0xE0, 0xE0, 0xE0);
      FGrid->SetCellBackground(r, c, color);
    }
}

void TMatrixListDialog::Populate() {
  RefreshList();
  Show(MatrixCount() > 0 ? 1 : 0);
}

void TMatrixListDialog::RefreshList() {
  FSwitching = true;
  FList->clear();
  for (int k = 1; k <= MatrixCount(); ++k) FList->addItem(QString::fromStdString(MatrixName(k)));
  FSwitching = false;
  FAdd->setEnabled(CanAddMatrix());
}

void TMatrixListDialog::Show(int index) {
  FSelected = index;
  FSwitching = true;
  FList->setCurrentRow(index - 1);
  FSwitching = false;
  FDelete->setEnabled(index > 0 && MatrixCount() > 1);
  if (index <= 0) return;
  FName->setText(QString::fromStdString(MatrixName(index)));
  const TMatrix& m = MatrixOf(index);
  FGrid->LoadCells([&] {
    for (int r = 1; r <= FGrid->rowCount(); ++r)
      for (int c = 1; c <= FGrid->columnCount(); ++c)
        FGrid->SetNumber(r, c, uint32_t(r) <= m.Rows() && uint32_t(c) <= m.Columns() ? m.Cells(uint32_t(c - 1), uint32_t(r - 1)) : 0.0);
  });
  LoadExtra(index);
}

bool TMatrixListDialog::StoreSelected() {
  if (FSelected <= 0) return true;
  if (!CheckGrids({FGrid})) return false;
  TMatrix& m = MatrixOf(FSelected);
  m.SetSize(uint32_t(FGrid->columnCount()), uint32_t(FGrid->rowCount()));
  for (int r = 1; r <= FGrid->rowCount(); ++r)
    for (int c = 1; c <= FGrid->columnCount(); ++c)
      m.SetCells(uint32_t(c - 1), uint32_t(r - 1), FGrid->Number(r, c).value_or(0.0));
  SetMatrixName(FSelected, FName->text().toStdString());
  StoreExtra(FSelected);
  return true;
}

void TMatrixListDialog::OnAdd() {
  if (!CanAddMatrix() || !StoreSelected()) return;
  const int added = AddMatrix();
  RefreshList();
  Show(added);
}

void TMatrixListDialog::OnDelete() {
  const std::string refusal = DeleteRefusal(FSelected);
  if (!refusal.empty()) {
    ErrorMsg(refusal);
    return;
  }
  DeleteMatrix(FSelected);
  RefreshList();
  Show(std::min(FSelected, MatrixCount()));
}

}  // namespace vostrel
