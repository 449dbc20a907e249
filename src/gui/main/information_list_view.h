#pragma once
// TInformationListView: the main window's list of general information about the model, one
// row per line of GeneralInformationData (label and value in aligned columns). Hovering a
// row shows its hint in the status text; clicking a row or pressing the space bar on it asks
// for the row's editor.

#include <QTreeWidget>

#include "gui/main/general_information.h"

namespace vostrel {

class TVostrel;

class TInformationListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TInformationListView(QWidget* parent = nullptr);
  void ShowModel(const TVostrel& model);
  QString ValueText(int line) const;

 signals:
  void EditRequested(int line);
  void HintChanged(const QString& hint);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int FLastLine = -2;  // the row the last hint was given for
};

}  // namespace vostrel
