#pragma once
// TDistanceFunctionEdit: the four fields a, b, c and Dmax of a distance function as the
// dispersal, correlation and probability-distance dialogs edit them, typed in the regional
// format and checked against their ranges (a and c 0 to 10, b 0 to 99999998, Dmax not
// negative).

#include <string>

#include "model/distance_function.h"

namespace vostrel {

enum class TDistanceParameter { A, B, C, Dmax };

class TDistanceFunctionEdit {
 public:
  explicit TDistanceFunctionEdit(const TriFunctionType& function) : FFunction(function) {}

  const TriFunctionType& Function() const { return FFunction; }
  std::string Text(TDistanceParameter parameter) const;
  // Empty when stored, else the message that refuses the text (nothing is stored).
  std::string Set(TDistanceParameter parameter, const std::string& text);

  static double Minimum(TDistanceParameter) { return 0.0; }
  static double Maximum(TDistanceParameter parameter);

 private:
  TriFunctionType FFunction;
};

}  // namespace vostrel
