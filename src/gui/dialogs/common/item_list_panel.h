#pragma once
// The list of a dialog that edits several items (populations, management actions) with its
// Add, Delete, Duplicate, Move Up and Move Down buttons, built the same way in every such
// dialog. The dialog connects the buttons to its own editing copy.

class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vostrel {

struct TItemListPanel {
  QVBoxLayout* Layout = nullptr;  // the list above its buttons, for the dialog's row
  QListWidget* List = nullptr;
  QPushButton *Add = nullptr, *Delete = nullptr, *Duplicate = nullptr, *Up = nullptr, *Down = nullptr;
};

// The widgets belong to `owner`; the list is at least `minWidth` pixels wide.
TItemListPanel MakeItemListPanel(QWidget* owner, int minWidth);

}  // namespace vostrel
