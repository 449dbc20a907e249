#pragma once
// TModelDialog: the frame every model dialog shares: its caption, the body the dialog fills,
// a row of the dialog's own buttons ("Auto &Fill", "&Advanced...") beside OK, Cancel and Help,
// and a line under the body that shows the refusal of the last cell left with a bad value.
// OK calls AcceptEdits, which validates and writes the editing copy back; when it returns
// false the dialog stays open. Help opens the dialog's topic in the user guide.

#include <QDialog>
#include <initializer_list>
#include <string>

class QLabel;
class QUrl;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace vostrel {

class TNumberField;
class TNumberGrid;

// The user guide's section `topic` of the model dialogs; empty when the guide is missing.
QUrl HelpTopicUrl(const QString& topic);

class TModelDialog : public QDialog {
  Q_OBJECT

 public:
  // `helpTopic` is the dialog's section of the user guide (an anchor of model_dialogs.html).
  TModelDialog(QWidget* parent, const QString& caption, const QString& helpTopic);

  QVBoxLayout* Body() const { return FBody; }
  // Adds a button to the left of OK, Cancel and Help.
  QPushButton* AddButton(const QString& text);
  QPushButton* OkButton() const { return FOk; }
  const QString& HelpTopic() const { return FHelpTopic; }
  // Shows the grid's cell refusals on the line under the body.
  void WatchGrid(TNumberGrid* grid);
  QString CellMessage() const;

  // True when every cell of the grids is accepted; otherwise highlights the refused cells and
  // shows `message` ("Please correct the highlighted cells." by default).
  static bool CheckGrids(std::initializer_list<TNumberGrid*> grids, const std::string& message = {});
  // True when every field is accepted; otherwise shows the first refusal and focuses its field.
  static bool CheckFields(std::initializer_list<TNumberField*> fields);

  void accept() override;

 protected:
  // Validates and writes the edits back; false keeps the dialog open.
  virtual bool AcceptEdits() = 0;
  // Widens the dialog so that the window manager has room for the whole caption.
  void showEvent(QShowEvent* event) override;

 private:
  QVBoxLayout* FBody;
  QHBoxLayout* FButtons;
  QLabel* FCellMessage;
  QPushButton* FOk;
  QString FHelpTopic;
};

}  // namespace vostrel
