// The program's chart of a kind as the SVG document the chart tool writes, for vostrel_chart().

#include <Rcpp.h>

#include "failure_r.h"

#include <string>
#include <vector>

#include "scripting/script_chart.h"
#include "scripting/script_model.h"

using namespace Rcpp;

// index -1, stage 0 and an empty element: the kind's defaults.
// [[Rcpp::export(name = ".vs_chart")]]
SEXP vs_chart(SEXP model, std::string kind, int index, int stage, std::vector<int> element) {
  return vostrel_r::Guard([&]() -> SEXP {
    vostrel::TScriptChartRequest request;
    request.Kind = kind;
    request.Index = index;
    request.Stage = stage;
    if (element.size() == 2) {
      request.ElementRow = element[0];
      request.ElementColumn = element[1];
    }
    return wrap(vostrel::ScriptChartSvg(vostrel_r::Model(model).Model(), request));
  });
}

// The kinds' codes and titles, and whether each needs the results of a run.
// [[Rcpp::export(name = ".vs_chart_kinds")]]
DataFrame vs_chart_kinds() {
  std::vector<std::string> codes, titles;
  std::vector<bool> results;
  for (const vostrel::TScriptChartKind& k : vostrel::ScriptChartKinds()) {
    codes.push_back(k.Code);
    titles.push_back(k.Title);
    results.push_back(k.NeedsResults);
  }
  return DataFrame::create(_["kind"] = codes, _["title"] = titles, _["needs_results"] = results,
                           _["stringsAsFactors"] = false);
}
