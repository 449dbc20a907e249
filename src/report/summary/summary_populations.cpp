// The Populations section of the model summary: the parameter lists of the general group, the
// order of the groups, and the table of the lists that differ between populations.

#include <cmath>

#include "report/summary/model_summary_run.h"
#include "util/float_text.h"

namespace vostrel::summary_detail {

namespace {

bool IsOne(const std::string& text) { return IsInternalNumber(text) && InternalStrToFloatDef(text, 0.0) == 1.0; }

// The table totals the columns of these titles.
bool Totalled(const TParameterList& column) {
  return column.Title == "Initial abundance" || column.Title == "Carrying capacity (K)";
}

}  // namespace

void TSummaryRun::WritePopulations() {
  html.Line("<H1>Populations</H1>");
  TPopulationLists lists;
  WriteGeneralGroup(lists);
  WriteDensityDependenceGroup(lists);
  WriteCatastropheGroup(lists);
  WriteUserDefinedGroup(lists);
  if (m.Pops > 1 && !lists.Columns().empty()) WritePopulationTable(lists.Columns());
}

TParameterList TSummaryRun::PopulationList(const std::string& title,
                                           const std::function<std::string(const TPopulation&, int)>& entry) const {
  TParameterList list{title, {}};
  for (int i = 1; i <= m.Pops; ++i) list.Entries.push_back(entry(m.PopList.Item(i), i));
  return list;
}

void TSummaryRun::WriteGroup(const std::string& heading, const std::vector<std::string>& sentences) {
  if (sentences.empty()) return;
  html.Line("<H2>" + heading + "</H2>");
  for (const std::string& s : sentences) html.Line(s);
}

void TSummaryRun::WriteGeneralGroup(TPopulationLists& lists) {
  std::vector<std::string> general;
  auto store = [&](const std::string& title, const std::function<std::string(const TPopulation&)>& entry) {
    return lists.Store(PopulationList(title, [&](const TPopulation& p, int) { return entry(p); }), general);
  };
  // True when the text of every population passes `test`.
  auto all = [this](const std::function<bool(const TPopulation&)>& test) {
    for (int i = 1; i <= m.Pops; ++i)
      if (!test(m.PopList.Item(i))) return false;
    return true;
  };
  store("Population", [](const TPopulation& p) { return HtmlText(p.Name.str()); });
  if (m.Pops > 1) {
    store("X-coordinate", [this](const TPopulation& p) { return N.Standard(p.X_coord); });
    store("Y-coordinate", [this](const TPopulation& p) { return N.Standard(p.Y_coord); });
  }
  store("Initial abundance", [this](const TPopulation& p) { return HtmlText(N.RegionalText(p.InitAbund)); });
  if (m.SMats > 1)
    store("Stage matrix",
          [this](const TPopulation& p) { return HtmlText(m.Mult[std::size_t(p.Matrix)].MatName.str()); });
  if (!all([](const TPopulation& p) { return IsOne(p.RelFecStr); }))
    store("Relative fecundity", [this](const TPopulation& p) { return HtmlText(N.RegionalText(p.RelFecStr)); });
  if (m.Stages() > 1 && !all([](const TPopulation& p) { return IsOne(p.RelSurStr); }))
    store("Relative survival", [this](const TPopulation& p) { return HtmlText(N.RegionalText(p.RelSurStr)); });
  if (!all([](const TPopulation& p) { return IsOne(p.RelDispStr()) || Trim(p.RelDispStr()).empty(); }))
    store("Relative dispersal", [this](const TPopulation& p) { return HtmlText(N.RegionalText(p.RelDispStr())); });
  if (m.SDMats > 1 && m.MaxRep > 0)
    store("Std. dev. matrix",
          [this](const TPopulation& p) { return HtmlText(m.SDMult[std::size_t(p.SDMatrix)].SDMName.str()); });
  store("Local threshold", [this](const TPopulation& p) { return StandardText(p.LocalThrStr); });

  // The summation flags: a paragraph of their own, and a column when they differ.
  int included = 0;
  for (int i = 1; i <= m.Pops; ++i) included += m.PopList.Item(i).Sum ? 1 : 0;
  std::string summation;
  if (included == 0)
    summation = "No populations are included in the summation!";
  else if (included == m.Pops)
    summation =
        m.Pops == 1 ? "The population is included in the summation" : "All populations are included in the summation";
  else {
    std::vector<std::string> unused;  // a list that differs gives no sentence
    lists.Store(PopulationList("Include in summation", [](const TPopulation& p, int) { return BoolStr(p.Sum); }),
                unused);
    summation = included == 1 ? "Only 1 population is included in the summation"
                              : Format("Only %d populations are included in the summation", {included});
  }
  general.push_back("<P>" + summation);
  general.push_back("</P>");
  WriteGroup("General", general);
}

void TSummaryRun::WritePopulationTable(const std::vector<TParameterList>& columns) {
  html.Line("<P><BR></P>");
  html.Open("<TABLE BORDER=\"1\">");
  html.Open("<TR>");
  for (const TParameterList& c : columns) html.Line("<TD>" + c.Title + "</TD>");
  html.Close("</TR>");
  for (int i = 0; i < m.Pops; ++i) {
    html.Open("<TR>");
    for (const TParameterList& c : columns) html.Line("<TD>" + c.Entries[std::size_t(i)] + "</TD>");
    html.Close("</TR>");
  }
  bool anyTotal = false;
  for (std::size_t c = 1; c < columns.size(); ++c) anyTotal = anyTotal || Totalled(columns[c]);
  if (anyTotal) {
    html.Open("<TR>");
    html.Line("<TD>Total</TD>");
    for (std::size_t c = 1; c < columns.size(); ++c) {
      if (!Totalled(columns[c])) {
        html.Line("<TD> </TD>");
        continue;
      }
      double sum = 0.0;
      for (const std::string& e : columns[c].Entries) sum += N.ReadRegional(e, 0.0);
      html.Line("<TD>" + (sum == std::floor(sum) ? FixedHalfAway(sum, 0) : N.Standard(sum)) + "</TD>");
    }
    html.Close("</TR>");
  }
  html.Close("</TABLE>");
}

}  // namespace vostrel::summary_detail
