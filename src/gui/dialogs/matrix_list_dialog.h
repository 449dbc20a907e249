#pragma once
// TMatrixListDialog: the frame the stage-matrix and standard-deviation-matrix dialogs share:
// the list of matrices beside the selected matrix's name and its grid (stages by stages, named
// by the stage names), Add and Delete. The grid shows the selected copy; switching to another
// matrix first stores the grid, and is refused while cells are highlighted. The subclasses
// give the list of copies and add their own fields and buttons.

#include <string>

#include "gui/dialogs/common/model_dialog.h"

class QFormLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vostrel {

class TMatrix;
class TNumberGrid;
class TVostrel;

class TMatrixListDialog : public TModelDialog {
  Q_OBJECT

 public:
  TMatrixListDialog(QWidget* parent, const QString& caption, const QString& helpTopic, const TVostrel& model);

  QListWidget* List() const { return FList; }
  TNumberGrid* Grid() const { return FGrid; }
  QLineEdit* NameField() const { return FName; }
  QPushButton* AddMatrixButton() const { return FAdd; }
  QPushButton* DeleteMatrixButton() const { return FDelete; }
  // The matrix shown (from 1); 0 when none.
  int Selected() const { return FSelected; }

 protected:
  // The list of copies, numbered from 1.
  virtual int MatrixCount() const = 0;
  virtual std::string MatrixName(int index) const = 0;
  virtual void SetMatrixName(int index, const std::string& name) = 0;
  virtual TMatrix& MatrixOf(int index) = 0;
  virtual bool CanAddMatrix() const = 0;
  virtual int AddMatrix() = 0;
  virtual std::string DeleteRefusal(int index) const = 0;
  virtual void DeleteMatrix(int index) = 0;
  // The subclass's own fields of the selected matrix.
  virtual void LoadExtra(int /*index*/) {}
  virtual void StoreExtra(int /*index*/) {}

  // Call at the end of the subclass's constructor: fills the list and shows the first matrix.
  void Populate();
  // Writes the grid and the fields into the selected copy; false (after the message) while
  // cells are highlighted.
  bool StoreSelected();
  // Shows matrix `index` (its grid, name and the subclass's fields).
  void Show(int index);
  QFormLayout* Fields() const { return FFields; }

 private:
  void RefreshList();
  void ShowSexBlocks(const TVostrel& model);
  void OnAdd();
  void OnDelete();

  QListWidget* FList;
  QLineEdit* FName;
  QFormLayout* FFields;
  TNumberGrid* FGrid;
  QPushButton* FAdd;
  QPushButton* FDelete;
  int FSelected = 0;
  bool FSwitching = false;
};

}  // namespace vostrel
