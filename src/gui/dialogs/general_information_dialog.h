#pragma once
// TGeneralInformationDialog: the "General Information" dialog: title, comments (at most four
// lines: a further line break is refused with a beep), the map features file, replications,
// duration, the time step and "Ignore constraints".

#include "editing/general_information_edit.h"
#include "gui/dialogs/common/model_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace vostrel {

class TDocument;
class TNumberField;

class TGeneralInformationDialog : public TModelDialog {
  Q_OBJECT

 public:
  TGeneralInformationDialog(QWidget* parent, TDocument& document);

  QLineEdit* TitleField() const { return FTitle; }
  QPlainTextEdit* Comments() const { return FComments; }
  QLineEdit* MapFileField() const { return FMapFile; }
  TNumberField* Replications() const { return FReplications; }
  TNumberField* Duration() const { return FDuration; }
  TNumberField* StepSize() const { return FStepSize; }
  QComboBox* StepUnits() const { return FStepUnits; }
  QCheckBox* IgnoreConstraints() const { return FOverride; }
  bool Changed() const { return FChanged; }

 protected:
  bool AcceptEdits() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDocument& FDocument;
  QLineEdit* FTitle;
  QPlainTextEdit* FComments;
  QString FLastComments;
  QLineEdit* FMapFile;
  TNumberField* FReplications;
  TNumberField* FDuration;
  TNumberField* FStepSize;
  QComboBox* FStepUnits;
  QCheckBox* FOverride;
  bool FChanged = false;
};

}  // namespace vostrel
