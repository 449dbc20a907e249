#include "app/tool_eigen.h"

#include <memory>
#include <string>
#include <vector>

#include "app/tool_check.h"
#include "config/capacity.h"
#include "engine/analysis/eigen_report.h"
#include "engine/analysis/stage_analysis.h"
#include "model/vostrel.h"
#include "modelfile/result_codes.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

int EigenTool(const std::string& modelFile, int pop, bool csv, std::ostream& out) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TVostrel& m = *model;
  if (const int code = ReadModelReadyToRun(m, modelFile); code != kReadOk) return code;
  if (pop < 1 || pop > m.Pops) {
    ErrorMsg(Format("Population %d does not exist; the model has populations 1 to %d", {pop, m.Pops}));
    return 2;
  }
  TStageAnalysis analysis;
  if (!AnalyseStages(m, TStageAnalysisSource::PopulationMatrix, pop, analysis)) return 1;
  std::vector<std::string> lines;
  if (csv) {
    EigenCSVReport(m, analysis, lines);
  } else {
    EigenHeader(m, analysis, lines);
    PrintEigen(m, analysis, lines);
  }
  for (const std::string& line : lines) out << line << '\n';
  return 0;
}

}  // namespace vostrel
