#include "app/tool_landscape.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "config/capacity.h"
#include "landscape/landscape_description.h"
#include "landscape/landscape_error.h"
#include "landscape/landscape_map_file.h"
#include "landscape/landscape_model.h"
#include "landscape/least_cost.h"
#include "landscape/patch_boundary.h"
#include "landscape/patch_raster.h"
#include "model/distance_function.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/local_files.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "scenario/command_inputs.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/output_folder.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

namespace fs = std::filesystem;

std::string CsvRow(const TLandscapePatchRow& row) {
  const TPatch& p = *row.Patch;
  const bool kept = row.Population > 0;
  return std::to_string(p.id) + "," + (kept ? std::to_string(row.Population) : "") + "," + row.Name + "," +
         std::to_string(p.cells) + "," + TableNumberText(p.area) + "," + TableNumberText(p.totalSuitability) + "," +
         TableNumberText(p.meanSuitability) + "," + TableNumberText(p.centreX) + "," + TableNumberText(p.centreY) +
         "," + std::to_string(row.K) + "," + (kept ? std::to_string(row.InitialAbundance) : "") + "\n";
}

std::string PatchTable(const TLandscapeBuild& build) {
  std::string text = "id,population,name,cells,area,total_suitability,mean_suitability,centre_x,centre_y,K,"
                     "initial_abundance\n";
  for (const TLandscapePatchRow& row : build.Rows) text += CsvRow(row);
  return text;
}

std::string FunctionText(const TriFunctionType& f, bool dispersal) {
  auto number = [](float v) { return TableNumberText(SingleDecimal(v)); };
  std::string text = number(f.a) + " * exp(-d^" + number(f.c) + " / " + number(f.b) + ")";
  return dispersal ? text + " up to " + number(f.Dmax) : text;
}

// The patches, the populations they make and the distances between them.
struct TLandscapeWork {
  TPatches Patches;
  TLandscapeBuild Build;
  double Neighbourhood = 0;
  double Reach = 0;  // of the distances searched
};

void Build(const TLandscapeDescription& d, TVostrel& model, TLandscapeWork& work) {
  const TRaster suitability(d.Suitability);
  TPatchOptions options;
  options.threshold = d.Threshold;
  options.neighbourDistance = d.Neighbourhood ? *d.Neighbourhood
                                              : std::hypot(suitability.Grid().CellWidth(), suitability.Grid().CellHeight());
  options.minCells = d.MinimumCells;
  options.minSuitability = d.MinimumSuitability;
  work.Neighbourhood = options.neighbourDistance;
  work.Patches = FindPatches(suitability, options);
  work.Build = PlanLandscapePopulations(d, work.Patches, model);
  std::vector<TPatchDistance> distances;
  work.Reach = LandscapeDistanceReach(model);
  if (d.Distance != TLandscapeDistance::Centre) {
    const TPatchBoundary boundary = FindPatchBoundaries(work.Patches);
    if (d.Distance == TLandscapeDistance::Edge) {
      distances = EdgeDistances(work.Patches, boundary, work.Reach);
    } else {
      work.Reach = std::min(work.Reach, d.Reach);
      distances = LeastCostDistances(work.Patches, boundary, TRaster(d.Resistance), work.Reach);
    }
  }
  ApplyLandscapePopulations(model, d, work.Build, distances);
}

void Report(const TLandscapeDescription& d, const TVostrel& model, const TLandscapeWork& work,
            const std::string& modelFile, const std::string& tableFile, std::ostream& out) {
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
  out << "  initial abundance: " << TableNumberText(d.FractionOfK) << " x K, in the stages "
      << (d.StableStages ? "by each population's stable distribution" : "as the template's first population")
      << '\n';
  static const char* const kDistances[] = {"the patches' centres", "the patches' edges",
                                           "least-cost distances over "};
  out << "  dispersal " << FunctionText(model.Mig, true) << ", correlation " << FunctionText(model.Cor, false)
      << ", at " << kDistances[int(d.Distance)] << (d.Distance == TLandscapeDistance::LeastCost ? d.Resistance : "");
  if (d.Distance == TLandscapeDistance::LeastCost && std::isfinite(work.Reach))
    out << " (searched up to " << TableNumberText(work.Reach) << ")";
  out << '\n';
  for (const std::string& note : b.Notes) out << "  note: " << note << '\n';
  out << "Model: " << modelFile << '\n';
  if (b.Populations > CapacityLimits{}.MaxPops)
    out << "  it has more populations than the default capacity: open or run it with -POP=" << b.Populations << '\n';
  out << "Patch table: " << tableFile << '\n';
}

}  // namespace

int LandscapeTool(const std::string& descriptionFile, const std::string& folderName, std::ostream& out) {
  TLandscapeDescription d;
  std::string error;
  if (!ReadLandscapeDescription(descriptionFile, d, error)) {
    ErrorMsg(error);
    return 2;
  }
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TDocument document(*model);
  try {
    if (const int code = Input_Data(document, d.Template, false, std::string(), true); code != kReadOk) {
      ErrorMsg(d.File + ": the template " + d.Template + " cannot be read");
      return 1;
    }
  } catch (const std::exception& e) {
    ErrorMsg(d.Template + ": " + e.what());
    return 1;
  }
  TCommandInputs inputs;
  inputs.Add(d.File);
  inputs.AddModel(d.Template, model.get());
  inputs.Add(d.Suitability);
  if (!d.Resistance.empty()) inputs.Add(d.Resistance);

  const std::string folderPath = folderName.empty() ? fs::path(d.File).parent_path().string() : folderName;
  const std::string modelFile = AddDirectorySeparator(folderPath) + d.Name + ".mp";
  const std::string tableFile = AddDirectorySeparator(folderPath) + d.Name + "-patches.csv";
  const std::string mapFile = AddDirectorySeparator(folderPath) + d.Name + ".map";
  const std::string rasterFile = AddDirectorySeparator(folderPath) + d.Name + "-patches.tif";
  if (const std::string problem = inputs.Problem({modelFile, tableFile, mapFile, rasterFile}, "landscape's output file");
      !problem.empty()) {
    ErrorMsg(problem);
    return 2;
  }
  if (const std::vector<std::string> missing = MissingDataFiles(*model, modelFile); !missing.empty()) {
    ErrorMsg(MissingDataFilesMessage(modelFile, missing, "Copy them into its folder, or write the model beside the template."));
    return 1;
  }

  TLandscapeWork work;
  try {
    Build(d, *model, work);
    const TOutputFolder folder = TOutputFolder::Open(folderPath, true);
    // The patches' outlines under the population map, filled by their populations' abundance,
    // and their numbers as a raster for a GIS; the model names its map file beside it.
    TPatchMapOptions mapOptions;
    mapOptions.populationOfPatch.assign(work.Patches.patches.size() + 1, 0);
    for (const TLandscapePatchRow& row : work.Build.Rows)
      if (std::size_t(row.Patch->id) < mapOptions.populationOfPatch.size())
        mapOptions.populationOfPatch[std::size_t(row.Patch->id)] = row.Population;
    WritePatchMapFile(work.Patches, folder, d.Name + ".map", mapOptions);
    WritePatchRaster(work.Patches, folder, d.Name + "-patches.tif");
    document.SetMapFile(d.Name + ".map");
    if (Output_Data(document, folder.File(d.Name + ".mp"), TYesNoPrompt::tyNo, true, TLinkAtTarget::Refuse) !=
        kWriteOk)
      return 1;
    folder.WriteFile(d.Name + "-patches.csv", PatchTable(work.Build));
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return 1;
  }
  Report(d, *model, work, modelFile, tableFile, out);
  out << "Map file: " << mapFile << " (the patches under the population map)\n";
  out << "Patch raster: " << rasterFile << '\n';
  return 0;
}

}  // namespace vostrel
