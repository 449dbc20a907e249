#pragma once
// TPlotSeries: the data of one computed kind, which the charts draw and the reports print.
// A point k (0..Count-1) has an x value and up to five y values. For the summary kinds YMid
// is the mean, YUpp and YLow the mean plus and minus one standard deviation, YTop and YBot
// the maximum and the minimum; for the probability kinds YMid is the curve and the other
// series hold its confidence band and single values the reports need. The buffers are large
// (six times 8005 values) and are allocated once by their owner, never per computation.

#include <array>
#include <cstdint>

namespace vostrel {

inline constexpr int MaxSeriesPoint = 8004;  // highest point index
inline constexpr std::array<double, 5> Percentage = {0.05, 0.25, 0.5, 0.75, 0.95};

struct TPlotSeries {
  using Buffer = std::array<double, MaxSeriesPoint + 1>;
  Buffer X{}, YMid{}, YUpp{}, YLow{}, YTop{}, YBot{};
  uint16_t Count = 0;      // number of points
  bool PlusMinus = false;  // the YUpp/YLow band is meaningful
  // Percentiles of the final total abundance at the levels of Percentage; -1 = not available.
  std::array<double, 5> Percentile{};
  uint8_t RefLine = 0;  // reference line of the chart (its meaning depends on the kind)
};

}  // namespace vostrel
