#include "app/tool_risk_map.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <vector>

#include "app/tool_support.h"
#include "batch/batch_progress.h"
#include "engine/random/random_seed.h"
#include "engine/run/simulation.h"
#include "landscape/raster.h"
#include "landscape/risk_map.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "scenario/command_inputs.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/output_folder.h"
#include "util/run_reporter.h"

namespace vostrel {

namespace {

// The run's messages, shown after it (the progress line holds the terminal meanwhile).
class TToolRunReporter : public TRunReporter {
 public:
  void Status(const std::string&) override {}
  void RunWarning(const std::string& text) override { Texts.push_back(text); }
  void Message(TRunMessage, const std::string& text) override { Texts.push_back(text); }
  TAnswer Ask(const std::string&, TAnswer def) override { return def; }
  std::vector<std::string> Texts;
};

// The patch raster the model's landscape map file names: NAME.map -> NAME-patches.tif beside it.
// Empty when the model names none.
std::string PatchRasterOfModel(const TDocument& document, const std::string& modelFile) {
  const std::string map = MapFilePath(document, modelFile);
  return map.empty() ? map : ChangeFileExt(map, "") + "-patches.tif";
}

// The files a risk map writes, the GeoPackage first.
std::vector<std::string> OutputNames(const std::string& stem) {
  std::vector<std::string> names{stem + "-risk.gpkg"};
  for (const TRiskRaster& r : RiskRasters()) names.push_back(stem + "-" + r.Suffix + ".tif");
  return names;
}

// The stem of a file's name: "NAME" of "folder/NAME.mp".
std::string Stem(const std::string& file) { return ChangeFileExt(ExtractFileName(file), ""); }

// Runs the model as a batch run does: the configuration's seed (one drawn from the clock is
// printed, so that it can be repeated), its workers, the progress line on a terminal; the run's
// messages after it. False (after the message) when the run did not complete.
bool RunAsBatch(TVostrel& model, const std::string& modelFile, const TRiskMapToolOptions& options, std::ostream& out) {
  TRunOptions run;
  run.RandSeed = options.Seed;
  if (SeedTextUsesClock(run.RandSeed)) {
    run.RandSeed = std::to_string(std::max<uint32_t>(ClockSeed() & 0x7FFFFFFFu, 1));
    out << "Random seed " << run.RandSeed << " from the clock (RAN=" << run.RandSeed << " repeats the run)\n";
  }
  run.Batch = true;
  run.Workers = options.Workers;
  TToolRunReporter reporter;
  run.Reporter = &reporter;
  Vec1<float> popSums(std::size_t(std::max(model.MaxDur, 1)));
  bool ended = false;
  {
    TBatchProgress progress(ExtractFileName(modelFile), model.MaxRep, model.MaxDur);
    try {
      ended = Execute(model, run, popSums, [&progress](uint32_t rep, uint32_t step) { return progress(rep, step); });
    } catch (const std::exception& e) {
      reporter.Texts.push_back(e.what());
    }
  }
  for (const std::string& text : reporter.Texts) std::cerr << modelFile << ": " << text << '\n';
  if (ended && model.State == StateType::SimResult) return true;
  ErrorMsg("The simulation of " + modelFile + " did not complete; no risk map was written");
  return false;
}

// What was written, and what the fields mean.
void Report(const TVostrel& model, const std::string& modelFile, const std::string& raster, std::size_t patches,
            const std::vector<std::string>& outputs, std::ostream& out) {
  out << "Risk map of " << modelFile << " (" << model.Replication << " replications, " << model.MaxDur
      << " time steps; patches of " << raster << ")\n";
  out << "GeoPackage: " << outputs[0] << ", layer \"" << kRiskMapLayer << "\", one feature per patch (" << patches
      << "), fields:";
  for (const std::string& field : RiskMapFields()) out << ' ' << field;
  out << "\n  local_occupancy: the mean share of the time steps in which the population was above its local "
         "threshold (0..1)\n"
         "  local_extinction_risk: the share of replications that ended with the population at or below its "
         "local threshold (0..1)\n"
         "  a patch that became no population has null values\n";
  out << "GeoTIFFs (Float32, no data " << kRiskMapNoData << " outside the patches):\n";
  for (std::size_t i = 1; i < outputs.size(); ++i) out << "  " << outputs[i] << '\n';
}

}  // namespace

int RiskMapTool(const std::string& modelFile, const TRiskMapToolOptions& options, std::ostream& out) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  TDocument document(*model);
  if (ModelNotRead(ReadModelForTool(modelFile, document))) return 1;

  // ---- the patch raster, its table, and the outputs: all checked before the run ----
  const std::string raster = options.Patches.empty() ? PatchRasterOfModel(document, modelFile) : options.Patches;
  if (raster.empty()) {
    ErrorMsg(modelFile + " names no landscape map file, so its patch raster is not known: name it with --patches PATCHES.tif");
    return 2;
  }
  const std::string table = ChangeFileExt(raster, ".csv");
  const std::string folderName =
      options.Out.empty() ? ExtractFilePath(ExpandFileName(modelFile)) : AddDirectorySeparator(options.Out);
  const std::vector<std::string> names = OutputNames(Stem(modelFile));
  std::vector<std::string> outputs;
  for (const std::string& name : names) outputs.push_back(folderName + name);
  TCommandInputs inputs;
  inputs.AddModel(modelFile, model.get());
  inputs.Add(raster);
  inputs.Add(table);
  if (const std::string problem = inputs.Problem(outputs, "risk map's output file"); !problem.empty()) {
    ErrorMsg(problem);
    return 2;
  }
  std::unique_ptr<TRaster> patchRaster;
  std::vector<TRiskPatch> patches;
  std::vector<TPatchShape> shapes;
  try {
    patchRaster = std::make_unique<TRaster>(raster);
    patches = ReadPatchTable(table, model->Pops);
    shapes = PatchShapes(*patchRaster);
    RequireTableMatchesRaster(patches, table, shapes, raster);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return 2;
  }

  if (!RunAsBatch(*model, modelFile, options, out)) return 1;

  // ---- the maps ----
  const std::vector<TRiskPopulation> populations = RiskPopulations(*model);
  try {
    const TOutputFolder folder = TOutputFolder::Open(folderName, true);
    WriteRiskGeoPackage(patchRaster->Grid().crsWkt, shapes, patches, populations, folder, names[0]);
    for (std::size_t i = 0; i < RiskRasters().size(); ++i)
      WriteRiskRaster(*patchRaster, patches, populations, RiskRasters()[i].Value, folder, names[i + 1]);
  } catch (const std::exception& e) {
    ErrorMsg(e.what());
    return 1;
  }

  Report(*model, modelFile, raster, shapes.size(), outputs, out);
  return 0;
}

}  // namespace vostrel
