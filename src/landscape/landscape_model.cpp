/*
 * Turns landscape patches into the populations of a model. PlanLandscapePopulations evaluates the
 * carrying-capacity formula for each patch and drops patches whose K is negative or below the
 * minimum. It sets each kept patch's initial abundance, range-checks the optional rate formulas,
 * numbers the kept populations along space and works out each patch's K for every later habitat
 * map. ApplyLandscapePopulations then copies the template's first population once per kept patch,
 * records notes on template settings that do not carry over, and fills the dispersal and
 * correlation matrices. LandscapeKOfStep gives the per-step K of the K files, and
 * WholeStageAbundances makes stage abundances whole after conversion.
 */
#include "landscape/landscape_model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "config/capacity.h"
#include "engine/preparation/preparation.h"
#include "engine/preparation/preparation_run.h"
#include "landscape/landscape_error.h"
#include "model/distance_function.h"
#include "model/spatial_order.h"
#include "model/population_list_edit.h"
#include "model/vostrel.h"
#include "modelfile/calc_matr.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The largest K and initial abundance a population holds.
constexpr double kMaxWhole = 2147483647.0;

// Used both as the population's name and in error messages.
std::string PatchName(int id) { return "Patch " + std::to_string(id); }

struct TPatchValues {
  // Evaluate reads the values by position, so both constructors keep the order area, cells, total,
  // mean. For a later map, area is cells times the cell area, and mean is 0 when no cell is left,
  // which avoids dividing by zero.
  double values[4];
  explicit TPatchValues(const TPatch& p)
      : values{p.area, double(p.cells), p.totalSuitability, p.meanSuitability} {}
  // The habitat left in a patch's cells by a later map.
  TPatchValues(const THabitatSums::TPatchHabitat& h, double cellArea)
      : values{double(h.cells) * cellArea, double(h.cells), h.total, h.cells > 0 ? h.total / double(h.cells) : 0} {}
};

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

class TPlanner {
 public:
  // d_ is a reference, so the description must outlive the planner; file_ keeps only the file's
  // name for messages.
  TPlanner(const TLandscapeDescription& d) : d_(d), file_(FileName(d.File)) {}

  // `map` names the later map the value is of, if any.
  [[noreturn]] void Fail(const TLandscapeFormula& f, const TPatch& p, const std::string& what,
                         const std::string& map = {}) const {
    // Example: "heath.json: carrying_capacity.formula: suit_2050.tif: Patch 3: ..." when a later
    // map is named.
    throw ELandscapeError(file_ + ": " + f.Key + ": " + (map.empty() ? "" : map + ": ") + PatchName(p.id) + ": " +
                          what);
  }
  double Value(const TLandscapeFormula& f, const TPatch& p) const { return Value(f, p, TPatchValues(p)); }
  double Value(const TLandscapeFormula& f, const TPatch& p, const TPatchValues& values,
               const std::string& map = {}) const {
    // A formula error is rethrown with the key and the patch prepended, so messages show where it
    // happened.
    try {
      return f.Formula.Evaluate(values.values);
    } catch (const EFormulaError& e) {
      Fail(f, p, e.what(), map);
    }
  }
  // The carrying capacity as the model stores it (whole), or -1 when the formula's value is
  // negative.
  long long K(const TPatch& p, const TPatchValues& values, const std::string& map = {}) const {
    // Relies on the carrying-capacity formula being first in Formulas.
    const TLandscapeFormula& k = d_.Formulas.front();
    const double value = Value(k, p, values, map);
    // Only the upper bound fails here. A negative value gives -1, so callers can drop the patch
    // and tell a negative K apart from one that rounds to 0.
    if (value > kMaxWhole)
      Fail(k, p, "K = " + LandscapeNumber(value) + ", above the largest a population holds (" +
                     LandscapeNumber(kMaxWhole) + ")", map);
    return value < 0 ? -1 : RoundHalfEven(value);
  }
  [[noreturn]] void FailInitial(const std::string& key, const std::string& name, double initial) const {
    throw ELandscapeError(file_ + ": initial_abundance." + key + ": " + name + ": the initial abundance " +
                          LandscapeNumber(initial) + " is above the largest a population holds");
  }

 private:
  const TLandscapeDescription& d_;
  std::string file_;
};

// The K of each later map, for every patch; a patch no map cell is left habitat in has K 0.
void PlanFutureK(const TLandscapeDescription& d, const TPatches& patches, const TLandscapeRasterSums& sums,
                 const TPlanner& planner, TLandscapeBuild& build) {
  // One HabitatMaps entry per map and one FutureK value per row, both in map order, so FutureK[m]
  // pairs with HabitatMaps[m].
  for (std::size_t m = 0; m < d.HabitatChange.size(); ++m) {
    const THabitatSums& habitat = sums.Habitat.at(m);
    const std::string map = FileName(d.HabitatChange[m].Suitability);
    build.HabitatMaps.push_back({d.HabitatChange[m].TimeStep, d.HabitatChange[m].Suitability, habitat.outsideCells,
                                 habitat.outsideTotal});
    for (TLandscapePatchRow& row : build.Rows) {
      // The sums are indexed by patch id minus 1, so patch ids start at 1 and follow the sums'
      // order; at() throws on a mismatch.
      const THabitatSums::TPatchHabitat& left = habitat.patches.at(std::size_t(row.Patch->id) - 1);
      // With no cell left the K is 0 without evaluating the formula; a negative formula value is
      // clamped to 0 below.
      const long long k =
          left.cells == 0 ? 0 : planner.K(*row.Patch, TPatchValues(left, patches.grid.CellArea()), map);
      row.FutureK.push_back(std::max(k, 0LL));
    }
  }
  // Without habitat change no row gets a K file, and every population keeps the K it is given.
  if (d.HabitatChange.empty()) return;  // K is the population's own, without a file
  for (TLandscapePatchRow& row : build.Rows)
    if (row.Population > 0) row.KFile = LandscapeKFolderName(d) + "/Patch-" + std::to_string(row.Patch->id) + ".KCH";
}

}  // namespace

namespace {

// The populations are numbered along space (a Hilbert curve over the patches' centres), so
// that neighbours have near numbers whatever the order of the patches: the correlation
// factor and the pair matrices stay narrow.
void NumberAlongSpace(TLandscapeBuild& build) {
  // Only kept rows are renumbered; dropped rows keep population 0.
  std::vector<TLandscapePatchRow*> kept;
  std::vector<double> xs, ys;
  for (TLandscapePatchRow& row : build.Rows)
    if (row.Population > 0) {
      kept.push_back(&row);
      xs.push_back(row.Patch->centreX);
      ys.push_back(row.Patch->centreY);
    }
  const std::vector<int> order = HilbertOrder(xs, ys);
  // order[k] indexes the kept row at position k along the curve. Example: order {2, 0, 1} makes
  // kept[2] population 1, kept[0] population 2 and kept[1] population 3.
  for (std::size_t k = 0; k < order.size(); ++k) kept[std::size_t(order[k])]->Population = int(k) + 1;
}

}  // namespace

TLandscapeBuild PlanLandscapePopulations(const TLandscapeDescription& d, const TPatches& patches,
                                         const TVostrel& model, const TLandscapeRasterSums& sums) {
  const TPlanner planner(d);
  // A density raster path replaces the fraction of K.
  const bool byDensity = !d.InitialDensity.empty();
  TLandscapeBuild build;
  build.Grid = patches.grid;
  for (const TPatch& patch : patches.patches) {
    TLandscapePatchRow row;
    row.Patch = &patch;
    const long long k = planner.K(patch, TPatchValues(patch));
    row.K = std::max(k, 0LL);
    // A negative K drops the patch even when the minimum is 0 or less. Example: with minimum 1, a
    // formula value of 0.4 rounds to 0 and is dropped. Dropped rows stay in Rows, so there is one
    // row per patch.
    if (k < 0 || double(row.K) < d.MinimumK) {
      ++build.DroppedForK;
      build.Rows.push_back(row);
      continue;
    }
    // Numbered in patch order here; NumberAlongSpace replaces these numbers once all patches are
    // counted.
    row.Population = ++build.Populations;
    row.Name = PatchName(patch.id);
    const double initial = byDensity ? sums.Density.at(std::size_t(patch.id) - 1) : d.FractionOfK * double(row.K);
    // Only the upper bound is checked; the key named is the one that gave the value.
    if (initial > kMaxWhole) planner.FailInitial(byDensity ? "density" : "fraction_of_K", row.Name, initial);
    row.InitialAbundance = RoundHalfEven(initial);
    build.TotalK += double(row.K);
    // Index 0 is the carrying capacity. The rest are checked here, before the model is changed, so
    // a bad value fails the planning and not the build. A NaN fails both range tests, since every
    // comparison with it is false.
    for (std::size_t f = 1; f < d.Formulas.size(); ++f) {
      const TLandscapeFormula& formula = d.Formulas[f];
      const double rate = planner.Value(formula, patch);
      if (formula.Key == "max_growth_rate" && !(rate >= 1 && rate <= kMaxWhole))
        planner.Fail(formula, patch, "Rmax = " + LandscapeNumber(rate) + "; it must be at least 1");
      if (formula.Key != "max_growth_rate" && !(rate >= 0 && rate <= kMaxWhole))
        planner.Fail(formula, patch, LandscapeNumber(rate) + "; a relative rate must be at least 0");
    }
    build.Rows.push_back(row);
  }
  if (build.Populations == 0)
    throw ELandscapeError(FileName(d.File) + ": no patch has a K of at least " + LandscapeNumber(d.MinimumK) + " (" +
                          std::to_string(patches.patches.size()) + " patches found)");
  // There are two limits: the most any model holds, and the run's own limit, which -POP can raise.
  if (build.Populations > model.MaxPops()) {
    const std::string found = "the landscape makes " + std::to_string(build.Populations) + " populations";
    if (build.Populations > MaxMaxPops)
      throw ELandscapeError(found + ", more than the " + std::to_string(MaxMaxPops) +
                            " a model can hold; raise the threshold, minimum_cells or minimum_carrying_capacity");
    throw ELandscapeError(found + ", more than the " + std::to_string(model.MaxPops()) +
                          " this run holds; give -POP=" + std::to_string(build.Populations) + " (at most " +
                          std::to_string(MaxMaxPops) + ")");
  }
  NumberAlongSpace(build);
  // Runs after renumbering, since it names K files only for rows with a population.
  PlanFutureK(d, patches, sums, planner, build);
  return build;
}

std::string LandscapeKFolderName(const TLandscapeDescription& d) { return d.Name + "-K"; }

// K is piecewise linear. It starts at step 1 with row.K and runs through each map's time step and
// K, then stays at the last map's K. Example: K 100 and one map at step 20 with K 40 give step 10
// about 100 − 60 × 9 / 19 ≈ 71.6 before rounding, and step 20 or later gives 40.
long long LandscapeKOfStep(const TLandscapePatchRow& row, const std::vector<TLandscapeHabitatMap>& maps, int step) {
  int fromStep = 1;
  long long fromK = row.K;
  for (std::size_t m = 0; m < maps.size() && m < row.FutureK.size(); ++m) {
    const int toStep = maps[m].TimeStep;
    const long long toK = row.FutureK[m];
    if (step < toStep) {
      // Steps at or before the segment's start, such as step 1 or below, get its starting K.
      if (step <= fromStep) return fromK;
      return RoundHalfEven(double(fromK) + double(toK - fromK) * double(step - fromStep) / double(toStep - fromStep));
    }
    fromStep = toStep;
    fromK = toK;
  }
  return fromK;
}

std::string LandscapeKFileText(const TLandscapePatchRow& row, const std::vector<TLandscapeHabitatMap>& maps,
                               int duration) {
  std::string text;
  // One value per step from 1 to duration, each on its own line ending in CRLF; a duration below 1
  // gives empty text.
  for (int step = 1; step <= duration; ++step) text += std::to_string(LandscapeKOfStep(row, maps, step)) + "\r\n";
  return text;
}

double LandscapeDistanceReach(const TVostrel& model) {
  // Corrected on copies, so the model's own functions stay as they are.
  TriFunctionType dispersal = model.Mig, correlation = model.Cor;
  CorrectDistanceFunction(dispersal);
  CorrectDistanceFunction(correlation);
  // A function whose a is 0 counts as reaching no distance.
  const double d = dispersal.a == 0.0f ? 0.0 : DistanceFunctionReach(dispersal, dispersal.Dmax);
  const double c = correlation.a == 0.0f ? 0.0 : DistanceFunctionReach(correlation, kCorrelationNoCutOff);
  return std::max(d, c);
}

namespace {

// The dispersal and correlation matrices from the functions at the given distances; pairs
// not listed are beyond the functions' reach.
void FillMatrices(TVostrel& model, const std::vector<int>& populationOf, const std::vector<TPatchDistance>& distances) {
  // Here the model's own functions are corrected, since they stay in the model with the matrices.
  CorrectDistanceFunction(model.Mig);
  CorrectDistanceFunction(model.Cor);
  struct TCell {
    std::size_t row, col;
    float value;
  };
  std::vector<TCell> dispersal, correlation;
  for (const TPatchDistance& d : distances) {
    // populationOf is indexed by patch id; patches that did not become populations map to 0 and
    // are skipped.
    const std::size_t i = std::size_t(populationOf[std::size_t(d.from)]), j = std::size_t(populationOf[std::size_t(d.to)]);
    if (i == 0 || j == 0) continue;
    // Dispersal is written both ways with the same value; zero values are not stored.
    if (const float v = float(DistanceFunctionValue(model.Mig, model.Mig.Dmax, d.distance)); v != 0.0f) {
      dispersal.push_back({i, j, v});
      dispersal.push_back({j, i, v});
    }
    if (const float v = float(DistanceFunctionValue(model.Cor, kCorrelationNoCutOff, d.distance)); v != 0.0f)
      correlation.push_back({std::max(i, j), std::min(i, j), v});
  }
  // Every population is fully correlated with itself.
  for (std::size_t p = 1; p <= std::size_t(model.Pops); ++p) correlation.push_back({p, p, 1.0f});
  // Appended in the order the matrices keep their cells: dispersal by column, correlation by row.
  std::sort(dispersal.begin(), dispersal.end(),
            [](const TCell& a, const TCell& b) { return a.col != b.col ? a.col < b.col : a.row < b.row; });
  std::sort(correlation.begin(), correlation.end(),
            [](const TCell& a, const TCell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  model.RMig.Clear();
  model.Corr.Clear();
  for (const TCell& c : dispersal) model.RMig.Set(c.row, c.col, c.value);
  for (const TCell& c : correlation) model.Corr.Set(c.row, c.col, c.value);
  // The Centre branch sets these flags true before Calc_Matr; here they are false, with the
  // matrices marked filled, since they were set cell by cell.
  model.Map_Migr = model.Map_Corr = false;
  model.Mig_Filled = model.Cor_Filled = true;
}

}  // namespace

void ApplyLandscapePopulations(TVostrel& model, const TLandscapeDescription& d, TLandscapeBuild& build,
                               const std::vector<TPatchDistance>& distances) {
  // Checked before Items(1) reads the first population.
  if (model.Pops < 1) throw ELandscapeError(d.Template + ": the template model has no population");
  if (model.NPopManage() > 0) {
    build.Notes.push_back("the template's " + std::to_string(model.NPopManage()) +
                          " management actions name its own populations and are not carried over");
    // The count is zeroed because the actions name the template's populations, not the new ones.
    model.SetNPopManage(0);
  }
  const TPlanner planner(d);
  const TPopulation first = model.PopList.Items(1);
  // A carrying-capacity file gives K at every step, the first included: the formula's K is
  // then only the file's stand-in.
  const bool habitatChange = !d.HabitatChange.empty();
  const std::string trend = Trim(first.KChangeSt);
  // A non-numeric KChangeSt is read as a file name, and a numeric one as a trend; only a nonzero
  // trend is noted.
  if (!trend.empty() && !IsInternalNumber(trend))
    build.Notes.push_back(habitatChange ? "the template's first population's K file " + trend +
                                              " gives way to each population's K file of the habitat change"
                                        : "the template's first population takes its K from the file " + trend +
                                              ", which then sets every population's K in place of the formula's");
  else if (habitatChange && IsInternalNumber(trend) && InternalStrToFloatDef(trend, 0) != 0)
    build.Notes.push_back("the template's first population's trend in K (" + trend +
                          " a time step) gives way to each population's K file of the habitat change");
  // A catastrophe that affects K sets the line of the K file a run reads.
  for (int k = 1; k <= 2 && habitatChange; ++k)
    if (model.Catastrophes(k).Effect().Contains(TCatastropheEffect::CarCap))
      build.Notes.push_back("catastrophe " + std::to_string(k) +
                            " affects K: a run reads the K files at the time since it last struck, not at the time "
                            "step, so the habitat change starts again after it");
  // A map past the template's duration still shapes the interpolated K before it.
  for (const TLandscapeHabitatMap& map : build.HabitatMaps)
    if (map.TimeStep > model.MaxDur)
      build.Notes.push_back("the habitat of time step " + std::to_string(map.TimeStep) +
                            " lies beyond the template's " + std::to_string(model.MaxDur) +
                            " time steps: K only moves towards it");
  // Model preparation reads a K file only for the types that have a K.
  if (const DDType type = model.LocalDensityDependence(first.DensDep);
      habitatChange && !preparation_detail::IsKTrendType(type))
    build.Notes.push_back("the template's density dependence (" + std::string(NameDDType[type]) +
                          ") has no K: the populations' K files of the habitat change are written but not used");
  std::vector<TPopulation> list;
  list.reserve(std::size_t(build.Populations));
  // Indexed by patch id, with one extra slot, since ids start at 1.
  std::vector<int> populationOf(build.Rows.size() + 1, 0);
  // Ordered by population number, so the list's p-th entry is population p.
  std::vector<const TLandscapePatchRow*> byPopulation(std::size_t(build.Populations));
  for (const TLandscapePatchRow& row : build.Rows)
    if (row.Population > 0) byPopulation[std::size_t(row.Population - 1)] = &row;
  for (const TLandscapePatchRow* kept : byPopulation) {
    const TLandscapePatchRow& row = *kept;
    populationOf[std::size_t(row.Patch->id)] = row.Population;
    TPopulation p = first;
    p.SetIndex(0);
    p.Name = row.Name;
    p.X_coord = float(build.Grid.FrameX(row.Patch->centreX));
    p.Y_coord = float(build.Grid.FrameY(row.Patch->centreY));
    // K and the initial abundance are stored as whole-number text.
    p.K = std::to_string(row.K);
    p.InitAbund = std::to_string(row.InitialAbundance);
    if (habitatChange) p.KChangeSt = row.KFile;
    for (std::size_t f = 1; f < d.Formulas.size(); ++f) {
      const TLandscapeFormula& formula = d.Formulas[f];
      // The model holds rates in single precision: the shortest text of that value.
      const std::string text = InternalFullFloatToStr(SingleDecimal(float(planner.Value(formula, *row.Patch))));
      if (formula.Key == "max_growth_rate") p.MaxR = text;
      else if (formula.Key == "relative_fecundity") p.RelFecStr = text;
      else p.RelSurStr = text;
    }
    list.push_back(std::move(p));
  }
  // Every population starts from the template's first population's stage proportions.
  ApplyPopulationList(model, list, std::vector<uint32_t>(list.size(), 1));
  if (d.StableStages)
    for (int p = 1; p <= model.Pops; ++p)
      for (int s = 1; s <= model.Stages(); ++s) model.StInit(std::size_t(p), std::size_t(s)) = -1.0;  // the marker
  // Centre distances are computed from the populations' coordinates by Calc_Matr; other distances
  // come from the given patch pairs.
  if (d.Distance == TLandscapeDistance::Centre) {
    model.Map_Migr = model.Map_Corr = true;
    Calc_Matr(model, "M");
    Calc_Matr(model, "C");
  } else {
    FillMatrices(model, populationOf, distances);
  }
}

// Converts the model, floors each stage's abundance, then hands out the remaining individuals of
// InitN by largest remainder. Example: stages 2.6, 1.3 and 1.1 with InitN 5 floor to 2, 1, 1. That
// leaves 1, which the 0.6 remainder takes, giving 3, 1, 1.
void WholeStageAbundances(TVostrel& model) {
  Convert(model, model.Filename());
  const std::size_t stages = std::size_t(model.Stages());
  std::vector<std::size_t> byRemainder(stages);
  for (int p = 1; p <= model.Pops; ++p) {
    double* row = model.StInit[std::size_t(p)];
    double whole = 0;
    for (std::size_t s = 1; s <= stages; ++s) whole += std::floor(row[s]);
    // If the floors already reach InitN or exceed it, left is 0 or less and nothing is added.
    long long left = std::llround(double(model.PopList.Item(p).InitN) - whole);
    // Stages are 1-based in each StInit row.
    for (std::size_t s = 0; s < stages; ++s) byRemainder[s] = s + 1;
    // The largest remainders take the individuals left; a tie goes to the earlier stage.
    std::stable_sort(byRemainder.begin(), byRemainder.end(), [row](std::size_t a, std::size_t b) {
      return row[a] - std::floor(row[a]) > row[b] - std::floor(row[b]);
    });
    for (std::size_t s = 1; s <= stages; ++s) row[s] = std::floor(row[s]);
    for (std::size_t k = 0; k < stages && left > 0; ++k, --left) row[byRemainder[k]] += 1;
  }
}

}  // namespace vostrel
