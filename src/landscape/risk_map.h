#pragma once
// The results of a run back on the habitat map: per patch, its population's carrying capacity,
// initial abundance, local occupancy, local extinction risk and final abundance, as a GeoPackage
// of the patches' outlines and as GeoTIFFs on the patch raster's grid, in the raster's
// coordinate system. Which population a patch became comes from the patch table written beside
// the patch raster (NAME-patches.csv: id,population,...), checked against the raster and the
// model before anything runs.

#include <cstdint>
#include <string>
#include <vector>

#include "landscape/patch_polygons.h"

namespace vostrel {

class TVostrel;
class TRaster;
class TOutputFolder;

// One line of the patch table.
struct TRiskPatch {
  int32_t Patch = 0;
  int Population = 0;  // 0: the patch became no population (dropped)
  int Line = 0;        // in the table, for messages
};

// The patch table `file`: its header starts with "id,population"; every line names a patch
// once, and a population of 1..`populations` or none. Throws ELandscapeError naming the file
// and the line otherwise.
std::vector<TRiskPatch> ReadPatchTable(const std::string& file, int populations);

// Throws ELandscapeError naming the table and the line (or the raster and the patch) unless
// the table's patches are exactly the raster's.
void RequireTableMatchesRaster(const std::vector<TRiskPatch>& table, const std::string& tableFile,
                               const std::vector<TPatchShape>& shapes, const std::string& rasterFile);

// What the map shows of one population; NaN where a value is not known.
struct TRiskPopulation {
  std::string Name;
  double CarryingCapacity = 0;
  double InitialAbundance = 0;
  double LocalOccupancy = 0;  // the mean share of the time steps it was above its local threshold
  double LocalExtinctionRisk = 0;
  double MeanFinalAbundance = 0;
  double SdFinalAbundance = 0;
};

// The populations of a model that holds a run's results (index 0 is population 1).
std::vector<TRiskPopulation> RiskPopulations(const TVostrel& model);

// The field names of the GeoPackage's layer, in order.
const std::vector<std::string>& RiskMapFields();
inline constexpr const char* kRiskMapLayer = "patches";
inline constexpr float kRiskMapNoData = -9999.0f;

// The GeoPackage `name` in `folder`: the layer "patches", one multipolygon per shape with its
// table line's population (null fields for a patch without one). Built in memory and written
// whole through the folder, so a failed write leaves an older file as it was. Throws
// ELandscapeError or EInOutError naming the file.
void WriteRiskGeoPackage(const std::string& crsWkt, const std::vector<TPatchShape>& shapes,
                         const std::vector<TRiskPatch>& table, const std::vector<TRiskPopulation>& populations,
                         const TOutputFolder& folder, const std::string& name);

// The value of each map, and its file name's end ("local-extinction-risk").
struct TRiskRaster {
  const char* Suffix;
  double TRiskPopulation::*Value;
};
const std::vector<TRiskRaster>& RiskRasters();

// The GeoTIFF `name` in `folder` of `value` per cell: Float32 on the patch raster's grid,
// kRiskMapNoData where no patch with a population lies. Throws ELandscapeError naming the file.
void WriteRiskRaster(const TRaster& patchRaster, const std::vector<TRiskPatch>& table,
                     const std::vector<TRiskPopulation>& populations, double TRiskPopulation::*value,
                     const TOutputFolder& folder, const std::string& name);

}  // namespace vostrel
