#pragma once
// A model from the patches of a landscape: the template model's populations replaced by one
// per patch, numbered along space (a Hilbert curve over the patches' centres), named "Patch
// ID", at the patch's centre in the raster's frame (map units from its upper-left corner, y
// down the rows, TGrid::FrameX and FrameY, so the population map shows north up), with K, the
// initial abundance and the optional rates from the description's formulas; every other
// setting of a population is the template's first population's. Dispersal and correlation
// come from the template's distance functions: at the centres (the model keeps the functions),
// or at the patches' edge or least-cost distances (the matrices are written out). With a
// habitat change each population takes its K at every time step from a carrying-capacity file
// of its own (NAME-K/Patch-ID.KCH beside the model): K at the listed steps from the later maps,
// linear in between.

#include <string>
#include <vector>

#include "landscape/landscape_description.h"
#include "landscape/patch_distances.h"
#include "landscape/patch_sums.h"
#include "landscape/patches.h"

namespace vostrel {

class TVostrel;

// What a patch became.
struct TLandscapePatchRow {
  const TPatch* Patch = nullptr;
  int Population = 0;  // 0: dropped for its K
  std::string Name;
  long long K = 0;  // rounded as the model stores it
  long long InitialAbundance = 0;
  std::vector<long long> FutureK;  // at each habitat map's time step, rounded; 0 when no habitat is left
  std::string KFile;               // with a habitat change: the K file, relative to the model
};

// A later habitat map and what of it lies outside every patch.
struct TLandscapeHabitatMap {
  int TimeStep = 0;
  std::string File;
  int64_t OutsideCells = 0;
  double OutsideTotal = 0;
};

// What the rasters beside the suitability gave: the density sums when the initial abundance
// comes from a density raster, the habitat sums of each later map.
struct TLandscapeRasterSums {
  std::vector<double> Density;             // per patch, index id - 1
  std::vector<THabitatSums> Habitat;       // per map of the habitat change
};

struct TLandscapeBuild {
  std::vector<TLandscapePatchRow> Rows;  // every patch, in patch order
  TGrid Grid;                            // of the patches: the populations lie in its frame
  int Populations = 0;
  int DroppedForK = 0;
  double TotalK = 0;
  std::vector<TLandscapeHabitatMap> HabitatMaps;
  std::vector<std::string> Notes;  // what of the template was not carried over
};

// The formulas' values of every patch (carrying capacity first) and the populations they make.
// Throws ELandscapeError naming the description and the key of a formula whose value cannot
// be used (not finite, K beyond what the model holds, Rmax below 1, a relative rate below 0),
// and the patch (and the map of a later K); and when the populations exceed what `model` holds.
TLandscapeBuild PlanLandscapePopulations(const TLandscapeDescription& description, const TPatches& patches,
                                         const TVostrel& model, const TLandscapeRasterSums& sums = {});

// The folder of the populations' K files beside the model: "NAME-K".
std::string LandscapeKFolderName(const TLandscapeDescription& description);

// The K of a row at time step `step` (from 1): the row's K at step 1, each map's at its step,
// linear in between (rounded half to even), the last map's after it.
long long LandscapeKOfStep(const TLandscapePatchRow& row, const std::vector<TLandscapeHabitatMap>& maps, int step);

// The carrying-capacity file of a row: its K at time steps 1 to `duration`, one a line.
std::string LandscapeKFileText(const TLandscapePatchRow& row, const std::vector<TLandscapeHabitatMap>& maps,
                               int duration);

// The largest distance the model's dispersal or correlation function reaches (infinite when one
// reaches every distance): the distances beyond it need not be found.
double LandscapeDistanceReach(const TVostrel& model);

// Replaces the populations of `model` (the template, read) by the plan's. With centre
// distances the matrices are computed from the functions at the populations' coordinates;
// otherwise `distances` (between patch ids, every pair the functions may reach) give them.
// With a habitat change every population names its K file.
void ApplyLandscapePopulations(TVostrel& model, const TLandscapeDescription& description, TLandscapeBuild& build,
                               const std::vector<TPatchDistance>& distances);

// Every population's stage abundances as whole individuals summing to its initial abundance:
// the shares model preparation gives them (the template's proportions or the stable
// distribution) rounded by largest remainder, so that a run does not find fractions of
// individuals. Prepares the model (its data files must lie beside its file name).
void WholeStageAbundances(TVostrel& model);

}  // namespace vostrel
