#pragma once
// The list of a dialog that edits several items (populations, management actions) with its
// Add, Delete, Duplicate, Move Up and Move Down buttons, built and wired the same way in every
// such dialog.

#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <string>

#include "util/output.h"

class QVBoxLayout;

namespace vostrel {

struct TItemListPanel {
  QVBoxLayout* Layout = nullptr;  // the list above its buttons, for the dialog's row
  QListWidget* List = nullptr;
  QPushButton *Add = nullptr, *Delete = nullptr, *Duplicate = nullptr, *Up = nullptr, *Down = nullptr;
};

// The widgets belong to `owner`; the list is at least `minWidth` pixels wide.
TItemListPanel MakeItemListPanel(QWidget* owner, int minWidth);

// Wires the list and buttons to the dialog's editing copy, whose items count from 1 (`Add`,
// `Duplicate(i)`, `Delete(i)` giving a refusal or "", `MoveUp(i)`, `MoveDown(i)`, `Count`).
// `shown` is the item the dialog shows (0: none) and `loading` is set while the dialog fills
// the list itself. `store` keeps the shown item's fields and returns false when one is refused,
// which keeps that item shown; `select` shows an item (0: none).
template <class TEdit>
void ConnectItemList(QWidget* owner, const TItemListPanel& p, TEdit& edit, int& shown, bool& loading,
                     std::function<bool()> store, std::function<void(int)> select) {
  QObject::connect(p.List, &QListWidget::currentRowChanged, owner, [=, &shown, &loading, list = p.List](int r) {
    if (loading) return;
    if (!store()) {
      loading = true;
      list->setCurrentRow(shown - 1);
      loading = false;
      return;
    }
    select(r + 1);
  });
  QObject::connect(p.Add, &QPushButton::clicked, owner, [=, &edit] {
    if (store()) select(edit.Add());
  });
  QObject::connect(p.Duplicate, &QPushButton::clicked, owner, [=, &edit, &shown] {
    if (store()) select(edit.Duplicate(shown));
  });
  QObject::connect(p.Delete, &QPushButton::clicked, owner, [=, &edit, &shown] {
    const int item = shown;
    const std::string refusal = edit.Delete(item);
    if (!refusal.empty()) {
      ErrorMsg(refusal);
      return;
    }
    shown = 0;  // gone: nothing of it to keep
    select(std::min(item, edit.Count()));
  });
  QObject::connect(p.Up, &QPushButton::clicked, owner, [=, &edit, &shown] {
    const int item = shown;
    if (store() && edit.MoveUp(item)) select(item - 1);
  });
  QObject::connect(p.Down, &QPushButton::clicked, owner, [=, &edit, &shown] {
    const int item = shown;
    if (store() && edit.MoveDown(item)) select(item + 1);
  });
}

}  // namespace vostrel
