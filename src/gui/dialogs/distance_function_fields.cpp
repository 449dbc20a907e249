/*
 * Lays out a distance function's formula on one row and, under it, a label and number field for
 * each of a, b, c and, when asked for, Dmax. Field i stands for TDistanceParameter(i), both in
 * Load, which copies the edit's texts into the fields, and in Store, which sets them back. Store
 * works on a copy of the edit and copies it back only when every field is accepted. Without Dmax
 * the fourth slot of FFields stays null.
 */
#include "gui/dialogs/distance_function_fields.h"

#include <QGridLayout>
#include <QLabel>

#include "gui/dialogs/common/number_field.h"
#include "util/output.h"

namespace vostrel {

TDistanceFunctionFields::TDistanceFunctionFields(QWidget* parent, const QString& formula, bool withDmax)
    : QWidget(parent), FWithDmax(withDmax) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel(formula, this);
  // The formula spans all eight columns used by the four label and field pairs below it.
  layout->addWidget(text, 0, 0, 1, 8);
  const char* labels[] = {"&a =", "&b =", "&c =", "&Dmax ="};
  for (int i = 0; i < (withDmax ? 4 : 3); ++i) {
    auto* field = new TNumberField(this);
    field->setMaximumWidth(110);
    auto* label = new QLabel(labels[i], this);
    label->setBuddy(field);
    // Pair i takes columns 2i and 2i+1, so with Dmax the pairs fill columns 0 to 7.
    layout->addWidget(label, 1, 2 * i, Qt::AlignRight);
    layout->addWidget(field, 1, 2 * i + 1);
    FFields[std::size_t(i)] = field;
  }
  // The empty ninth column takes all spare width, which keeps the pairs packed to the left.
  layout->setColumnStretch(8, 1);
}

void TDistanceFunctionFields::Load(const TDistanceFunctionEdit& edit) {
  for (int i = 0; i < (FWithDmax ? 4 : 3); ++i)
    FFields[std::size_t(i)]->setText(QString::fromStdString(edit.Text(TDistanceParameter(i))));
}

bool TDistanceFunctionFields::Store(TDistanceFunctionEdit& edit) {
  // All or nothing: a refused field leaves the function as it was.
  TDistanceFunctionEdit typed = edit;
  for (int i = 0; i < (FWithDmax ? 4 : 3); ++i) {
    // Fields are set in order a, b, c, Dmax, so the first refused one is reported and the later
    // fields are not tried.
    const std::string refusal = typed.Set(TDistanceParameter(i), FFields[std::size_t(i)]->text().toStdString());
    if (!refusal.empty()) {
      ErrorMsg(refusal);
      FFields[std::size_t(i)]->setFocus();
      FFields[std::size_t(i)]->selectAll();
      return false;
    }
  }
  edit = typed;
  return true;
}

}  // namespace vostrel
