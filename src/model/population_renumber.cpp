/*
 * Reorders a model's populations. SpatialPopulationOrder proposes an order along a Hilbert curve
 * over the coordinates. RenumberProblem rejects models with file-based relative dispersal.
 * RenumberPopulations validates the order as a permutation, builds the reordered copies, and lets
 * ApplyPopulationList move every population reference.
 */
#include "model/population_renumber.h"

#include "model/population_list_edit.h"
#include "model/spatial_order.h"
#include "model/vostrel.h"

namespace vostrel {

std::vector<int> SpatialPopulationOrder(const TVostrel& model) {
  std::vector<double> xs, ys;
  for (int p = 1; p <= model.Pops; ++p) {
    const TPopulation& pop = model.PopList.Item(p);
    xs.push_back(pop.X_coord);
    ys.push_back(pop.Y_coord);
  }
  std::vector<int> order = HilbertOrder(xs, ys);
  // HilbertOrder gives positions in xs, which start at 0, so adding 1 turns each into a population
  // number.
  for (int& p : order) ++p;
  return order;
}

std::string RenumberProblem(const TVostrel& model) {
  for (int p = 1; p <= model.Pops; ++p) {
    const TPopulation& pop = model.PopList.Item(p);
    if (!pop.RelDispIsStatic())
      return "population " + std::to_string(p) + " (" + pop.Name.str() + ") takes its relative dispersal from the file " +
             pop.RelDispStr() + ", whose columns are the target populations by number";
  }
  return {};
}

bool RenumberPopulations(TVostrel& model, const std::vector<int>& order) {
  if (int(order.size()) != model.Pops || !RenumberProblem(model).empty()) return false;
  std::vector<bool> seen(order.size() + 1, false);
  for (const int p : order) {
    // Example: with 3 populations, the order {1, 1, 3} fails on the second 1, and {0, 2, 3} fails
    // on the 0.
    if (p < 1 || p > model.Pops || seen[std::size_t(p)]) return false;
    seen[std::size_t(p)] = true;
  }
  const std::vector<TPopulation> copies = LoadPopulationCopies(model);
  std::vector<TPopulation> list;
  list.reserve(order.size());
  // Example: the order {3, 1, 2} puts old population 3 first. Each copy still carries its old
  // Index, which ApplyPopulationList uses to move references.
  for (const int p : order) list.push_back(copies[std::size_t(p - 1)]);
  ApplyPopulationList(model, list);
  // Results computed under the old numbering no longer apply, so the model falls back to input
  // data.
  if (model.State == StateType::SimResult) model.State = StateType::InputD;
  return true;
}

}  // namespace vostrel
