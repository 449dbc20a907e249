#include "app/tool_report.h"

#include <exception>
#include <memory>
#include <vector>

#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "results/plotting.h"
#include "results/scale_info.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

std::string ResultKindCodes() {
  std::string codes;
  for (int k = pTraj; k <= pTimExp; ++k) codes += std::string(codes.empty() ? "" : ", ") + CodePlotKind[k];
  return codes;
}

// Codes with which nothing usable of the model was read.
bool NotRead(int code) {
  return code == kReadEmptyName || code == kReadCannotOpen || code == kReadNotModelFile || code == kReadModelError;
}

}  // namespace

int ReportTool(const std::string& modelFile, const std::string& kind, int index, bool csv, std::ostream& out) {
  const PlotKind plot = DecodePlotKind(kind);
  if (!IsResultKind(plot)) {
    ErrorMsg("Unknown result kind \"" + kind + "\"; the result kinds are " + ResultKindCodes());
    return 2;
  }
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  // The model file's scale file goes into the document's settings, as for a result window.
  TDocument document(*model);
  TPlotSettings& settings = document.PlotSettings();
  int code = kReadOk;
  try {
    code = Input_Data(document, modelFile, false, std::string(), true);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return kReadModelError;
  }
  if (NotRead(code)) return code;
  if (index >= 0) settings[plot].Index = uint32_t(index);
  TScaleInfo scaleInfo = settings[plot];
  std::vector<std::string> lines;
  TPlotting plotting(*model, settings);
  if (!plotting.Plotting(scaleInfo, lines, plot, csv ? OutputKind::MakeCSV : OutputKind::DisplayNumbers, true))
    return 1;
  for (const std::string& line : lines) out << line << '\n';
  return 0;
}

}  // namespace vostrel
