#include "results/csv_report.h"

#include <initializer_list>

#include "model/short_string.h"
#include "model/vostrel.h"
#include "results/plot_series.h"
#include "results/report_format.h"
#include "results/report_header.h"
#include "results/report_kinds.h"
#include "results/scale_info.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Values with the same decimals, each preceded by the separator.
std::string Values(std::initializer_list<double> values, int decimals, const std::string& s) {
  std::string row;
  for (double v : values) row += s + RFixed(v, decimals);
  return row;
}

void SummaryRows(const TVostrel& model, const TPlotSeries& ser, const TScaleInfo& si, PlotKind plot,
                 const std::string& xstr, const std::string& s, std::vector<std::string>& out) {
  const bool named = IsPopulationRowKind(plot);
  const int dec = IsOneDecimalKind(plot) ? 1 : 2;
  out.push_back(xstr + s + s + s + si.YLabel);
  out.push_back((named ? s : std::string()) + s + "Minimum" + s + "-1 S.D." + s + "Average" + s + "+1 S.D." + s +
                "Maximum");
  for (int k = 0; k < ser.Count; ++k) {
    std::string row = RInt(ser.X[k]);
    if (named) row += s + CutToChars(model.PopList.Item(int(ser.X[k])).Name.str(), 12);
    // The first value follows its own separator.
    row += Values({ser.YBot[k], ser.YLow[k], ser.YMid[k], ser.YUpp[k], ser.YTop[k]}, dec, s);
    out.push_back(row);
  }
}

void HarvestTotals(const TVostrel& m, const std::string& s, std::vector<std::string>& out) {
  out.push_back("");
  out.push_back("TOTAL:" + Values({double(m.MinSumHarv), double(m.SumHarv) - m.SumHarv2, double(m.SumHarv),
                                   double(m.SumHarv) + m.SumHarv2, double(m.MaxSumHarv)},
                                  2, s));
}

void RiskRows(const TPlotSeries& ser, const TScaleInfo& si, PlotKind plot, const std::string& s,
              std::vector<std::string>& out) {
  if (plot == pIntExt) {
    out.push_back("Expected minimum abundance" + s + RFixed(ser.YUpp[0], 1, 3));
    out.push_back("");
  }
  out.push_back(si.XLabel + s + si.YLabel + s + "95% confidence interval");
  for (int k = 0; k < ser.Count; ++k)
    out.push_back(RFixed(ser.X[k], 0) + Values({ser.YMid[k], ser.YBot[k], ser.YTop[k]}, 4, s));
}

void TimeToRows(const TPlotSeries& ser, const TScaleInfo& si, const std::string& s, std::vector<std::string>& out) {
  out.push_back("Time" + s + si.YLabel + s + "Cumulative Probability" + s + "95% confidence interval");
  for (int k = 0; k < ser.Count; ++k)
    out.push_back(RFixed(ser.X[k], 0) + Values({ser.YMid[k], ser.YTop[k], ser.YLow[k], ser.YUpp[k]}, 4, s));
}

void CurveRows(const TPlotSeries& ser, const TScaleInfo& si, const std::string& xstr, int xDecimals,
               const std::string& s, std::vector<std::string>& out) {
  out.push_back(xstr + s + si.YLabel);
  for (int k = 0; k < ser.Count; ++k) out.push_back(RFixed(ser.X[k], xDecimals) + s + RFixed(ser.YMid[k], 4));
}

void VitalRows(const TPlotSeries& ser, const std::string& xstr, const std::string& s, std::vector<std::string>& out) {
  out.push_back(xstr + s + "Fecundity" + s + "Survival");
  for (int k = 0; k < ser.Count; ++k)
    out.push_back(RFixed(ser.X[k], 0, 10) + s + RFixed(ser.YMid[k], 4, 12) + s + RFixed(ser.YTop[k], 4, 12));
}

}  // namespace

void MakeCSVReport(const TVostrel& model, const TPlotSettings& settings, const TPlotSeries& ser, TScaleInfo si,
                   PlotKind plot, std::vector<std::string>& strings) {
  MakeReportHeader(model, settings, si, plot, strings, true);
  const std::string s(1, Regional().ListSeparator);
  const std::string xstr = CutToChars(si.XLabel, 10);
  if (IsSummaryTableKind(plot)) {
    SummaryRows(model, ser, si, plot, xstr, s, strings);
    if (plot == pHarv) HarvestTotals(model, s, strings);
  } else if (IsRiskCurveKind(plot)) {
    RiskRows(ser, si, plot, s, strings);
  } else if (IsTimeToKind(plot)) {
    TimeToRows(ser, si, s, strings);
  } else if (plot == pHabitat) {
    CurveRows(ser, si, xstr, 0, s, strings);
  } else if (plot == pVital) {
    VitalRows(ser, xstr, s, strings);
  } else if (!HasNoTable(plot)) {
    CurveRows(ser, si, xstr, 2, s, strings);
  }
}

}  // namespace vostrel
