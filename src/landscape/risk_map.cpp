/*
 * Reads and checks the patch table, turns a finished model into values per population, and paints
 * those values onto the patch raster's grid. WriteRiskRaster and the GeoPackage index
 * populations[number - 1] directly. They rely on ReadPatchTable having kept every number within
 * 1..populations, and on RequireTableMatchesRaster having passed. RiskPopulations puts population
 * m at index m - 1. RiskMapFields and RiskRasters are fixed lists built once, on their first call.
 */
#include "landscape/risk_map.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

#include "ensemble/ensemble_samples.h"
#include "landscape/raster_writer.h"
#include "landscape/landscape_error.h"
#include "landscape/raster.h"
#include "model/vostrel.h"
#include "util/file_safety.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// The table is refused when larger than 256 MiB (256 << 20 bytes), before any parsing.
constexpr uint64_t kMaxTableBytes = uint64_t(256) << 20;
// NaN marks a value that is not known: the GeoPackage stores it as null, and the rasters as
// no-data.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// A whole number in [low, high] making up all of `text`.
bool WholeNumber(const std::string& text, long long low, long long high, long long& value) {
  // strtoll on an empty text consumes nothing, so `end` would equal the text's end and 0 would
  // pass the check below; this test refuses it first.
  if (text.empty()) return false;
  char* end = nullptr;
  // Cleared so that an ERANGE seen afterwards comes from this call alone.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // Any character left after the number leaves `end` short of the end; for example, "12a" fails
  // here, and "-3" fails the range when low is 1.
  if (errno != 0 || end != text.c_str() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

}  // namespace

std::vector<TRiskPatch> ReadPatchTable(const std::string& file, int populations) {
  std::string bytes, problem;
  if (!ReadRegularFile(file, bytes, problem, kMaxTableBytes))
    throw ELandscapeError("Cannot read the patch table " + file + ": " + problem);
  std::istringstream in(bytes);
  std::string line;
  // Counts the file's lines from 1 (the heading), so messages and TRiskPatch::Line give the line
  // as it stands in the file.
  int number = 1;
  auto refuse = [&](const std::string& why) {
    throw ELandscapeError("The patch table " + file + ", line " + std::to_string(number) + ": " + why);
  };
  if (!std::getline(in, line)) refuse("it is empty; it needs the heading id,population,...");
  const std::vector<std::string> heading = SplitCsvLine(line);
  if (heading.size() < 2 || heading[0] != "id" || heading[1] != "population")
    refuse("the heading must start with id,population");
  std::vector<TRiskPatch> table;
  std::set<int32_t> seen;
  while (std::getline(in, line)) {
    ++number;
    // Blank lines, including a lone "\r" from CRLF endings, are skipped but still counted.
    if (line.empty() || line == "\r") continue;
    const std::vector<std::string> fields = SplitCsvLine(line);
    if (fields.size() < 2) refuse("it needs a patch id and a population number (or none)");
    long long id = 0, population = 0;
    if (!WholeNumber(fields[0], 1, std::numeric_limits<int32_t>::max(), id))
      refuse("the patch id \"" + fields[0] + "\" is not a whole number from 1");
    // An empty population field leaves population at 0: the patch became no population.
    if (!fields[1].empty() && !WholeNumber(fields[1], 1, std::numeric_limits<int32_t>::max(), population))
      refuse("the population \"" + fields[1] + "\" is not a population number");
    if (population > populations)
      refuse("population " + fields[1] + " is beyond the model's " + std::to_string(populations) + " populations");
    // set::insert reports a patch id already seen, so a second line for the same patch is refused.
    if (!seen.insert(int32_t(id)).second) refuse("patch " + fields[0] + " is named a second time");
    table.push_back({int32_t(id), int(population), number});
  }
  return table;
}

void RequireTableMatchesRaster(const std::vector<TRiskPatch>& table, const std::string& tableFile,
                               const std::vector<TPatchShape>& shapes, const std::string& rasterFile) {
  // Checks both directions. A table patch missing from the raster is reported first, at its table
  // line; then a raster patch missing from the table.
  std::set<int32_t> inRaster, inTable;
  for (const TPatchShape& s : shapes) inRaster.insert(s.Patch);
  for (const TRiskPatch& p : table) {
    if (!inRaster.count(p.Patch))
      throw ELandscapeError("The patch table " + tableFile + ", line " + std::to_string(p.Line) + ": patch " +
                            std::to_string(p.Patch) + " is not in the patch raster " + rasterFile);
    inTable.insert(p.Patch);
  }
  for (int32_t patch : inRaster)
    if (!inTable.count(patch))
      throw ELandscapeError("The patch raster " + rasterFile + " has patch " + std::to_string(patch) +
                            ", which the patch table " + tableFile + " does not list");
}

std::vector<TRiskPopulation> RiskPopulations(const TVostrel& model) {
  std::vector<TRiskPopulation> result;
  // T is the run's last time step, and also the step count the occupancy is divided by.
  const int T = model.MaxDur;
  for (int m = 1; m <= model.Pops; ++m) {
    const TPopulation& pop = model.PopList.Item(m);
    TRiskPopulation r;
    r.Name = pop.Name.str();
    // K as the model gives it (preparation writes the first value of a K file into it);
    // unknown when it is not a number.
    r.CarryingCapacity = IsInternalNumber(pop.K) ? InternalStrToFloatDef(pop.K, 0) : kUnknown;
    r.InitialAbundance = pop.InitN;
    // The results are held in single precision: each as the shortest decimal of its value, so
    // that a GIS shows 0.236 and not 0.235739994049072.
    r.LocalOccupancy = T > 0 ? SingleDecimal(pop.LocalOcc) / T : kUnknown;
    // The model's sentinel for an unknown extinction risk becomes NaN rather than a number.
    r.LocalExtinctionRisk = pop.LocalExtRisk == kLocalExtRiskUnknown ? kUnknown : SingleDecimal(pop.LocalExtRisk);
    // Taken at the last step T, so it is the final abundance of population m.
    r.MeanFinalAbundance = T > 0 ? SingleDecimal(model.TotTime(m, T)) : kUnknown;
    r.SdFinalAbundance = T > 0 ? SingleDecimal(model.TotTime2(m, T)) : kUnknown;
    result.push_back(r);
  }
  return result;
}

const std::vector<std::string>& RiskMapFields() {
  // The order is the field index order that AddFeature writes by.
  static const std::vector<std::string> fields{"patch",
                                               "population",
                                               "name",
                                               "carrying_capacity",
                                               "initial_abundance",
                                               "local_occupancy",
                                               "local_extinction_risk",
                                               "mean_final_abundance",
                                               "sd_final_abundance"};
  return fields;
}

const std::vector<TRiskRaster>& RiskRasters() {
  // Each map pairs a file-name suffix with the TRiskPopulation member it reads.
  static const std::vector<TRiskRaster> rasters{{"local-extinction-risk", &TRiskPopulation::LocalExtinctionRisk},
                                                {"local-occupancy", &TRiskPopulation::LocalOccupancy},
                                                {"mean-final-abundance", &TRiskPopulation::MeanFinalAbundance},
                                                {"carrying-capacity", &TRiskPopulation::CarryingCapacity}};
  return rasters;
}

void WriteRiskRaster(const TRaster& patchRaster, const std::vector<TRiskPatch>& table,
                     const std::vector<TRiskPopulation>& populations, double TRiskPopulation::*value,
                     const TOutputFolder& folder, const std::string& name) {
  // Only patches with a population enter the map. A NaN value becomes no-data here; any other
  // value is narrowed to float for the Float32 file.
  std::unordered_map<int32_t, float> ofPatch;
  for (const TRiskPatch& p : table)
    if (p.Population > 0) {
      const double v = populations[std::size_t(p.Population - 1)].*value;
      ofPatch[p.Patch] = std::isnan(v) ? kRiskMapNoData : float(v);
    }
  // Declared outside the lambda and reused for every band, so the pointer it returns stays valid
  // until the next call, as TGeoTiffBand::Rows requires.
  std::vector<double> labels;
  std::vector<float> cells;
  TGeoTiffBand band;
  band.Cells = TRasterWriter::TCells::Float32;
  band.NoData = kRiskMapNoData;
  band.RowsPerBand = patchRaster.PreferredBandRows();
  band.Rows = [&](int firstRow, int rowCount) -> const void* {
    patchRaster.ReadRows(firstRow, rowCount, labels);
    cells.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const double label = labels[i];
      // The label is cast to a patch number only when HasValue accepts it. A rejected cell, or one
      // whose patch has no population, becomes no-data.
      const auto found = patchRaster.HasValue(label) ? ofPatch.find(int32_t(label)) : ofPatch.end();
      cells[i] = found == ofPatch.end() ? kRiskMapNoData : found->second;
    }
    return cells.data();
  };
  WriteGeoTiff(patchRaster.Grid(), folder, name, "risk map", band);
}

}  // namespace vostrel
