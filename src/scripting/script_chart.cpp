#include "scripting/script_chart.h"

#include <cctype>

#include "model/vostrel.h"
#include "report/chart/chart_file.h"
#include "report/chart/kind_argument.h"
#include "results/scale_info.h"
#include "scripting/script_error.h"
#include "scripting/script_messages.h"

namespace vostrel {

namespace {

// "RateOfIncrease" as "Rate of increase", for the kinds whose chart makes its title as it draws.
std::string Words(const std::string& code) {
  std::string words;
  for (char c : code) {
    if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) {
      words += ' ';
      c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    words += c;
  }
  return words;
}

}  // namespace

std::string ScriptChartSvg(TVostrel& model, const TPlotSettings& settings, const TScriptChartRequest& request) {
  const PlotKind plot = ParseKindArgument(request.Kind);
  if (plot == nullpp || plot == pSimTrajectories)
    throw EScriptError(TScriptErrorKind::Value,
                       "Unknown kind \"" + request.Kind + "\" for a chart; " + KindCodesText(false));
  if (request.Index < -1)
    throw EScriptError(TScriptErrorKind::Value, "index " + std::to_string(request.Index) + " is out of range for " +
                                                    CodePlotKind[plot] + "; leave it out for the default");
  if (request.Stage < 0 || request.ElementRow < 0 || request.ElementColumn < 0 ||
      (request.ElementRow > 0) != (request.ElementColumn > 0))
    throw EScriptError(TScriptErrorKind::Value,
                       "stage and element take stage numbers from 1 to " + std::to_string(model.Stages()) +
                           " (element: row and column)");
  // A copy: drawing widens an automatic chart's ranges in the settings, and the next chart
  // must start where the chart tool starts.
  TPlotSettings used = settings;
  TScaleInfo& si = used[plot];
  const TStageChoice stages{request.Stage, request.ElementRow, request.ElementColumn};
  if (const std::string problem = SelectKindChoice(model, plot, request.Index, stages, si, {"stage", "element"});
      !problem.empty())
    throw EScriptError(TScriptErrorKind::Value, problem);
  TScriptMessages messages;
  std::string document;
  bool drawn = false;
  {
    const TMessageRoute route(messages);
    TScaleInfo scaleInfo = si;
    drawn = ChartSvgDocument(model, used, scaleInfo, plot, TChartOptions{}, document);
  }
  if (!drawn)
    throw EScriptError(TScriptErrorKind::Run, std::string("The chart of ") + CodePlotKind[plot] + " cannot be shown",
                       messages.Take());
  return document;
}

std::string ScriptChartSvg(TVostrel& model, const TScriptChartRequest& request) {
  return ScriptChartSvg(model, TPlotSettings{}, request);
}

std::vector<TScriptChartKind> ScriptChartKinds() {
  std::vector<TScriptChartKind> kinds;
  for (int k = pDDR; k <= pTimExp; ++k) {
    std::string title = InitialOut()[PlotKind(k)].Title;
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.empty()) title = Words(CodePlotKind[k]);
    kinds.push_back({CodePlotKind[k], title, IsResultKind(PlotKind(k))});
  }
  return kinds;
}

}  // namespace vostrel
