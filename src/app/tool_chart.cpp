#include "app/tool_chart.h"

#include <exception>
#include <memory>

#include "app/tool_support.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/chart/chart_file.h"
#include "results/scale_info.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

int ChartTool(const std::string& modelFile, const std::string& kind, int index, const std::string& outFile,
              const TChartColors& colors, const TStageChoice& stages) {
  const PlotKind plot = ParseKindArgument(kind);
  if (plot == nullpp) {
    ErrorMsg("Unknown kind \"" + kind + "\" for a chart; " + KindCodesText(true));
    return 2;
  }
  if (!SameText(ExtractFileExt(outFile), ".svg")) {
    ErrorMsg("The chart file \"" + outFile + "\" must end in .svg");
    return 2;
  }
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TDocument document(*model);
  if (int code = 0; !ReadModelForKind(modelFile, plot, index, document, code, stages)) return code;
  if (const std::string problem = OutputFileProblem(outFile, "chart file", {".svg"}, modelFile, model.get());
      !problem.empty()) {
    ErrorMsg(problem);
    return 2;
  }
  TPlotSettings& settings = document.PlotSettings();
  TScaleInfo scaleInfo = settings[plot];
  TChartOptions options;
  options.Colors = colors;
  try {
    return SaveChartSvg(*model, settings, scaleInfo, plot, outFile, options) ? 0 : 1;
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return kChartCannotWrite;
  }
}

}  // namespace vostrel
