#include "app/tool_support.h"

#include <exception>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "report/chart/kind_index.h"
#include "results/scale_info.h"
#include "util/output.h"

namespace vostrel {

namespace {

std::string Codes(int first, int last) {
  std::string codes;
  for (int k = first; k <= last; ++k) codes += std::string(codes.empty() ? "" : ", ") + CodePlotKind[k];
  return codes;
}

}  // namespace

PlotKind ParseKindArgument(const std::string& text) {
  if (!text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(text);
    return n >= 1 && n < PlotKindCount ? PlotKind(n) : nullpp;
  }
  return DecodePlotKind(text);
}

std::string KindCodesText(bool trajectories) {
  return "the result kinds are " + Codes(pTraj, pTimExp) + "; the display kinds are " + Codes(pDDR, pAverageResidence) +
         (trajectories ? std::string("; and ") + CodePlotKind[pSimTrajectories] : std::string());
}

int ReadModelForTool(const std::string& modelFile, TDocument& document) {
  try {
    return Input_Data(document, modelFile, false, std::string(), true);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return kReadModelError;
  }
}

bool ReadModelForKind(const std::string& modelFile, PlotKind plot, int index, TDocument& document, int& exitCode) {
  exitCode = ReadModelForTool(modelFile, document);
  if (ModelNotRead(exitCode)) return false;
  if (index < 0) return true;
  if (const std::string problem = CheckIndex(document.Model(), plot, index); !problem.empty()) {
    ErrorMsg(problem);
    exitCode = 2;
    return false;
  }
  document.PlotSettings()[plot].Index = uint32_t(index);
  return true;
}

bool ModelNotRead(int code) {
  return code == kReadEmptyName || code == kReadCannotOpen || code == kReadNotModelFile || code == kReadModelError;
}

}  // namespace vostrel
