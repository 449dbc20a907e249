/*
 * Turns a landscape description into a model and the files that go with it. BuildLandscape runs
 * its stages in a fixed order and fills a TLandscapeWork that the later calls read: it finds the
 * patches, sums the optional density raster and each habitat map over them, plans the populations,
 * measures distances unless centres are used, and applies the populations to the model.
 * LandscapeOutputs names the files up front, and AddLandscapeKFiles adds the K files once the
 * build has made them. WriteLandscapeOutputs writes the K files before the model that names them,
 * while ReportLandscape and LandscapePatchTable describe the result as text.
 */
#include "landscape/landscape_build.h"

#include <algorithm>
#include <cmath>

#include "config/capacity.h"
#include "landscape/landscape_map_file.h"
#include "landscape/least_cost.h"
#include "landscape/patch_boundary.h"
#include "landscape/patch_distances.h"
#include "landscape/patch_raster.h"
#include "landscape/patch_sums.h"
#include "landscape/raster.h"
#include "model/distance_function.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "util/filenames.h"
#include "util/output_folder.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// A row whose Population is 0 (a patch dropped for its K) leaves the population and initial
// abundance columns empty but still gives its patch's measures and K. The row's FutureK values
// follow as further columns.
std::string CsvRow(const TLandscapePatchRow& row) {
  const TPatch& p = *row.Patch;
  const bool kept = row.Population > 0;
  std::string text = std::to_string(p.id) + "," + (kept ? std::to_string(row.Population) : "") + "," + row.Name +
                     "," + std::to_string(p.cells) + "," + TableNumberText(p.area) + "," +
                     TableNumberText(p.totalSuitability) + "," + TableNumberText(p.meanSuitability) + "," +
                     TableNumberText(p.centreX) + "," + TableNumberText(p.centreY) + "," + std::to_string(row.K) +
                     "," + (kept ? std::to_string(row.InitialAbundance) : "");
  for (long long k : row.FutureK) text += "," + std::to_string(k);
  return text + "\n";
}

std::string FunctionText(const TriFunctionType& f, bool dispersal) {
  auto number = [](float v) { return TableNumberText(SingleDecimal(v)); };
  // The text has the shape "a * exp(-d^c / b)", and each parameter is rounded by SingleDecimal
  // before TableNumberText prints it. The maximum distance is added only for dispersal.
  std::string text = number(f.a) + " * exp(-d^" + number(f.c) + " / " + number(f.b) + ")";
  return dispersal ? text + " up to " + number(f.Dmax) : text;
}

void Tell(const TLandscapeProgress& progress, const std::string& stage, double done) {
  if (progress) progress(stage, done);
}

// The progress of one stage's work, none without a listener (so the work pays nothing).
TWorkProgress StageProgress(const TLandscapeProgress& progress, const std::string& stage) {
  if (!progress) return {};
  // The lambda keeps a reference to `progress` and a copy of the stage name. The TWorkProgress it
  // returns must therefore not outlive the caller's listener.
  return [&progress, stage](double done) { progress(stage, done); };
}

}  // namespace

std::string LandscapePatchTable(const TLandscapeBuild& build) {
  std::string text = "id,population,name,cells,area,total_suitability,mean_suitability,centre_x,centre_y,K,"
                     "initial_abundance";
  // There is one K_step column per habitat map, named by its time step: maps at steps 10 and 20
  // add K_step_10,K_step_20.
  for (const TLandscapeHabitatMap& map : build.HabitatMaps) text += ",K_step_" + std::to_string(map.TimeStep);
  text += "\n";
  for (const TLandscapePatchRow& row : build.Rows) text += CsvRow(row);
  return text;
}

void BuildLandscape(const TLandscapeDescription& d, TVostrel& model, TLandscapeWork& work,
                    const TLandscapeProgress& progress) {
  Tell(progress, "Finding patches", 0);
  const TRaster suitability(d.Suitability);
  TPatchOptions options;
  options.threshold = d.Threshold;
  // Without a neighbourhood in the description, the distance is one cell's diagonal: cells of 30
  // by 30 map units give hypot(30, 30) ≈ 42.43.
  options.neighbourDistance = d.Neighbourhood ? *d.Neighbourhood
                                              : std::hypot(suitability.Grid().CellWidth(), suitability.Grid().CellHeight());
  options.minCells = d.MinimumCells;
  options.minSuitability = d.MinimumSuitability;
  // The distance actually used is kept for ReportLandscape, since the description may leave it
  // unset.
  work.Neighbourhood = options.neighbourDistance;
  work.Patches = FindPatches(suitability, options, StageProgress(progress, "Finding patches"));
  TLandscapeRasterSums sums;
  // The density raster is read only when the description names one; otherwise sums.Density stays
  // empty.
  if (!d.InitialDensity.empty()) {
    Tell(progress, "Reading the densities", 0);
    sums.Density = PatchDensitySums(work.Patches, TRaster(d.InitialDensity));
  }
  for (const THabitatMap& map : d.HabitatChange) {
    Tell(progress, "Reading the habitat of time step " + std::to_string(map.TimeStep), 0);
    // Each habitat map is summed over the same patches against the description's own threshold, in
    // the description's time-step order.
    sums.Habitat.push_back(PatchHabitatSums(work.Patches, TRaster(map.Suitability), d.Threshold));
  }
  work.Build = PlanLandscapePopulations(d, work.Patches, model, sums);
  std::vector<TPatchDistance> distances;
  // The reach starts from the model's distance functions. For least-cost distances the
  // description's reach narrows it: a model reach of 5000 and a reach of 2000 search up to 2000.
  work.Reach = LandscapeDistanceReach(model);
  // With centre distances nothing is measured, and ApplyLandscapePopulations receives an empty
  // list.
  if (d.Distance != TLandscapeDistance::Centre) {
    Tell(progress, "Measuring distances", 0);
    const TPatchBoundary boundary = FindPatchBoundaries(work.Patches);
    if (d.Distance == TLandscapeDistance::Edge) {
      distances = EdgeDistances(work.Patches, boundary, work.Reach);
    } else {
      work.Reach = std::min(work.Reach, d.Reach);
      distances = LeastCostDistances(work.Patches, boundary, TRaster(d.Resistance), work.Reach,
                                     kWholeRasterLimitBytes, StageProgress(progress, "Measuring distances"));
    }
  }
  Tell(progress, "Making the populations", 0);
  ApplyLandscapePopulations(model, d, work.Build, distances);
  // The final call with 1 tells the listener that the last stage has finished.
  Tell(progress, "Making the populations", 1);
}

TLandscapeOutputs LandscapeOutputs(const TLandscapeDescription& d, const std::string& folder) {
  TLandscapeOutputs o;
  o.Folder = folder;
  // Every path is the folder plus the description's name. For example, the name forest gives
  // forest.mp, forest-patches.csv, forest.map and forest-patches.tif, and KFiles stays empty until
  // AddLandscapeKFiles runs.
  const std::string stem = AddDirectorySeparator(folder) + d.Name;
  o.Model = stem + ".mp";
  o.Table = stem + "-patches.csv";
  o.Map = stem + ".map";
  o.Raster = stem + "-patches.tif";
  if (!d.HabitatChange.empty()) o.KFolder = AddDirectorySeparator(folder) + LandscapeKFolderName(d);
  return o;
}

std::vector<std::string> TLandscapeOutputs::Files() const {
  std::vector<std::string> files{Model, Table, Map, Raster};
  files.insert(files.end(), KFiles.begin(), KFiles.end());
  return files;
}

void AddLandscapeKFiles(TLandscapeOutputs& outputs, const TLandscapeWork& work) {
  // Clearing first means a second call replaces the list instead of adding the same files twice.
  outputs.KFiles.clear();
  for (const TLandscapePatchRow& row : work.Build.Rows)
    if (!row.KFile.empty()) outputs.KFiles.push_back(AddDirectorySeparator(outputs.Folder) + row.KFile);
}

bool WriteLandscapeOutputs(const TLandscapeDescription& d, TDocument& document, const TLandscapeWork& work,
                           const TLandscapeOutputs& outputs) {
  const TOutputFolder folder = TOutputFolder::Open(outputs.Folder, true);
  // The K files first: the model names them.
  if (!d.HabitatChange.empty()) {
    const TOutputFolder kFolder = TOutputFolder::OpenBeneath(folder.Path(), LandscapeKFolderName(d), true);
    // At least one time step is used, so a model whose MaxDur is 0 still gets K files covering
    // time step 1.
    const int duration = std::max(document.Model().MaxDur, 1);
    for (const TLandscapePatchRow& row : work.Build.Rows)
      if (!row.KFile.empty())
        kFolder.WriteFile(ExtractFileName(row.KFile), LandscapeKFileText(row, work.Build.HabitatMaps, duration));
  }
  // The patches' outlines under the population map, filled by their populations' abundance,
  // and their numbers as a raster for a GIS; the model names its map file beside it.
  TPatchMapOptions mapOptions;
  // The vector is indexed by patch id and has one slot more than there are patches. The check
  // below skips any id beyond its end, and patches without a row keep population 0.
  mapOptions.populationOfPatch.assign(work.Patches.patches.size() + 1, 0);
  for (const TLandscapePatchRow& row : work.Build.Rows)
    if (std::size_t(row.Patch->id) < mapOptions.populationOfPatch.size())
      mapOptions.populationOfPatch[std::size_t(row.Patch->id)] = row.Population;
  WritePatchMapFile(work.Patches, folder, d.Name + ".map", mapOptions);
  WritePatchRaster(work.Patches, folder, d.Name + "-patches.tif");
  // The map file is named without a folder, as it lies beside the model.
  document.SetMapFile(d.Name + ".map");
  // Saving prepares the model, which reads its data files beside it: the K files just written
  // and the template's, which the tool found there before writing.
  document.Model().SetFilename(folder.File(d.Name + ".mp"));
  WholeStageAbundances(document.Model());
  // When the model fails, the patch table is not written, though the K files, map file and raster
  // already are.
  if (Output_Data(document, folder.File(d.Name + ".mp"), TYesNoPrompt::tyNo, true, TLinkAtTarget::Refuse) != kWriteOk)
    return false;
  folder.WriteFile(d.Name + "-patches.csv", LandscapePatchTable(work.Build));
  return true;
}

void ReportLandscape(const TLandscapeDescription& d, const TVostrel& model, const TLandscapeWork& work,
                     const TLandscapeOutputs& outputs, std::ostream& out) {
  const TLandscapeBuild& b = work.Build;
  out << "Landscape " << d.File << '\n';
  out << "  patches found: " << work.Patches.patches.size() << " in " << d.Suitability << " (threshold "
      << TableNumberText(d.Threshold) << ", neighbourhood " << ReadingNumberText(work.Neighbourhood) << " map units)\n";
  if (!work.Patches.dropped.empty())
    out << "  dropped while finding them: " << work.Patches.dropped.size() << " (fewer than " << d.MinimumCells
        << " cells or a total suitability below " << TableNumberText(d.MinimumSuitability) << ")\n";
  if (b.DroppedForK > 0) {
    out << "  dropped for a K below " << TableNumberText(d.MinimumK) << ": " << b.DroppedForK << " (patch";
    for (const TLandscapePatchRow& row : b.Rows)
      if (row.Population == 0) out << ' ' << row.Patch->id;
    out << ")\n";
  }
  out << "  populations: " << b.Populations << ", total K " << TableNumberText(b.TotalK) << '\n';
  for (const TLandscapeFormula& f : d.Formulas) out << "  " << f.Key << ": " << f.Written << '\n';
  out << "  initial abundance: "
      << (d.InitialDensity.empty() ? TableNumberText(d.FractionOfK) + " x K"
                                   : "the sum of the densities of " + d.InitialDensity + " over each patch's cells")
      << ", in the stages "
      << (d.StableStages ? "by each population's stable distribution" : "as the template's first population")
      << '\n';
  for (const TLandscapeHabitatMap& map : b.HabitatMaps)
    out << "  habitat at time step " << map.TimeStep << ": " << map.File
        << "; new habitat outside the reference patches: " << map.OutsideCells << " cells, total suitability "
        << ReadingNumberText(map.OutsideTotal) << '\n';
  if (!b.HabitatMaps.empty())
    out << "  K changes linearly between time step 1 and the maps' time steps and stays after the last; each "
           "population's K at every time step is in its K file\n";
  // The array is indexed by int(d.Distance), so its order must follow Centre, Edge, LeastCost. For
  // least cost, the resistance raster's path completes the phrase.
  static const char* const kDistances[] = {"the patches' centres", "the patches' edges",
                                           "least-cost distances over "};
  out << "  dispersal " << FunctionText(model.Mig, true) << ", correlation " << FunctionText(model.Cor, false)
      << ", at " << kDistances[int(d.Distance)] << (d.Distance == TLandscapeDistance::LeastCost ? d.Resistance : "");
  // An infinite reach means the search had no limit, so nothing is printed.
  if (d.Distance == TLandscapeDistance::LeastCost && std::isfinite(work.Reach))
    out << " (searched up to " << TableNumberText(work.Reach) << ")";
  out << '\n';
  for (const std::string& note : b.Notes) out << "  note: " << note << '\n';
  out << "Model: " << outputs.Model << '\n';
  // Only a count above the default CapacityLimits maximum prompts the hint to pass -POP.
  if (b.Populations > CapacityLimits{}.MaxPops)
    out << "  it has more populations than the default capacity: open or run it with -POP=" << b.Populations << '\n';
  out << "Patch table: " << outputs.Table << '\n';
  out << "Map file: " << outputs.Map << " (the patches under the population map)\n";
  out << "Patch raster: " << outputs.Raster << '\n';
  if (!outputs.KFiles.empty())
    out << "K files: " << outputs.KFiles.size() << " in " << outputs.KFolder
        << " (one per population, K at time steps 1 to " << std::max(model.MaxDur, 1) << ")\n";
}

}  // namespace vostrel
