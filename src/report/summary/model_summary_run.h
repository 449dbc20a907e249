#pragma once
// Internal to the model summary: the state of writing one page and its sections, each in the
// source file of its subject (general information and management, stage structure,
// stochasticity, initial abundances and spatial structure, populations).

#include <functional>
#include <string>
#include <vector>

#include "model/vostrel.h"
#include "report/summary/html_lines.h"
#include "report/summary/model_summary.h"
#include "report/summary/summary_numbers.h"
#include "report/summary/summary_population_lists.h"

namespace vostrel::summary_detail {

// The indentation cell of the tables that indent a block: five non-breaking spaces.
inline constexpr const char* kIndentCell = "<TD>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</TD>";

class TSummaryRun {
 public:
  TSummaryRun(const TVostrel& model, const TSummaryContext& context) : m(model), ctx(context), N(context.Numbers) {}
  // The whole page, section by section.
  std::string Page();

 private:
  // model_summary.cpp
  void WriteHtmlHeader();
  void WriteGeneralInformation();
  void WritePopulationManagement();
  void WriteHtmlFooter();
  // A block indented by a table of one row: the indentation cell, then a cell with the block.
  void BeginIndentedBlock();
  void EndIndentedBlock();

  // summary_stages.cpp
  void WriteStageStructure();
  void WriteStageParameters();
  void WriteSexStructure();
  void WriteStageMatrices();
  void WriteConstraints();
  bool TwoSexes() const { return m.SexStructure == SexStructureType::TwoSexes; }
  std::string StageNameBackgroundColor() const;
  std::string SexColor(int row, int col) const;
  std::string StageName(int stage) const { return HtmlText(m.StProp[std::size_t(stage)].StName.str()); }
  void WriteStagesTableHeaderRow(const std::string& upperLeftCell);
  // A stage-by-stage table: the header row, then one row per destination stage with a value
  // per source stage (in the standard format) in the cells of SexColor.
  template <class Matrix>
  void WriteStageTable(const std::string& upperLeftCell, const Matrix& values);

  // summary_stochasticity.cpp
  void WriteStochasticity();
  void WriteStdDevMatrices();
  void WriteCatastrophes();
  void WriteCatastrophe(int k);
  void WriteCatastropheMultipliers(int k);

  // summary_spatial.cpp
  void WriteInitialAbundances();
  void WriteSpacialStructure();
  void WriteDispersal();
  void WriteDispersalMatrix();
  void WriteCorrelation();
  std::string DistanceFunctionText(const std::string& name, const TriFunctionType& f) const;

  // summary_populations.cpp
  void WritePopulations();
  void WriteGeneralGroup(TPopulationLists& lists);
  void WritePopulationTable(const std::vector<TParameterList>& columns);
  // The list of one entry per population; `entry` receives the population and its number.
  TParameterList PopulationList(const std::string& title,
                                const std::function<std::string(const TPopulation&, int)>& entry) const;
  // The group's heading and its sentences, when it has any.
  void WriteGroup(const std::string& heading, const std::vector<std::string>& sentences);
  // A number the model keeps as text in the internal format (0 when empty), in the standard
  // format.
  std::string StandardText(const std::string& text) const { return N.Standard(InternalStrToFloatDef(text, 0.0)); }

  // summary_population_groups.cpp
  void WriteDensityDependenceGroup(TPopulationLists& lists);
  void WriteCatastropheGroup(TPopulationLists& lists);
  void WriteUserDefinedGroup(TPopulationLists& lists);

  const TVostrel& m;
  const TSummaryContext& ctx;
  TSummaryNumbers N;
  THtmlLines html;
};

template <class Matrix>
void TSummaryRun::WriteStageTable(const std::string& upperLeftCell, const Matrix& values) {
  html.Open("<TABLE BORDER=\"1\">");
  WriteStagesTableHeaderRow(upperLeftCell);
  for (int row = 1; row <= m.Stages(); ++row) {
    html.Open("<TR>");
    html.Line("<TD" + StageNameBackgroundColor() + ">" + StageName(row) + "</TD>");
    for (int col = 1; col <= m.Stages(); ++col)
      html.Line("<TD" + SexColor(row, col) + ">" + N.Standard(double(values(std::size_t(row), std::size_t(col)))) +
                "</TD>");
    html.Close("</TR>");
  }
  html.Close("</TABLE>");
}

}  // namespace vostrel::summary_detail
