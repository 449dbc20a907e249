#pragma once
// TDistanceFunctionFields: the row of fields a, b, c (and Dmax where the function has a
// cut-off) of a distance function, with the formula beside them; the dispersal,
// correlation and probability-distance dialogs share it. Values go through
// TDistanceFunctionEdit, which checks them.

#include <QWidget>
#include <array>
#include <string>

#include "editing/distance_function_edit.h"

namespace vostrel {

class TNumberField;

class TDistanceFunctionFields : public QWidget {
  Q_OBJECT

 public:
  TDistanceFunctionFields(QWidget* parent, const QString& formula, bool withDmax);

  void Load(const TDistanceFunctionEdit& edit);
  // Stores every field into `edit`; the first refusal is shown, its field focused and `edit`
  // left as it was.
  bool Store(TDistanceFunctionEdit& edit);
  TNumberField* Field(TDistanceParameter parameter) const { return FFields[std::size_t(parameter)]; }

 private:
  std::array<TNumberField*, 4> FFields{};
  bool FWithDmax;
};

}  // namespace vostrel
