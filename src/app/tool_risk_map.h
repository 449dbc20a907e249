#pragma once
// The risk map tool: --risk-map MODEL.mp [--patches PATCHES.tif] [--out FOLDER] runs a model
// made from a habitat map (vostrel --landscape) as a batch run does, and puts its results back
// on the map: NAME-risk.gpkg (the layer "patches": the patches' outlines with their
// populations' values) and the GeoTIFFs NAME-local-extinction-risk.tif,
// NAME-local-occupancy.tif, NAME-mean-final-abundance.tif and NAME-carrying-capacity.tif on the
// patch raster's grid, in FOLDER (default: the model's folder), never over one of its inputs.

#include <cstdint>
#include <ostream>
#include <string>

namespace vostrel {

struct TRiskMapToolOptions {
  std::string Patches;   // the patch raster; empty: the one beside the model's landscape map file
  std::string Out;       // the output folder; empty: the model's
  std::string Seed;      // the configuration's seed ("0": from the clock)
  uint32_t Workers = 0;  // 0: one per core
};

// 0 when every file is written; 2 when a file is refused before the run (no patch raster, a
// table that does not match, an output over an input); 1 when the model cannot be read or
// run, or a file cannot be written (after its message).
int RiskMapTool(const std::string& modelFile, const TRiskMapToolOptions& options, std::ostream& out);

}  // namespace vostrel
