#include "scenario/scenario_study.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "model/vostrel.h"
#include "scenario/parameter_use.h"
#include "scenario/scenario_runner.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The most decimals a grid value keeps: enough for any step typed, few enough to drop the
// noise of binary fractions.
constexpr int kGridDecimals = 12;

bool ParseNumber(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (!IsInternalNumber(t)) return false;
  value = InternalStrToFloatDef(t, 0);
  return true;
}

// The file name a kept scenario model gets.
std::string KeptModel(const TStudyProgress& progress, const std::string& suffix) {
  if (progress.KeepFolder.empty()) return {};
  return progress.KeepFolder + progress.KeepBase + "-" + suffix + ".mp";
}

bool GoOn(const TStudyProgress& progress, int done, int total, const std::string& what) {
  return !progress.Step || progress.Step(done, total, what);
}

bool UsesDD(const TVostrel& m, std::initializer_list<DDType> types) {
  for (int i = 1; i <= m.Pops; ++i)
    if (std::find(types.begin(), types.end(), m.LocalDensityDependence(m.PopList.Item(i).DensDep)) != types.end())
      return true;
  return false;
}

}  // namespace

std::vector<double> TSweepAxis::Values() const {
  if (!Listed.empty()) return Listed;
  std::vector<double> values;
  const double step = Count > 1 ? (To - From) / (Count - 1) : 0.0;
  const int decimals =
      std::max({SignificantDecimalPlaces(kGridDecimals, From), SignificantDecimalPlaces(kGridDecimals, To),
                SignificantDecimalPlaces(kGridDecimals, step)});
  const double scale = std::pow(10.0, decimals);
  for (int i = 0; i < Count; ++i) {
    const double v = From + step * i;
    // Beyond 2^53 the scaled value has no fraction left to round.
    values.push_back(std::fabs(v * scale) < 9.0e15 ? std::round(v * scale) / scale : v);
  }
  if (Count > 1) values.back() = To;  // exactly, whatever the rounding of the steps
  return values;
}

bool ParseSweepAxis(const std::string& text, const TVostrel& model, TSweepAxis& axis, std::string& error) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) {
    error = "\"" + text + "\": a sweep is written NAME=FROM:TO:COUNT";
    return false;
  }
  if (!ParseScenarioParameter(text.substr(0, eq), model, axis.Parameter, error)) return false;
  std::string rest = text.substr(eq + 1);
  const std::vector<std::string> parts = [&] {
    std::vector<std::string> p;
    std::size_t start = 0, colon = 0;
    while ((colon = rest.find(':', start)) != std::string::npos) {
      p.push_back(rest.substr(start, colon - start));
      start = colon + 1;
    }
    p.push_back(rest.substr(start));
    return p;
  }();
  const std::string form =
      "\"" + text + "\": a sweep is written NAME=FROM:TO:COUNT (numbers, COUNT from 1 to 1000) or NAME=V1,V2,...";
  double count = 0;
  if (parts.size() == 1) {
    // The values themselves.
    std::string list = parts[0] + ",";
    for (std::size_t start = 0, comma = 0; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) {
      double v = 0;
      if (!ParseNumber(list.substr(start, comma - start), v) || axis.Listed.size() >= 1000) {
        error = form;
        return false;
      }
      axis.Listed.push_back(v);
    }
    axis.Count = int(axis.Listed.size());
  } else if (parts.size() != 3 || !ParseNumber(parts[0], axis.From) || !ParseNumber(parts[1], axis.To) ||
             !ParseNumber(parts[2], count) || count < 1 || count > 1000 || count != std::floor(count)) {
    error = form;
    return false;
  } else {
    axis.Count = int(count);
  }
  for (double v : axis.Values())
    if (std::string e = ParameterRangeError(axis.Parameter, v); !e.empty()) {
      error = e;
      return false;
    }
  return true;
}

bool ParseSweepAxes(const std::vector<std::string>& texts, const TVostrel& model, std::vector<TSweepAxis>& axes,
                    std::string& error) {
  axes.assign(texts.size(), {});
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (!ParseSweepAxis(texts[i], model, axes[i], error)) return false;
  return true;
}

std::vector<std::string> SweepKeptModels(const TStudyProgress& progress, int total) {
  std::vector<std::string> files;
  for (int n = 1; n <= total && !progress.KeepFolder.empty(); ++n)
    files.push_back(KeptModel(progress, "S" + std::to_string(n)));
  return files;
}

TSweepResult RunSweep(TScenarioRunner& runner, const std::vector<TSweepAxis>& axes, const TStudyProgress& progress) {
  TSweepResult result;
  auto refuse = [&result](const std::string& e) {
    result.Error = e;
    result.Refused = true;
    return result;
  };
  std::vector<const TScenarioParameter*> swept;
  for (const TSweepAxis& a : axes) swept.push_back(&a.Parameter);
  if (std::string e = SharedValueError(swept, "swept"); !e.empty()) return refuse(e);
  std::vector<std::vector<double>> values;
  int64_t total = 1;
  for (std::size_t a = 0; a < axes.size(); ++a) {
    values.push_back(axes[a].Values());
    total = std::min<int64_t>(total * axes[a].Count, kMaxScenarios + 1);
  }
  if (total > kMaxScenarios)
    return refuse("more than " + std::to_string(kMaxScenarios) + " scenarios; sweep fewer values");
  result.Total = int(total);
  for (const TSweepAxis& a : axes)
    if (std::string notice = ParameterUseNotice(runner.Base(), a.Parameter); !notice.empty())
      result.Notices.push_back(notice);
  // Each value on its own first: a refusal names the one value at fault.
  for (std::size_t a = 0; a < axes.size(); ++a)
    for (double v : values[a])
      if (std::string e = runner.Check({{&axes[a].Parameter, v, false}}); !e.empty()) return refuse(e);
  // Every combination, the last axis fastest.
  auto combination = [&](int n) {
    std::vector<TScenarioChange> changes;
    for (std::size_t a = axes.size(); a-- > 0; n /= axes[a].Count)
      changes.insert(changes.begin(), {&axes[a].Parameter, values[a][std::size_t(n % axes[a].Count)], false});
    return changes;
  };
  // Values that pass alone may still clash together (two elements of one matrix column).
  if (axes.size() > 1)
    for (int n = 0; n < result.Total; ++n)
      if (std::string e = runner.Check(combination(n)); !e.empty()) return refuse(e);
  for (int n = 1; n <= result.Total; ++n) {
    const std::vector<TScenarioChange> changes = combination(n - 1);
    TScenarioRow row;
    std::string what;
    for (const TScenarioChange& c : changes) {
      row.Values.push_back(c.Value);
      what += (what.empty() ? "" : " ") + c.Text();
    }
    std::string error;
    if (!runner.Run(changes, KeptModel(progress, "S" + std::to_string(n)), row.Measures, error)) {
      result.Error = what + ": " + error;
      return result;
    }
    result.Rows.push_back(row);
    if (!GoOn(progress, n, result.Total, what)) break;
  }
  return result;
}

std::vector<std::string> DefaultSensitivityParameters(const TVostrel& m) {
  std::vector<std::string> names = {"N0"};
  using D = DDType;
  if (UsesDD(m, {D::Logistic, D::Bevholt, D::Ceiling, D::LogAllee, D::BHAllee, D::CeAllee})) names.push_back("K");
  if (UsesDD(m, {D::Logistic, D::Bevholt, D::LogAllee, D::BHAllee})) names.push_back("Rmax");
  names.insert(names.end(), {"RelFec", "RelSur"});
  if (m.MaxRep > 0 && m.SumOfUsedStdDevMatrixValues() > 0) names.insert(names.end(), {"RelVarFec", "RelVarSur"});
  bool kSD = false;
  for (int i = 1; i <= m.Pops; ++i) kSD = kSD || InternalStrToFloatDef(Trim(m.PopList.Item(i).KSDStr), 0) > 0;
  if (kSD) names.push_back("KSD");
  if (m.Pops > 1 && m.Map_Migr) names.push_back("DispA");
  if (m.Pops > 1 && m.Map_Corr) names.push_back("CorrA");
  for (int i = 1; i <= m.NPopManage(); ++i) {
    const TPopMan& a = m.PopManList.Item(i);
    if (!a.Active) continue;
    const char* kind = a.Manage == PopManageKind::Harvest  ? "Harvest"
                       : a.Manage == PopManageKind::Introd ? "Introduction"
                                                           : nullptr;
    if (kind && std::find(names.begin(), names.end(), kind) == names.end()) names.push_back(kind);
  }
  const bool cat1 = m.Cat1().IsUsed(m.PopList, 1), cat2 = m.Cat2().IsUsed(m.PopList, 2);
  if (cat1) names.push_back("Cat1Prob");
  if (cat2) names.push_back("Cat2Prob");
  // Only those that can be varied in this model (not from data files).
  std::vector<std::string> usable;
  for (const std::string& n : names) {
    TScenarioParameter p;
    std::string error;
    if (ParseScenarioParameter(n, m, p, error)) usable.push_back(n);
  }
  return usable;
}

bool ParseSensitivityParameters(const std::vector<std::string>& names, const TVostrel& model,
                                std::vector<TScenarioParameter>& parameters, std::string& error) {
  parameters.clear();
  for (const std::string& n : names.empty() ? DefaultSensitivityParameters(model) : names) {
    parameters.emplace_back();
    if (!ParseScenarioParameter(n, model, parameters.back(), error)) return false;
  }
  if (parameters.empty()) {
    error = "no parameter to vary";
    return false;
  }
  std::vector<const TScenarioParameter*> varied;
  for (const TScenarioParameter& p : parameters) varied.push_back(&p);
  error = SharedValueError(varied, "varied");
  return error.empty();
}

void RankSensitivity(std::vector<TSensitivityRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const TSensitivityRow& a, const TSensitivityRow& b) {
    const double ma = std::fabs(a.MinimumEffect), mb = std::fabs(b.MinimumEffect);
    if (ma != mb) return ma > mb;
    return std::fabs(a.RiskEffect) > std::fabs(b.RiskEffect);
  });
}

std::vector<std::string> SensitivityKeptModels(const TStudyProgress& progress,
                                               const std::vector<TScenarioParameter>& parameters) {
  if (progress.KeepFolder.empty()) return {};
  std::vector<std::string> files{KeptModel(progress, "Base")};
  // A stem met twice gets the place of its parameter among those varied: any place.
  for (const TScenarioParameter& p : parameters)
    for (std::size_t place = 0; place <= parameters.size(); ++place)
      for (const char* side : {"-Low", "-High"})
        files.push_back(KeptModel(progress, p.FileStem() + (place ? "-" + std::to_string(place) : "") + side));
  return files;
}

TSensitivityResult RunSensitivity(TScenarioRunner& runner, const std::vector<TScenarioParameter>& parameters,
                                  double change, const TStudyProgress& progress) {
  TSensitivityResult result;
  result.Change = change;
  std::vector<const TScenarioParameter*> varied;
  std::string firstRefusal;
  for (const TScenarioParameter& p : parameters) {
    std::string refusal;
    for (double factor : {1 - change, 1 + change})
      if (refusal.empty()) refusal = runner.Check({{&p, factor, true}});
    if (!refusal.empty()) {
      if (firstRefusal.empty()) firstRefusal = refusal;
      result.Notices.push_back(p.Text() + " is left out: " + refusal);
      continue;
    }
    if (std::string notice = ParameterUseNotice(runner.Base(), p); !notice.empty()) result.Notices.push_back(notice);
    varied.push_back(&p);
  }
  if (varied.empty()) {
    result.Error = firstRefusal;
    result.Refused = true;
    return result;
  }
  const int total = 1 + 2 * int(varied.size());
  std::string error;
  if (!runner.Run({}, KeptModel(progress, "Base"), result.Base, error)) {
    result.Error = "the model as saved: " + error;
    return result;
  }
  if (!GoOn(progress, 1, total, "the model as saved")) return result;
  int done = 1;
  std::set<std::string> stems;
  for (std::size_t i = 0; i < varied.size(); ++i) {
    const TScenarioParameter& p = *varied[i];
    TSensitivityRow row;
    row.Parameter = p;
    // Kept models are named by their parameter (the table's rows are ranked); a name met
    // twice (two WHERE texts a file name writes alike) gets its place in the list.
    std::string stem = p.FileStem();
    if (!stems.insert(stem).second) stem += "-" + std::to_string(i + 1);
    for (bool high : {false, true}) {
      const TScenarioChange c{&p, high ? 1 + change : 1 - change, true};
      TScenarioMeasures& m = high ? row.High : row.Low;
      const std::string keep = KeptModel(progress, stem + (high ? "-High" : "-Low"));
      if (!runner.Run({c}, keep, m, error)) {
        result.Error = c.Text() + ": " + error;
        RankSensitivity(result.Rows);
        return result;
      }
      ++done;
    }
    row.MinimumEffect = row.High.ExpectedMinimum - row.Low.ExpectedMinimum;
    row.RiskEffect = row.High.IntervalRisk - row.Low.IntervalRisk;
    result.Rows.push_back(row);
    if (!GoOn(progress, done, total, p.Text())) {
      RankSensitivity(result.Rows);
      return result;
    }
  }
  RankSensitivity(result.Rows);
  result.Complete = true;
  return result;
}

}  // namespace vostrel
