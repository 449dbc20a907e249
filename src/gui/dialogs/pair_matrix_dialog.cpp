#include "gui/dialogs/pair_matrix_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/dialogs/common/number_grid.h"
#include "gui/dialogs/distance_function_fields.h"
#include "gui/dialogs/function_graph.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "util/output.h"

namespace vostrel {

namespace {

bool IsDispersal(TPairMatrixKind kind) { return kind == TPairMatrixKind::Dispersal; }

}  // namespace

TPairMatrixDialog::TPairMatrixDialog(QWidget* parent, TDocument& document, TPairMatrixKind kind)
    : TModelDialog(parent, IsDispersal(kind) ? "Dispersal" : "Correlation", IsDispersal(kind) ? "dispersal" : "correlation"),
      FDocument(document),
      FEdit(document.Model(), kind) {
  TVostrel& model = document.Model();
  const bool dispersal = IsDispersal(kind);
  auto* functionBox = new QGroupBox(dispersal ? "Dispersal-distance function" : "Correlation-distance function", this);
  auto* functionLayout = new QVBoxLayout(functionBox);
  FFunction = new TDistanceFunctionFields(
      functionBox,
      dispersal ? "Rate = a \u00b7 exp(\u2212D^c / b) for distances D up to Dmax, else 0"
                : "Correlation = a \u00b7 exp(\u2212D^c / b)",
      dispersal);
  functionLayout->addWidget(FFunction);
  if (dispersal) {
    FTargetK = new QCheckBox("Dispersal depends on Target pop. &K", functionBox);
    FTargetK->setChecked(FEdit.DependsOnTargetK);
    functionLayout->addWidget(FTargetK);
  }
  Body()->addWidget(functionBox);
  FFunction->Load(FEdit.Function());

  auto* matrixBox = new QGroupBox(dispersal ? "Dispersal matrix (row: target, column: source)" : "Correlation matrix", this);
  auto* matrixLayout = new QVBoxLayout(matrixBox);
  if (FEdit.GridEditable()) {
    FGrid = new TNumberGrid(matrixBox);
    FGrid->SetAllowNegative(!dispersal);
    QStringList names;
    for (int p = 1; p <= FEdit.Pops(); ++p) names << QString::fromStdString(model.PopList.Items(p).Name.str());
    FGrid->SetShape(FEdit.Pops(), FEdit.Pops(), names, names);
    FGrid->SetCellCheck([this](int row, int col, TTypedNumber) {
      return FEdit.SetCell(row, col, FGrid->CellText(row, col).toStdString());
    });
    // A correlation is one value per pair: the cell above the diagonal follows its mirror.
    if (!dispersal)
      connect(FGrid, &TNumberGrid::CellEdited, this, [this](int r, int c) {
        if (r == c) return;
        FGrid->SetCellText(c, r, FGrid->CellText(r, c));
        FGrid->RecheckCell(c, r);
      });
    WatchGrid(FGrid);
    matrixLayout->addWidget(FGrid);
    LoadGrid();
  } else {
    auto* text = new QLabel(TPairMatrixEdit::LargeModelText(), matrixBox);
    text->setWordWrap(true);
    matrixLayout->addWidget(text);
    matrixLayout->addStretch(1);
  }
  Body()->addWidget(matrixBox, 1);

  FAutoFill = AddButton("Auto &Fill");
  connect(FAutoFill, &QPushButton::clicked, this, &TPairMatrixDialog::AutoFill);
  QPushButton* view = AddButton("&View Function");
  connect(view, &QPushButton::clicked, this, &TPairMatrixDialog::ViewFunction);
  if (FGrid) {
    const int column = FGrid->horizontalHeader()->defaultSectionSize();
    resize(std::max(560, 180 + column * std::min(FEdit.Pops(), 10)), 260 + 26 * std::min(FEdit.Pops(), 16));
  }
  else
    resize(600, 300);
}

void TPairMatrixDialog::LoadGrid() {
  if (!FGrid) return;
  const bool dispersal = IsDispersal(FEdit.Kind());
  FGrid->LoadCells([&] {
    for (int r = 1; r <= FEdit.Pops(); ++r)
      for (int c = 1; c <= FEdit.Pops(); ++c) {
        if (r == c)
          FGrid->SetCellReadOnly(r, c, dispersal ? "" : "1");
        else
          FGrid->SetCellText(r, c, QString::fromStdString(FEdit.CellText(r, c)));
      }
  });
}

void TPairMatrixDialog::AutoFill() {
  if (!FFunction->Store(FEdit.Function())) return;
  if (AskYesNo(FEdit.AutoFillQuestion(), TAnswer::No) != TAnswer::Yes) return;
  FEdit.AutoFill();
  FFunction->Load(FEdit.Function());
  LoadGrid();
}

void TPairMatrixDialog::ViewFunction() {
  if (!FFunction->Store(FEdit.Function())) return;
  const bool dispersal = IsDispersal(FEdit.Kind());
  TriFunctionType& own = dispersal ? FDocument.Model().Mig : FDocument.Model().Cor;
  ShowFunctionGraph(this, FDocument, dispersal ? pMigDist : pCorDist, dispersal ? "dispersal" : "correlation", own,
                    FEdit.Function().Function(), [&own](const TriFunctionType& f) { own = f; });
}

bool TPairMatrixDialog::AcceptEdits() {
  if (!FFunction->Store(FEdit.Function())) return false;
  if (FTargetK) FEdit.DependsOnTargetK = FTargetK->isChecked();
  if (FGrid) FGrid->CheckAll();
  const std::string refusal = FEdit.Ok(FChanged);
  if (!refusal.empty()) {
    ErrorMsg(refusal);
    return false;
  }
  return true;
}

}  // namespace vostrel
