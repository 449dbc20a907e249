/*
 * Builds the panel as a list stretched above a two-column grid of its five buttons, all owned by
 * `owner`; the dialog places Layout in its row and wires the buttons with ConnectItemList.
 */
#include "gui/dialogs/common/item_list_panel.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace vostrel {

TItemListPanel MakeItemListPanel(QWidget* owner, int minWidth) {
  TItemListPanel p;
  p.Layout = new QVBoxLayout;
  p.List = new QListWidget(owner);
  p.List->setMinimumWidth(minWidth);
  p.Layout->addWidget(p.List, 1);
  auto* buttons = new QGridLayout;
  p.Add = new QPushButton("&Add", owner);
  p.Delete = new QPushButton("De&lete", owner);
  p.Up = new QPushButton("Move &Up", owner);
  p.Down = new QPushButton("Move Do&wn", owner);
  p.Duplicate = new QPushButton("Duplica&te", owner);
  buttons->addWidget(p.Add, 0, 0);
  buttons->addWidget(p.Delete, 0, 1);
  buttons->addWidget(p.Up, 1, 0);
  buttons->addWidget(p.Down, 1, 1);
  // Duplicate spans both columns of the third row.
  buttons->addWidget(p.Duplicate, 2, 0, 1, 2);
  // Enter in a field of the dialog means OK, not one of these.
  for (QPushButton* b : {p.Add, p.Delete, p.Up, p.Down, p.Duplicate}) b->setAutoDefault(false);
  p.Layout->addLayout(buttons);
  return p;
}

}  // namespace vostrel
