#include "report/map/model_map.h"

#include <algorithm>
#include <utility>

#include "config/config.h"
#include "model/vostrel.h"
#include "report/chart/chart_palette.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// A number text of the model (a file name, or nothing, reads as `def`).
double Number(const std::string& text, double def) { return StrToFloatDef(text, def, '.'); }

// The average relative dispersal of the stages (1 when the stages give none).
double StageDispersal(const TVostrel& m) {
  const int stages = m.Stages();
  if (stages < 1 || m.StMig.rows() < 1) return 1.0;
  double sum = 0;
  for (int s = 1; s <= stages; ++s) sum += m.StMig[1][s];
  return sum > 0 ? sum / stages : 1.0;
}

}  // namespace

std::vector<TMapPopulation> ModelMapPopulations(const TVostrel& m) {
  std::vector<TMapPopulation> out;
  out.reserve(std::size_t(std::max(m.Pops, 0)));
  for (int i = 1; i <= std::min(m.Pops, m.PopList.Count()); ++i) {
    const TPopulation& p = m.PopList.Item(i);
    TMapPopulation q;
    q.Name = std::string(p.Name);
    q.X = p.X_coord;
    q.Y = p.Y_coord;
    q.Abundance = std::max(Number(p.InitAbund, p.InitN), 0.0);
    const DDType dd = m.LocalDensityDependence(p.DensDep);
    const bool exponential = dd == DDType::Exponential || dd == DDType::ExAllee;
    q.Capacity = exponential ? q.Abundance : std::max(Number(p.K, p.KCap), 0.0);
    const double trend = Number(p.KChangeSt, 0);
    q.CapacityMax = trend > 0 ? q.Capacity + trend * m.MaxDur : q.Capacity;
    out.push_back(std::move(q));
  }
  return out;
}

void ApplyRunValues(std::vector<TMapPopulation>& pops, const std::vector<float>& abundance,
                    const std::vector<float>& capacity) {
  for (std::size_t i = 0; i < pops.size(); ++i) {
    if (i < abundance.size()) pops[i].Abundance = abundance[i];
    if (i < capacity.size()) pops[i].Capacity = capacity[i];
  }
}

std::vector<TMapLink> DispersalLinks(const TVostrel& m, const std::vector<TMapPopulation>& pops) {
  std::vector<TMapLink> links;
  const int n = std::min<int>(int(pops.size()), m.Pops);
  if (int(m.RMig.rows()) < n || int(m.RMig.cols()) < n) return links;
  const double stages = StageDispersal(m);
  // Expected dispersers from a to b; none into a population that refuses them.
  const auto dispersers = [&](int a, int b) {
    const double rate = m.RMig(std::size_t(b + 1), std::size_t(a + 1));
    if (m.DispersalDependsOnTargetPopK && m.PopList.Item(b + 1).TargetPopK > 0 && !(pops[std::size_t(b)].Capacity > 0))
      return 0.0;
    return rate * stages * pops[std::size_t(a)].Abundance;
  };
  // A pair with no rate either way has no line: only the pairs the matrix keeps are looked at,
  // in the order of a and then b.
  std::vector<std::pair<int, int>> pairs;
  m.RMig.ForEachNonZero([&](std::size_t r, std::size_t c, float) {
    if (r != c && int(r) <= n && int(c) <= n) pairs.emplace_back(int(std::min(r, c)) - 1, int(std::max(r, c)) - 1);
  });
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  for (const auto& [a, b] : pairs) {
    const double ab = pops[std::size_t(a)].Capacity * m.RMig(std::size_t(b + 1), std::size_t(a + 1));
    const double ba = pops[std::size_t(b)].Capacity * m.RMig(std::size_t(a + 1), std::size_t(b + 1));
    if (!(ab > 0.1) && !(ba > 0.1)) continue;
    const double fromA = dispersers(a, b), fromB = dispersers(b, a);
    TMapLink link{a, b, fromA > 0.5, fromB > 0.5, std::max(fromA, fromB)};
    if (link.ASends || link.BSends) links.push_back(link);
  }
  return links;
}

TMapStyle MapStyleFromConfig(const TConfig& config) {
  TMapStyle style;
  style.Population = PaletteColor(config.bcolor);
  style.Line = PaletteColor(config.lcolor);
  style.Text = PaletteColor(config.xcolor);
  style.CircleScale = config.Cfg.Scale;
  return style;
}

}  // namespace vostrel
