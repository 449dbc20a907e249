#pragma once
// Helpers for the result tests: models whose results are set by hand, simulated models, the
// reports of a kind as lines, and file helpers.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine_run/run_test_support.h"
#include "model/vostrel.h"
#include "results/plot_kind.h"
#include "results/plotting.h"
#include "results/scale_info.h"
#include "support/test_env.h"

namespace vostrel::test {

inline CapacityLimits ResultsCapacity() {
  return TestCapacity(12, 6, 4, 200, 200, 20);
}

// A one-stage model that holds results of `reps` replications of `maxDur` time steps;
// `pops` populations of `initial` individuals each, all in the total. The tests set the
// result fields they need.
inline std::unique_ptr<TVostrel> HandMadeResults(int reps, int pops = 1, int initial = 100, int maxDur = 10) {
  auto model = std::make_unique<TVostrel>(ResultsCapacity());
  TVostrel& m = *model;
  m.Pops = pops;
  m.MaxDur = maxDur;
  m.MaxRep = reps;
  m.Replication = reps;
  m.StepSize = 1;
  for (int p = 1; p <= pops; ++p) {
    TPopulation& pop = m.PopList.Items(p);
    pop.InitN = initial;
    pop.InitAbund = std::to_string(initial);
    m.StInit[std::size_t(p)][1] = initial;
  }
  m.State = StateType::SimResult;
  m.InputChanged = false;
  return model;
}

inline void SetValues(ArrayPtrR& to, const std::vector<float>& values) {
  for (std::size_t r = 0; r < values.size(); ++r) to[r + 1] = values[r];
}

// The numbers report (or the comma-separated report) of a kind with its default settings.
inline std::vector<std::string> ReportOf(TVostrel& model, PlotKind kind, uint32_t index = 0, bool csv = false,
                                         bool warn = false) {
  TPlotSettings settings;
  settings[kind].Index = index;
  TScaleInfo copy = settings[kind];
  TPlotting plotting(model, settings);
  std::vector<std::string> lines;
  plotting.Plotting(copy, lines, kind, csv ? OutputKind::MakeCSV : OutputKind::DisplayNumbers, warn);
  return lines;
}

inline int CountOf(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

// The lines after `header` up to the next line that does not start with a digit, blank or sign.
inline std::vector<std::string> BlockAfter(const std::vector<std::string>& lines, const std::string& header) {
  std::vector<std::string> block;
  auto it = std::find(lines.begin(), lines.end(), header);
  if (it == lines.end()) return block;
  for (++it; it != lines.end(); ++it) {
    const std::string& l = *it;
    const bool number = !l.empty() && (std::isdigit(static_cast<unsigned char>(l[0])) || l[0] == ' ' ||
                                       (l[0] == '-' && l.size() > 1 && std::isdigit(static_cast<unsigned char>(l[1]))));
    if (!number) break;
    block.push_back(*it);
  }
  return block;
}

}  // namespace vostrel::test
