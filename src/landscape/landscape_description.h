#pragma once
// The description of a landscape to turn into a model, a small JSON file:
//   {
//     "name": "heath",                       the outputs' name (default: this file's name)
//     "template": "heath_template.mp",       a model giving stages, matrices, density
//                                            dependence, catastrophes; its first population
//                                            gives every population's other settings
//     "suitability": "suitability.tif",      a habitat suitability raster
//     "threshold": 0.4,                      suitability at or above it is habitat
//     "neighbourhood": 150,                  map units between cell centres of one patch
//                                            (default: the cell diagonal, 8 neighbours)
//     "minimum_cells": 4, "minimum_suitability": 2.5,   smaller patches are dropped
//     "carrying_capacity": {"density": 12.5}            K = total suitability x density,
//                       or {"formula": "25 * sqrt(area / 10000) * mean"},
//     "minimum_carrying_capacity": 1,        patches whose K is below it are dropped (default 1)
//     "initial_abundance": {"fraction_of_K": 0.5, "stages": "template"},
//                       or {"density": "density.tif", "stages": "stable"},
//                                            a fraction of each patch's K, or the sum of a
//                                            raster of individuals per cell (on the
//                                            suitability's grid; no-data cells add nothing)
//                                            over the patch's cells; "stages": "template" (the
//                                            template's first population's proportions) or
//                                            "stable" (the stable distribution of each
//                                            population's matrix)
//     "max_growth_rate": "1.1 + 0.2 * mean",             optional formulas
//     "relative_fecundity": "mean", "relative_survival": "min(1, 0.5 + mean)",
//     "distance": "centre",                  "centre", "edge" or "least_cost"
//     "resistance": "resistance.tif",        with "least_cost": on the suitability's grid
//     "reach": 5000,                         with "least_cost": the largest cost searched
//     "habitat_change": {"maps": [{"time_step": 20, "suitability": "suit_2050.tif"},
//                                 {"time_step": 50, "suitability": "suit_2080.tif"}]}
//                                            optional: the suitability at later time steps
//                                            (above 1, increasing; on the suitability's grid).
//                                            The patches stay those of "suitability" (time step
//                                            1); at a listed step a patch's K is the carrying
//                                            capacity of its own cells still at or above the
//                                            threshold in that map (0 when none is), linear in
//                                            between, the last one's after it
//   }
// Formulas know the variables area (map units squared), cells, total and mean (suitability).
// Paths are relative to the description's folder. Every mistake is refused naming the file and
// the key ("heath.json: carrying_capacity.formula: formula "...", position 7: ..."); unknown
// keys are refused.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "landscape/formula.h"

namespace vostrel {

enum class TLandscapeDistance { Centre, Edge, LeastCost };

// A formula with the key that holds it, for messages.
struct TLandscapeFormula {
  std::string Key;      // "carrying_capacity.formula"
  std::string Written;  // as the description wrote it ("density 12.5" for a density)
  TFormula Formula;
};

// The suitability of a later time step.
struct THabitatMap {
  int TimeStep = 0;
  std::string Suitability;  // absolute
};

struct TLandscapeDescription {
  std::string File;         // the description, absolute
  std::string Name;         // of the outputs: NAME.mp, NAME-patches.csv
  std::string Template;     // absolute
  std::string Suitability;  // absolute
  double Threshold = 0;
  std::optional<double> Neighbourhood;  // none: the cell diagonal
  long long MinimumCells = 1;
  double MinimumSuitability = 0;
  std::vector<TLandscapeFormula> Formulas;  // carrying capacity first, then the optional ones
  double MinimumK = 1;
  double FractionOfK = 0;
  std::string InitialDensity;  // absolute; empty: the fraction of K
  bool StableStages = false;  // else the template's first population's proportions
  TLandscapeDistance Distance = TLandscapeDistance::Centre;
  std::string Resistance;  // absolute, with least_cost
  double Reach = std::numeric_limits<double>::infinity();
  std::vector<THabitatMap> HabitatChange;  // by time step, increasing

  // The formula of `key` ("carrying_capacity", "max_growth_rate", ...), null when not given.
  const TLandscapeFormula* FormulaOf(const std::string& key) const;
};

// The variables of the formulas, in the order their values are given.
const std::vector<std::string>& LandscapeFormulaVariables();

// False with the message in `error`.
bool ReadLandscapeDescription(const std::string& file, TLandscapeDescription& description, std::string& error);

// The description as JSON text (a script's keys) in place of a file: `label` stands for the
// file's name in messages and as the default name ("landscape()"), and relative paths are taken
// from `folder`. False with the message in `error`.
bool ReadLandscapeDescriptionText(const std::string& text, const std::string& label, const std::string& folder,
                                   TLandscapeDescription& description, std::string& error);

}  // namespace vostrel
