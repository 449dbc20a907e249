/*
 * Builds the General Information form from a TGeneralInformationEdit loaded from the document, and
 * writes a new edit back through Apply when OK is accepted. The comment box is held to what
 * CommentFits allows in two places: the event filter refuses Enter and Return, and the textChanged
 * handler undoes any other change, such as a paste, by going back to FLastComments. Replications
 * and duration are whole-number fields with ranges. The time step size is kept as its internal
 * text and checked only on OK.
 */
#include "gui/dialogs/general_information_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/dialogs/common/number_field.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The label of a row that holds several widgets; its accelerator goes to `field`.
QLabel* Buddy(const QString& text, QWidget* field) {
  auto* label = new QLabel(text);
  label->setBuddy(field);
  return label;
}

}  // namespace

TGeneralInformationDialog::TGeneralInformationDialog(QWidget* parent, TDocument& document)
    : TModelDialog(parent, "General Information", "general-information"), FDocument(document) {
  const TVostrel& model = document.Model();
  const TGeneralInformationEdit e = TGeneralInformationEdit::Load(document);
  auto* form = new QFormLayout;
  FTitle = new QLineEdit(QString::fromStdString(e.Title), this);
  form->addRow("&Title:", FTitle);
  FComments = new QPlainTextEdit(QString::fromStdString(e.Comment), this);
  // Long lines wrap on screen; only typed line breaks count towards the four lines.
  FComments->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tall enough for five lines of the box's font plus its frame.
  FComments->setFixedHeight(FComments->fontMetrics().lineSpacing() * 5 + 14);
  // The filter sees Enter and Return before the editor inserts the line break.
  FComments->installEventFilter(this);
  // The last accepted text, which starts as the loaded one, so the first refused change can be
  // undone.
  FLastComments = FComments->toPlainText();
  connect(FComments, &QPlainTextEdit::textChanged, this, [this] {
    // A paste that makes more than four lines is undone.
    if (CommentFits(FComments->toPlainText().toStdString())) {
      FLastComments = FComments->toPlainText();
      return;
    }
    Buzz();
    // Blocking signals keeps setPlainText from re-entering this handler.
    const QSignalBlocker block(FComments);
    FComments->setPlainText(FLastComments);
    // The cursor goes to the end of the restored text.
    FComments->moveCursor(QTextCursor::End);
  });
  form->addRow("&Comments:", FComments);

  auto* mapRow = new QHBoxLayout;
  FMapFile = new QLineEdit(QString::fromStdString(e.MapFile), this);
  auto* browse = new QPushButton("&Browse...", this);
  browse->setAutoDefault(false);
  mapRow->addWidget(FMapFile, 1);
  mapRow->addWidget(browse);
  connect(browse, &QPushButton::clicked, this, [this] {
    // The file dialog opens in the folder of the path currently typed.
    const QString file = QFileDialog::getOpenFileName(this, "Map features file", QFileInfo(FMapFile->text()).path(),
                                                      "Map features (*.MAP *.map);;All files (*)");
    // A cancelled dialog returns an empty name, which leaves the field unchanged.
    if (!file.isEmpty()) FMapFile->setText(file);
  });
  form->addRow(Buddy("&Map features file:", FMapFile), mapRow);

  FReplications = new TNumberField(this);
  // The field's own range check is set here; AcceptEdits relies on it through CheckFields.
  FReplications->SetRange(0, model.MaxMaxRep(), CheckReplications(-1.0, model.MaxMaxRep()));
  FReplications->SetWholeNumbers(true);
  FReplications->setText(QString::number(e.MaxRep));
  FReplications->setMaximumWidth(100);
  form->addRow("&Replications:", FReplications);

  auto* durationRow = new QHBoxLayout;
  FDuration = new TNumberField(this);
  FDuration->SetRange(1, model.MaxMaxDur(), CheckDuration(0.0, model.MaxMaxDur()));
  FDuration->SetWholeNumbers(true);
  FDuration->setText(QString::number(e.MaxDur));
  FDuration->setMaximumWidth(100);
  durationRow->addWidget(FDuration);
  durationRow->addWidget(new QLabel("time steps", this));
  durationRow->addStretch(1);
  form->addRow(Buddy("&Duration:", FDuration), durationRow);

  auto* stepRow = new QHBoxLayout;
  FStepSize = new TNumberField(this);
  // The step size is held as internal text, not as a number; CheckTimeStepSize judges it in
  // AcceptEdits.
  FStepSize->SetInternalText(e.TimeStepSize);
  FStepSize->setMaximumWidth(100);
  FStepUnits = new QComboBox(this);
  // The combo box is editable, so units outside the list can be typed, and its current text is
  // stored as it stands.
  FStepUnits->setEditable(true);
  for (const std::string& unit : TimeStepUnitNames()) FStepUnits->addItem(QString::fromStdString(unit));
  FStepUnits->setCurrentText(QString::fromStdString(e.TimeStepUnits));
  stepRow->addWidget(FStepSize);
  stepRow->addWidget(FStepUnits);
  stepRow->addStretch(1);
  form->addRow(Buddy("&One time step =", FStepSize), stepRow);

  FOverride = new QCheckBox("&Ignore constraints", this);
  FOverride->setChecked(e.Override);
  // The empty label puts the checkbox in the field column.
  form->addRow(QString(), FOverride);
  Body()->addLayout(form);

  // The model's additional-information page, when there is one beside the model file.
  const QString info = QString::fromStdString(ChangeFileExt(document.Filename(), "-Info.htm"));
  if (QFileInfo::exists(info)) {
    QPushButton* more = AddButton("Additional Information");
    // The path is captured by value, so the slot does not depend on the constructor's local
    // variable.
    connect(more, &QPushButton::clicked, this, [info] { QDesktopServices::openUrl(QUrl::fromLocalFile(info)); });
  }
  // The width is fixed and the height comes from the form's size hint.
  resize(560, sizeHint().height());
}

bool TGeneralInformationDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FComments && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Testing the current text plus one line break gives the line count the key would produce,
    // wherever the cursor is.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !CommentFits(FComments->toPlainText().toStdString() + "\n")) {
      Buzz();
      // Returning true swallows the key, so the line break is never inserted.
      return true;
    }
  }
  return TModelDialog::eventFilter(watched, event);
}

bool TGeneralInformationDialog::AcceptEdits() {
  // Number() is dereferenced below, which holds only after CheckFields has accepted both fields.
  if (!CheckFields({FReplications, FDuration})) return false;
  if (const std::string r = CheckTimeStepSize(FStepSize->text().toStdString()); !r.empty()) {
    ErrorMsg(r);
    FStepSize->setFocus();
    return false;
  }
  // A fresh edit is built with every field set from the controls instead of reusing the loaded
  // one.
  TGeneralInformationEdit e;
  e.Title = FTitle->text().toStdString();
  e.Comment = FComments->toPlainText().toStdString();
  e.MapFile = FMapFile->text().toStdString();
  // The value can be converted straight to an integer because the field accepts whole numbers
  // only.
  e.MaxRep = int32_t(*FReplications->Number());
  e.MaxDur = int32_t(*FDuration->Number());
  e.TimeStepSize = FStepSize->InternalText();
  e.TimeStepUnits = FStepUnits->currentText().toStdString();
  e.Override = FOverride->isChecked();
  // FChanged takes whatever Apply returns and is read through Changed().
  FChanged = e.Apply(FDocument);
  return true;
}

}  // namespace vostrel
