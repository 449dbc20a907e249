// The stage structure of the model summary: the stage-specific parameters, the sex structure,
// the stage matrices and the constraints.

#include "report/summary/model_summary_run.h"
#include "util/float_text.h"

namespace vostrel::summary_detail {

namespace {

// One parameter of the stages: its table title, the name its "For all stages" sentence uses,
// a value per stage and the value that needs no mention.
struct TStageColumn {
  std::string Title;
  std::string Sentence;
  std::vector<std::string> Values;
  std::string Default;
  bool AllEqualTo(const std::string& value) const {
    for (const std::string& v : Values)
      if (v != value) return false;
    return true;
  }
};

}  // namespace

void TSummaryRun::WriteStageStructure() {
  html.Line("<H1>Stage structure</H1>");
  html.Line(m.Stages() == 1 ? "<P>There is 1 stage</P>" : "<P>There are " + std::to_string(m.Stages()) + " stages</P>");
  WriteStageParameters();
  if (TwoSexes()) WriteSexStructure();
  WriteStageMatrices();
  WriteConstraints();
}

void TSummaryRun::WriteStageParameters() {
  // A number the stage record keeps as text; -1 when it is not one.
  auto stageNumber = [this](const std::string& text) { return N.General(InternalStrToFloatDef(text, -1.0), 12); };
  std::vector<TStageColumn> columns;
  auto add = [&](const char* title, const char* sentence, const std::string& def, auto value) {
    TStageColumn c{title, sentence, {}, def};
    for (int s = 1; s <= m.Stages(); ++s) c.Values.push_back(value(m.StProp[std::size_t(s)]));
    columns.push_back(std::move(c));
  };
  if (m.Pops > 1)
    add("Relative<BR>Dispersal", "Relative dispersal", N.General(1.0, 12),
        [&](const StagePropType& p) { return stageNumber(p.StMigStr.str()); });
  if (m.PopManList.CountManageKind(PopManageKind::Harvest) > 0)
    add("Average<BR>Weight", "Average weight", N.General(1.0, 12),
        [&](const StagePropType& p) { return stageNumber(p.WeightStr.str()); });
  add("Exclude", "Exclude", BoolStr(false), [](const StagePropType& p) { return BoolStr(p.Exclude); });
  if (m.DDBasis == DDBasisType::SelectedStages)
    add("Basis for<BR>Density Dependence", "Basis for density dependence", BoolStr(true),
        [](const StagePropType& p) { return BoolStr(p.BasisForDD); });
  if (TwoSexes())
    add("Breeding", "Breeding", N.General(1.0, 1), [&](const StagePropType& p) { return N.General(p.Breeding, 1); });

  // Columns at their default need no mention; a column with one value for every stage
  // becomes a sentence.
  std::vector<TStageColumn> table;
  std::vector<std::string> sentences;
  for (const TStageColumn& c : columns) {
    if (c.AllEqualTo(c.Default)) continue;
    if (c.AllEqualTo(c.Values.front()))
      sentences.push_back("<P>" + c.Sentence + "=" + c.Values.front() + "</P>");
    else
      table.push_back(c);
  }
  if (!sentences.empty()) {
    html.Line("<BR>");
    html.Line("<P><B><I>For all stages:</I></B></P>");
    BeginIndentedBlock();
    for (const std::string& sentence : sentences) html.Line(sentence);
    EndIndentedBlock();
  }
  if (table.empty()) return;
  html.Line("<P><BR>Stage-specific parameters</P>");
  BeginIndentedBlock();
  html.Open("<TABLE BORDER=\"1\">");
  html.Open("<TR>");
  html.Line("<TD><B><I>Stage</I></B></TD>");
  for (const TStageColumn& c : table) html.Line("<TD><B><I>" + c.Title + "</I></B></TD>");
  html.Close("</TR>");
  for (int s = 1; s <= m.Stages(); ++s) {
    html.Open("<TR>");
    html.Line("<TD>" + StageName(s) + "</TD>");
    for (const TStageColumn& c : table) html.Line("<TD>" + c.Values[std::size_t(s - 1)] + "</TD>");
    html.Close("</TR>");
  }
  // The inner table and the cell that holds it end on one line.
  html.Close("</TABLE></TD>");
  html.IndentMinus();
  html.Close("</TR>");
  html.Close("</TABLE>");
}

void TSummaryRun::WriteSexStructure() {
  // The mates per male or female as the model shows them, in the page's number format.
  auto mates = [this](float value) {
    return value < 0.0f ? std::string("unlimited") : FloatToStrFixed(value, 15, 2, N.DecimalSeparator());
  };
  html.Line("<H2>Sex structure</H2>");
  html.Line("<P>Both females and males</P>");
  html.Line("<P>" + std::to_string(m.FemaleStages) + " female stages</P>");
  switch (m.MatingSystem) {
    case MatingSystemType::Monogamous:
      html.Line("<P>Mating system: monogamous<P>");
      break;
    case MatingSystemType::Polygynous:
      html.Line("<P>Mating system: polygynous (" + mates(m.FemalesPerMale) + " females per male)");
      break;
    case MatingSystemType::Polyandrous:
      html.Line("<P>Mating system: polyandrous (" + mates(m.MalesPerFemale) + " males per female)");
      break;
  }
}

void TSummaryRun::WriteStageMatrices() {
  if (m.Stages() == 1) {
    html.Line("<P>Unstructured (scalar) model</P>");
    html.Line("<P>R=" + N.Fixed(m.StMat[1](1, 1), 15, 3) + ", st. dev.=" + N.Fixed(m.SDevMat[1](1, 1), 15, 3));
    return;
  }
  html.Line("<H2>Stage matrix</H2>");
  for (int i = 1; i <= m.SMats; ++i) {
    WriteStageTable("<B>" + HtmlText(m.Mult[std::size_t(i)].MatName.str()) + "</B>", m.StMat[std::size_t(i)]);
    if (i < m.SMats) html.Line("<BR>");
  }
}

void TSummaryRun::WriteConstraints() {
  const TCDoubleMatrix& constraints = m.ConstraintsMatrix;
  const bool empty = constraints.Rows() == 0 || constraints.Columns() == 0;
  if (m.Stages() == 1 && (empty || constraints.RCCells(1, 1) == 0.0)) return;
  html.Line("<H2>Constraints</H2>");
  if (m.Override) {
    html.Line("<P>Constraints are ignored.</P>");
  } else if (empty) {
    html.Line("<P>Constraints matrix is empty</P>");
  } else {
    html.Line("<P>Proportion of each stage matrix element that is survival (as opposed to fecundity)</P>");
    WriteStageTable("&nbsp;", [&constraints](std::size_t row, std::size_t col) {
      return constraints.RCCells(uint32_t(row), uint32_t(col));
    });
  }
}

std::string TSummaryRun::StageNameBackgroundColor() const { return TwoSexes() ? " BGCOLOR=\"#E6E6E6\"" : ""; }

std::string TSummaryRun::SexColor(int row, int col) const {
  if (!TwoSexes()) return "";
  const int females = int(m.FemaleStages);
  const bool maleRow = row > females, maleCol = col > females;
  const bool polyandrous = m.MatingSystem == MatingSystemType::Polyandrous;
  const char* color;
  if (!maleRow && !maleCol)
    color = polyandrous ? "#A6FFFF" : "#99FF99";
  else if (!maleRow)
    color = polyandrous ? "#FFFF99" : "#969696";
  else if (!maleCol)
    color = polyandrous ? "#969696" : "#FFFF99";
  else
    color = polyandrous ? "#99FF99" : "#A6FFFF";
  return std::string(" BGCOLOR=\"") + color + "\"";
}

void TSummaryRun::WriteStagesTableHeaderRow(const std::string& upperLeftCell) {
  html.Open("<TR>");
  html.Line("<TD>" + upperLeftCell + "</TD>");
  for (int s = 1; s <= m.Stages(); ++s) html.Line("<TD" + StageNameBackgroundColor() + ">" + StageName(s) + "</TD>");
  html.Close("</TR>");
}

}  // namespace vostrel::summary_detail
