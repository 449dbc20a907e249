#include "app/tool_report.h"

#include <memory>
#include <vector>

#include "app/tool_support.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/chart/kind_report.h"
#include "results/scale_info.h"
#include "util/output.h"

namespace vostrel {

int ReportTool(const std::string& modelFile, const std::string& kind, int index, bool csv, std::ostream& out,
               const TStageChoice& stages) {
  const PlotKind plot = ParseKindArgument(kind);
  if (!HasReport(plot)) {
    ErrorMsg("Unknown kind \"" + kind + "\" for a report; " + KindCodesText(false));
    return 2;
  }
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TDocument document(*model);
  if (int code = 0; !ReadModelForKind(modelFile, plot, index, document, code, stages)) return code;
  TPlotSettings& settings = document.PlotSettings();
  std::vector<std::string> lines;
  if (!KindReport(*model, settings, plot, csv, lines, true)) return 1;
  for (const std::string& line : lines) out << line << '\n';
  return 0;
}

}  // namespace vostrel
