/*
 * Builds the fixed-width numbers report of one kind. Print writes the shared header and then picks
 * one table writer using the layout predicates of report_kinds.h. Each writer reads the series as
 * the fill functions left it: the summary writer reads the five y buffers as columns from minimum
 * to maximum, and the risk and time-to writers also read single values kept in fixed slots such as
 * YUpp[0] and YBot[1]. Every cell goes through RFixed or RInt, so a long value widens its field
 * instead of being cut.
 */
#include "results/numbers_report.h"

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

constexpr int xwidth = 10;      // first column
constexpr int xpartwidth = 9;   // first column of the summary tables
constexpr int ywidth = 32;      // y label above the summary tables
constexpr int ypartwidth = 10;  // value column of the summary tables
constexpr const char* kSummaryColumns[] = {"Minimum", "-1 S.D.", "Average", "+1 S.D.", "Maximum"};

// The title row is indented by 16 spaces for tables whose rows start with a population number and
// name, and by 10 spaces for the others, so the five column titles stand over the value columns.
void SummaryTable(const TVostrel& model, const TPlotSeries& s, const TScaleInfo& si, PlotKind plot,
                  const std::string& xstr, std::vector<std::string>& out) {
  // For these kinds X holds population numbers. A point with X[k]=3 starts with "3" right-aligned
  // in 2 characters, then the name of population 3, cut or padded with dots to 12 characters.
  const bool named = IsPopulationRowKind(plot);
  // Occupancy and year-below values are counts, so they get one decimal; every other summary kind
  // gets two.
  const int dec = IsOneDecimalKind(plot) ? 1 : 2;
  out.push_back(RightAlign(xstr, xwidth) + " " + RightAlign(si.YLabel, ywidth));
  std::string titles = Spaces(named ? 16 : 10);
  for (const char* t : kSummaryColumns) titles += " " + RightAlign(t, ypartwidth);
  out.push_back(titles);
  for (int k = 0; k < s.Count; ++k) {
    std::string row;
    if (named)
      row = RInt(s.X[k], 2) + " " + CutAndFill(model.PopList.Item(int(s.X[k])).Name.str(), 12, '.');
    else
      row = RInt(s.X[k], xpartwidth);
    // The order YBot, YLow, YMid, YUpp, YTop matches kSummaryColumns: minimum, mean minus one
    // S.D., mean, mean plus one S.D., maximum.
    for (double v : {s.YBot[k], s.YLow[k], s.YMid[k], s.YUpp[k], s.YTop[k]}) row += " " + RFixed(v, dec, ypartwidth);
    out.push_back(row);
  }
}

// Writes one row labelled with the last x, which is the final time step, so it needs at least one
// point; Print checks this. Each level is printed as a percent, so 0.05 becomes "5th".
void Percentiles(const TPlotSeries& s, std::vector<std::string>& out) {
  out.push_back("");
  out.push_back(Spaces(20) + "Percentiles of final total abundance");
  std::string levels = Spaces(8);
  for (double level : Percentage) levels += RFixed(level * 100, 0, 8) + "th ";
  out.push_back(levels);
  std::string row = RInt(s.X[s.Count - 1], xpartwidth);
  for (double p : s.Percentile) row += " " + RFixed(p, 2, ypartwidth);
  out.push_back(row);
}

// Fills the five summary columns for the harvest total: the extremes from MinSumHarv and
// MaxSumHarv, and SumHarv2 subtracted from and added to SumHarv for the two S.D. columns.
void HarvestTotals(const TVostrel& m, std::vector<std::string>& out) {
  out.push_back("");
  std::string row = RightAlign("TOTAL:", xpartwidth);
  for (double v : {double(m.MinSumHarv), double(m.SumHarv) - m.SumHarv2, double(m.SumHarv),
                   double(m.SumHarv) + m.SumHarv2, double(m.MaxSumHarv)})
    row += " " + RFixed(v, 2, ypartwidth);
  out.push_back(row);
}

// For pIntExt, YUpp[0] holds the mean of the per-replication minima that FillRiskCurve stores.
// Each row shows x, the curve YMid, and the band from YBot to YTop, with four decimals.
void RiskTable(const TPlotSeries& s, const TScaleInfo& si, PlotKind plot, std::vector<std::string>& out) {
  if (plot == pIntExt) {
    out.push_back("Expected minimum abundance = " + RFixed(s.YUpp[0], 1, 3));
    out.push_back("");
  }
  out.push_back(RightAlign(si.XLabel, xwidth) + " " + RightAlign(si.YLabel, 12) + "     95% confidence interval");
  for (int k = 0; k < s.Count; ++k)
    out.push_back(RFixed(s.X[k], 0, 10) + " " + RFixed(s.YMid[k], 4, 12) + " " + RFixed(s.YBot[k], 4, 15) + " " +
                  RFixed(s.YTop[k], 4, 8));
}

// YBot[1] is the median that FillTimeToCurve interpolates. It is 0 when the cumulative probability
// never reaches 0.5 within MaxDur, and below 1 only when the crossing falls inside the first time
// step.
void TimeToTable(const TVostrel& model, const TPlotSeries& s, const TScaleInfo& si, std::vector<std::string>& out) {
  const double median = s.YBot[1];
  if (median >= 1) out.push_back("Median time = " + RFixed(median, 1, 3) + " timestep(s)");
  else if (median > 0) out.push_back("Median time < 1 timestep");
  else out.push_back("Median time > " + std::to_string(model.MaxDur) + " timesteps");
  out.push_back("");
  out.push_back(RightAlign("Time", xwidth) + " " + RightAlign(si.YLabel, 12) +
                "  Cumulative Probability     95% confidence interval");
  // The columns are the probability of the bin (YMid), the cumulative probability (YTop), and its
  // band from YLow to YUpp.
  for (int k = 0; k < s.Count; ++k)
    out.push_back(RFixed(s.X[k], 0, 10) + " " + RFixed(s.YMid[k], 4, 12) + " " + RFixed(s.YTop[k], 4, 15) + " " +
                  RFixed(s.YLow[k], 4, 15) + " " + RFixed(s.YUpp[k], 4, 8));
}

// x and one curve: pHabitat with whole time steps, every other kind with two decimals.
void CurveTable(const TPlotSeries& s, const TScaleInfo& si, const std::string& xstr, int xDecimals,
                std::vector<std::string>& out) {
  out.push_back(RightAlign(xstr, xwidth) + " " + RightAlign(si.YLabel, 12));
  for (int k = 0; k < s.Count; ++k) out.push_back(RFixed(s.X[k], xDecimals, 10) + " " + RFixed(s.YMid[k], 4, 12));
}

// Fecundity comes from YMid and survival from YTop, both with seven decimals.
void VitalTable(const TPlotSeries& s, const std::string& xstr, std::vector<std::string>& out) {
  out.push_back(RightAlign(xstr, xwidth) + RightAlign("Fecundity", 12) + RightAlign("Survival", 12));
  for (int k = 0; k < s.Count; ++k)
    out.push_back(RFixed(s.X[k], 0, 10) + " " + RFixed(s.YMid[k], 7, 12) + " " + RFixed(s.YTop[k], 7, 12));
}

}  // namespace

// The order of the tests decides the layout: summary, risk, time-to, habitat and vital tables
// first, then the two-decimal curve for any remaining kind. HasNoTable kinds get only the header
// here. A first percentile of -1 marks percentiles as unavailable, so they are skipped.
void Print(const TVostrel& model, const TPlotSettings& settings, const TPlotSeries& s, TScaleInfo si, PlotKind plot,
           std::vector<std::string>& strings) {
  MakeReportHeader(model, settings, si, plot, strings, false);
  // The x label is cut to 10 characters, the width of the first column.
  const std::string xstr = CutToChars(si.XLabel, 10);
  if (IsSummaryTableKind(plot)) {
    SummaryTable(model, s, si, plot, xstr, strings);
    if (plot == pTraj && s.Percentile[0] >= 0 && s.Count > 0) Percentiles(s, strings);
    if (plot == pHarv) HarvestTotals(model, strings);
  } else if (IsRiskCurveKind(plot)) {
    RiskTable(s, si, plot, strings);
  } else if (IsTimeToKind(plot)) {
    TimeToTable(model, s, si, strings);
  } else if (plot == pHabitat) {
    CurveTable(s, si, xstr, 0, strings);
  } else if (plot == pVital) {
    VitalTable(s, xstr, strings);
  } else if (!HasNoTable(plot)) {
    CurveTable(s, si, xstr, 2, strings);
  }
}

}  // namespace vostrel
