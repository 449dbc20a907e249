#include "scripting/script_tables.h"

#include <cmath>

#include "scripting/script_error.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

using K = TScriptColumn::TKind;

TScriptColumn Column(std::string name, std::vector<double> numbers, K kind = K::Real) {
  TScriptColumn c;
  c.Name = std::move(name);
  c.Numbers = std::move(numbers);
  c.Kind = kind;
  // A time axis in units other than whole steps stays real.
  if (kind == K::Whole)
    for (double v : c.Numbers)
      if (v != std::floor(v)) c.Kind = K::Real;
  return c;
}

TScriptTable SummaryTable(const TScriptSummary& s) {
  return {Column("time", s.X, K::Whole), Column("mean", s.Mean), Column("sd", s.SD), Column("minimum", s.Minimum),
          Column("maximum", s.Maximum)};
}

TScriptTable RiskTable(const TScriptRiskCurve& c) {
  return {Column("threshold", c.Threshold), Column("probability", c.Probability), Column("lower", c.Lower),
          Column("upper", c.Upper)};
}

TScriptTable TimeTable(const TScriptTimeCurve& c) {
  return {Column("time", c.Time, K::Whole), Column("probability", c.Probability),
          Column("cumulative", c.Cumulative), Column("lower", c.Lower), Column("upper", c.Upper)};
}

// Every population's stages, one after the other.
TScriptTable StagesTable(const std::vector<TScriptSummary>& pops) {
  std::vector<double> pop;
  TScriptSummary all;
  for (std::size_t p = 0; p < pops.size(); ++p) {
    const TScriptSummary& s = pops[p];
    pop.insert(pop.end(), s.X.size(), double(p + 1));
    for (auto [to, from] : {std::pair{&all.X, &s.X}, {&all.Mean, &s.Mean}, {&all.SD, &s.SD},
                            {&all.Minimum, &s.Minimum}, {&all.Maximum, &s.Maximum}})
      to->insert(to->end(), from->begin(), from->end());
  }
  return {Column("population", pop, K::Whole), Column("stage", all.X, K::Whole), Column("mean", all.Mean),
          Column("sd", all.SD), Column("minimum", all.Minimum), Column("maximum", all.Maximum)};
}

TScriptTable DeclineTable(const TScriptRiskCurve& c) {
  TScriptTable t = RiskTable(c);
  t[0].Name = "percent_decline";
  return t;
}

TScriptTable PopulationTable(const TScriptSummary& s) {
  TScriptTable t = SummaryTable(s);
  t[0].Name = "population";
  return t;
}

// Every population's trajectory, one after the other.
TScriptTable TrajectoriesTable(const std::vector<TScriptSummary>& pops) {
  TScriptTable all = {Column("population", {}, K::Whole), Column("time", {}, K::Whole), Column("mean", {}),
                      Column("sd", {}), Column("minimum", {}), Column("maximum", {})};
  for (std::size_t p = 0; p < pops.size(); ++p) {
    TScriptTable one = SummaryTable(pops[p]);
    all[0].Numbers.insert(all[0].Numbers.end(), pops[p].X.size(), double(p + 1));
    for (std::size_t c = 0; c < one.size(); ++c)
      all[c + 1].Numbers.insert(all[c + 1].Numbers.end(), one[c].Numbers.begin(), one[c].Numbers.end());
    if (one[0].Kind == K::Real) all[1].Kind = K::Real;
  }
  return all;
}

}  // namespace

const std::vector<std::string>& ScriptResultKinds() {
  static const std::vector<std::string> kinds = {
      "trajectory",         "occupancy",          "harvest",
      "interval_extinction", "terminal_extinction", "interval_explosion",
      "terminal_explosion", "quasi_extinction_time", "quasi_explosion_time",
      "final_stages",       "population_trajectories", "local_occupancy",
      "local_extinction_duration", "interval_decline", "terminal_decline",
      "harvest_risk"};
  return kinds;
}

TScriptTable ScriptResultTable(const TScriptResults& r, const std::string& kind) {
  if (kind == "trajectory") return SummaryTable(r.Trajectory);
  if (kind == "occupancy") return SummaryTable(r.Occupancy);
  if (kind == "harvest") return SummaryTable(r.Harvest);
  if (kind == "interval_extinction") return RiskTable(r.IntervalExtinction);
  if (kind == "terminal_extinction") return RiskTable(r.TerminalExtinction);
  if (kind == "interval_explosion") return RiskTable(r.IntervalExplosion);
  if (kind == "terminal_explosion") return RiskTable(r.TerminalExplosion);
  if (kind == "quasi_extinction_time") return TimeTable(r.QuasiExtinction);
  if (kind == "quasi_explosion_time") return TimeTable(r.QuasiExplosion);
  if (kind == "final_stages") return StagesTable(r.FinalStages);
  if (kind == "population_trajectories") return TrajectoriesTable(r.PopulationTrajectories);
  if (kind == "local_occupancy") return PopulationTable(r.LocalOccupancy);
  if (kind == "local_extinction_duration") return PopulationTable(r.LocalExtinctionDuration);
  if (kind == "interval_decline") return DeclineTable(r.IntervalDecline);
  if (kind == "terminal_decline") return DeclineTable(r.TerminalDecline);
  if (kind == "harvest_risk") return RiskTable(r.HarvestRisk);
  std::string kinds;
  for (const std::string& k : ScriptResultKinds()) kinds += (kinds.empty() ? "" : ", ") + k;
  const std::string text = "Unknown kind of results \"" + kind + "\"; the kinds are " + kinds;
  throw EScriptError(TScriptErrorKind::Key, text, {text});
}

TScriptTable ScriptStudyTable(const TStudyTable& table) {
  TScriptTable columns;
  for (const TStudyColumn& c : table.Columns) {
    TScriptColumn column;
    column.Name = c.Name;
    column.Kind = c.IsText ? K::Text : c.Name == "Rank" ? K::Whole : K::Real;
    column.Numbers = c.Numbers;
    column.Texts = c.Texts;
    columns.push_back(std::move(column));
  }
  return columns;
}

namespace {

std::vector<std::string> CsvCells(const std::string& line) {
  std::vector<std::string> cells(1);
  for (char c : line) {
    if (c == ',') cells.emplace_back();
    else if (c != '\r') cells.back() += c;
  }
  return cells;
}

bool WholeText(const std::string& text) {
  std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

TScriptTable ScriptCsvTable(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < csv.size()) {
    std::size_t end = csv.find('\n', start);
    if (end == std::string::npos) end = csv.size();
    if (end > start && csv.compare(start, end - start, "\r") != 0) rows.push_back(CsvCells(csv.substr(start, end - start)));
    start = end + 1;
  }
  TScriptTable table;
  if (rows.empty()) return table;
  for (std::size_t c = 0; c < rows[0].size(); ++c) {
    TScriptColumn column;
    column.Name = rows[0][c];
    bool numbers = true, whole = true;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const std::string cell = c < rows[r].size() ? rows[r][c] : std::string();
      column.Texts.push_back(cell);
      whole = whole && WholeText(cell);
      numbers = numbers && (cell.empty() || IsInternalNumber(cell));
      column.Numbers.push_back(cell.empty() || !numbers ? std::nan("") : InternalStrToFloatDef(cell, std::nan("")));
    }
    column.Kind = !numbers ? K::Text : whole ? K::Whole : K::Real;
    if (column.Kind == K::Text) column.Numbers.clear();
    else column.Texts.clear();
    table.push_back(std::move(column));
  }
  return table;
}

}  // namespace vostrel
