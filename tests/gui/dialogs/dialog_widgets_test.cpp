// The widgets every model dialog shares: the number field's minus rule and internal text, the
// grid's highlighting and the refusal on OK, and the dialog frame that stays open while
// AcceptEdits refuses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "gui/dialogs/common/model_dialog.h"
#include "gui/dialogs/common/number_field.h"
#include "gui/dialogs/common/number_grid.h"
#include "support/message_capture.h"
#include "util/strutil.h"

namespace vostrel::test {
namespace {

// Types the text key by key, as a user would.
void Type(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
  }
}

TEST(NumberField, RefusesMinusUnlessAllowedAndGivesInternalText) {
  const RegionalFormat saved = Regional();
  Regional() = {',', ';'};
  TNumberField field;
  field.SetRange(0, 10, "This value must be between 0 and 10");
  Type(&field, "-2,5");
  EXPECT_EQ(field.text(), "2,5");  // the minus was refused
  EXPECT_EQ(field.InternalText(), "2.5");
  EXPECT_EQ(field.Check(), "");
  field.setText("1,5E-3");  // an exponent's minus is no sign
  EXPECT_EQ(field.InternalText(), "1.5E-3");
  field.setText("11");
  EXPECT_EQ(field.Check(), "This value must be between 0 and 10");
  field.SetAllowNegative(true);
  field.clear();
  Type(&field, "-2");
  EXPECT_EQ(field.text(), "-2");
  field.SetInternalText("0.75");
  EXPECT_EQ(field.text(), "0,75");
  field.SetInternalText("trend.kch");  // a file name stays as it is
  EXPECT_EQ(field.InternalText(), "trend.kch");
  Regional() = saved;
}

TEST(NumberGridAndField, AValueShownShorterComesBackWhole) {
  const double third = 1.0 / 3.0;
  TNumberGrid grid;
  grid.SetShape(1, 1);
  grid.SetNumber(1, 1, third);
  EXPECT_EQ(grid.Number(1, 1), third);
  grid.TypeCell(1, 1, "0.5");
  EXPECT_EQ(grid.Number(1, 1), 0.5);
  TNumberField field;
  field.SetNumber(third);
  EXPECT_EQ(field.Number(), third);
  field.setText("0.25");
  EXPECT_EQ(field.Number(), 0.25);
}

TEST(NumberGrid, PastesABlockAndChecksEachCell) {
  TNumberGrid grid;
  grid.SetShape(2, 3);
  grid.SetCellCheck([](int, int, TTypedNumber v) { return CheckRange(v, 0, 1, "Number must be between 0 and 1"); });
  grid.SetCellReadOnly(2, 3, "-");
  grid.PasteText(1, 2, "0.1\t0.2\t0.9\r\nx\t0.4\n");  // the third column and the read-only cell are left out
  EXPECT_EQ(grid.Number(1, 2), 0.1);
  EXPECT_EQ(grid.Number(1, 3), 0.2);
  EXPECT_TRUE(grid.IsHighlighted(2, 2));
  EXPECT_EQ(grid.CellText(2, 3), "-");
  grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 1), grid.model()->index(1, 2)),
                               QItemSelectionModel::Select);
  EXPECT_EQ(grid.SelectedText(), "0.1\t0.2\nx\t-");
}

TEST(NumberGrid, KeepsTheRefusedCellsAsEachCellChanges) {
  TNumberGrid grid;
  grid.SetShape(3, 3);
  grid.SetCellCheck([](int, int, TTypedNumber v) { return CheckRange(v, 0, 1, "Number must be between 0 and 1"); });
  grid.LoadCells([&] {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) grid.SetNumber(r, c, 0.5);
  });
  grid.SetCellReadOnly(2, 2);
  grid.TypeCell(2, 2, "7");  // a read-only cell takes no typing
  EXPECT_EQ(grid.CellText(2, 2), "");
  grid.TypeCell(1, 2, "2");
  grid.TypeCell(3, 1, "x");
  EXPECT_TRUE(grid.IsHighlighted(1, 2));
  EXPECT_TRUE(grid.IsHighlighted(3, 1));
  EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::ToolTipRole).toString(), "Number must be between 0 and 1");
  grid.TypeCell(1, 2, "1");
  EXPECT_TRUE(grid.HasHighlightedCells()) << "the other cell is still refused";
  grid.SetNumber(3, 1, 0.25);  // a fill replaces a refused value
  EXPECT_FALSE(grid.HasHighlightedCells());
  EXPECT_TRUE(grid.CheckAll());
  grid.SetCellText(1, 1, "5");  // set by the program: checked when all are
  EXPECT_FALSE(grid.CheckAll());
  EXPECT_TRUE(grid.IsHighlighted(1, 1));
}

class TestDialog : public TModelDialog {
 public:
  TestDialog() : TModelDialog(nullptr, "Test", "test") {
    grid = new TNumberGrid(this);
    grid->SetShape(2, 2);
    grid->SetCellCheck([](int row, int col, TTypedNumber v) {
      return row == col ? std::string() : CheckRange(v, 0, 1, "Number must be between 0 and 1");
    });
    WatchGrid(grid);
    Body()->addWidget(grid);
  }
  bool AcceptEdits() override {
    ++accepts;
    return CheckGrids({grid});
  }
  TNumberGrid* grid;
  int accepts = 0;
};

TEST(ModelDialog, HighlightedCellsKeepTheDialogOpen) {
  MessageCapture messages;
  TestDialog dialog;
  dialog.grid->SetNumber(1, 2, 0.5);
  dialog.grid->SetNumber(2, 1, 0.5);
  dialog.grid->TypeCell(1, 2, "2");  // as the user leaves the cell
  EXPECT_TRUE(dialog.grid->IsHighlighted(1, 2));
  EXPECT_EQ(dialog.CellMessage(), "Number must be between 0 and 1");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open
  EXPECT_TRUE(messages.Has(kCorrectHighlightedCells));
  dialog.grid->TypeCell(1, 2, "1");
  EXPECT_FALSE(dialog.grid->HasHighlightedCells());
  EXPECT_EQ(dialog.CellMessage(), "");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.accepts, 2);
}

}  // namespace
}  // namespace vostrel::test
