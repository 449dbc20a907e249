#pragma once
// The numbers of a chart's axes: the decimal exponent of a value (NumExp), the rounding of an
// axis range to round ends with a fitting tick spacing (RoundAxes), which ticks carry labels,
// and the text of a tick label (ConvertNum), which shortens large values with "k", "m" or "b"
// and picks its decimals from the spacing of the labels. Pure functions, so the chart and the
// tests share them.

#include <string>

namespace vostrel {

// -16 for x below 1e-16 (every negative x too), else log10(|x|) truncated toward zero.
int NumExp(double x);

// Rounds the range a1..a2 outward to round ends (both changed in place) and returns the tick
// spacing in `tics`. The end with the larger magnitude leads the rounding.
void RoundAxes(double& a1, double& a2, double& tics);

// Every n-th tick is labelled on an axis of the user's range: k = range / tick spacing gives
// n = 1 up to 5 ticks, 2 up to 10, 5 up to 25, 10 up to 50, 20 beyond.
int LabelEveryNthTick(double range, double tickSpacing);

// The label of `innum` on an axis from a1 to a2 labelled every `TicSpace`; `DefaultDec` is
// the number of decimals when the spacing asks for none ("." as the decimal point, no padding).
// A spacing that its decimals cannot show (0.12 with one decimal) gets the decimals it needs.
std::string ConvertNum(double innum, double a1, double a2, double TicSpace, int DefaultDec);

}  // namespace vostrel
