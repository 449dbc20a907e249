#include "ensemble/calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <sstream>

#include "util/file_safety.h"

namespace vostrel {

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) {
    const std::size_t a = f.find_first_not_of(" \t"), b = f.find_last_not_of(" \t\r");
    fields.push_back(a == std::string::npos ? std::string() : f.substr(a, b - a + 1));
  }
  return fields;
}

bool ParseNumber(const std::string& text, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && std::isfinite(value);
  } catch (const std::exception&) {
    return false;
  }
}

// The weighted percentile q of values sorted with their weights.
double WeightedPercentile(const std::vector<std::pair<double, double>>& sorted, double q) {
  double cumulative = 0;
  for (const auto& [value, weight] : sorted) {
    cumulative += weight;
    if (cumulative >= q - 1e-12) return value;
  }
  return sorted.empty() ? std::nan("") : sorted.back().first;
}

// Observed counts of a long study fit in a few MB; far more is not an observation file.
constexpr uint64_t kMaxObservationBytes = 32 << 20;

// A whole number from `low` to `high` as written in `text`, checked before it becomes an int.
bool WholeIn(const std::string& text, int low, int high, int& value) {
  double x = 0;
  if (!ParseNumber(text, x) || x != std::floor(x) || x < low || x > high) return false;
  value = int(x);
  return true;
}

}  // namespace

bool ReadObservations(const std::string& file, const TObservationLimits& limits,
                      std::vector<TObservation>& observations, std::string& error) {
  observations.clear();
  std::string text, problem;
  if (!ReadRegularFile(file, text, problem, kMaxObservationBytes)) {
    error = "cannot read " + file + ": " + problem;
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto refuse = [&](const std::string& what) {
    error = file + ", line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> f = Fields(line);
    if (f.empty() || (f.size() == 1 && f[0].empty())) continue;
    if (number == 1) {
      if (f.size() < 3 || f[0] != "time" || f[1] != "population" || f[2] != "abundance" || (f.size() == 4 && f[3] != "sd") ||
          f.size() > 4)
        return refuse("the first line must be \"time,population,abundance\" or \"time,population,abundance,sd\"");
      continue;
    }
    TObservation o;
    if (f.size() < 3 || f.size() > 4) return refuse("3 or 4 fields are needed");
    if (!WholeIn(f[0], 1, limits.Duration, o.Time))
      return refuse("the time step \"" + f[0] + "\" is not a whole number from 1 to " +
                    std::to_string(limits.Duration) + " (the model's duration)");
    if (!WholeIn(f[1], 0, limits.Populations, o.Population))
      return refuse("the population \"" + f[1] + "\" is not a whole number from 0 (the total) to " +
                    std::to_string(limits.Populations) + " (the model's populations)");
    if (!ParseNumber(f[2], o.Abundance) || o.Abundance < 0)
      return refuse("the abundance \"" + f[2] + "\" is not a number of 0 or more");
    if (f.size() == 4 && !f[3].empty() && (!ParseNumber(f[3], o.SD) || o.SD <= 0))
      return refuse("the sd \"" + f[3] + "\" is not a number above 0");
    observations.push_back(o);
  }
  if (observations.empty()) {
    error = file + ": no observations";
    return false;
  }
  return true;
}

double TrajectoryDistance(const std::vector<TObservation>& observations,
                          const std::function<double(int population, int time)>& simulated) {
  double sum = 0;
  for (const TObservation& o : observations) {
    const double s = simulated(o.Population, o.Time);
    if (!std::isfinite(s)) return std::numeric_limits<double>::quiet_NaN();
    double d = std::log(std::max(s, 0.0) + 1) - std::log(o.Abundance + 1);
    if (o.SD > 0) d /= o.SD / (o.Abundance + 1);
    sum += d * d;
  }
  return std::sqrt(sum / double(observations.size()));
}

TAcceptance RejectionAbc(const std::vector<double>& distances, double accept, std::optional<double> tolerance) {
  TAcceptance a;
  std::vector<int> order;
  for (int i = 0; i < int(distances.size()); ++i)
    if (std::isfinite(distances[std::size_t(i)])) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int x, int y) { return distances[std::size_t(x)] < distances[std::size_t(y)]; });
  if (tolerance) {
    for (int i : order)
      if (distances[std::size_t(i)] <= *tolerance) a.Accepted.push_back(i);
  } else {
    const std::size_t keep = std::max<std::size_t>(1, std::size_t(std::ceil(accept * double(order.size()))));
    a.Accepted.assign(order.begin(), order.begin() + std::ptrdiff_t(std::min(keep, order.size())));
  }
  if (a.Accepted.empty()) return a;
  a.Cutoff = tolerance ? *tolerance : distances[std::size_t(a.Accepted.back())];
  // Epanechnikov weights: 1 - (d / h)^2 with h a little beyond the cutoff, so the farthest kept
  // sample still counts.
  const double h = a.Cutoff > 0 ? a.Cutoff * 1.0001 : 1.0;
  double total = 0;
  for (int i : a.Accepted) {
    const double d = distances[std::size_t(i)] / h;
    a.Weight.push_back(1 - d * d);
    total += a.Weight.back();
  }
  for (double& w : a.Weight) w /= total;
  return a;
}

TPosteriorSummary SummarisePosterior(const std::vector<double>& values, const std::vector<double>& weights, int bins) {
  TPosteriorSummary s;
  std::vector<std::pair<double, double>> sorted;
  for (std::size_t i = 0; i < values.size(); ++i) sorted.emplace_back(values[i], weights[i]);
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (const auto& [v, w] : sorted) mean += v * w;
  double variance = 0;
  for (const auto& [v, w] : sorted) variance += w * (v - mean) * (v - mean);
  s.Mean = mean;
  s.SD = std::sqrt(variance);
  s.Low = WeightedPercentile(sorted, 0.025);
  s.Median = WeightedPercentile(sorted, 0.5);
  s.High = WeightedPercentile(sorted, 0.975);
  if (sorted.empty()) return s;
  const double lo = sorted.front().first, hi = sorted.back().first, width = hi > lo ? (hi - lo) / bins : 1.0;
  for (int k = 0; k <= bins; ++k) s.Edges.push_back(lo + width * k);
  s.Density.assign(std::size_t(bins), 0.0);
  for (const auto& [v, w] : sorted)
    s.Density[std::size_t(std::clamp(int((v - lo) / width), 0, bins - 1))] += w / width;
  return s;
}

}  // namespace vostrel
