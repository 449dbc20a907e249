// The risk map tool of the real program: a hand-made habitat map becomes a model (vostrel
// --landscape), which --risk-map runs and puts back on the map. The GeoPackage is read back
// with OGR: one feature per patch with the fields, outlines whose areas are the patches' cells
// worked out by hand (a patch of two pieces touching at a corner among them), the raster's
// coordinate system, and the values of a run of the same model and seed made here. The
// GeoTIFFs hold each patch's value in its cells and no data elsewhere. What cannot be mapped
// is refused before the run, with the file and the line, and nothing is written.

#include <cpl_conv.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>

#include "app/command_line.h"
#include "batch/batch_test_support.h"
#include "engine/run/simulation.h"
#include "landscape/raster.h"
#include "landscape/raster_files.h"
#include "model/vostrel.h"
#include "support/model_files.h"
#include "support/reporter_capture.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// Cells 10 map units wide, the upper-left corner at (1000, 2050), in UTM zone 33N. At the
// threshold 0.4 with 8 neighbours the patches are:
//   1: (0,0) (0,1) (1,0) and (2,1), which touches (1,0) at a corner: 4 cells, total 3.1
//   2: (0,6) (1,6)  total 1.2
//   3: (4,3) (4,4)  total 1.0
//   4: (4,6)        total 0.7
// K = 100 x total: 310, 120, 100 and 70; below 80 patch 4 is dropped, so patches 1 to 3 are
// populations 1 to 3.
const TCells kHabitat = {
    {0.9, 0.8, 0, 0, 0, 0, 0.6},   {0.9, 0, 0, 0, 0, 0, 0.6}, {0, 0.5, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0.5, 0.5, 0, 0.7},
};
const std::array<double, 6> kGeoTransform = {1000, 10, 0, 2050, 0, -10};
// The patch of every cell, row by row (0: none).
const std::vector<int> kPatchOfCell = {1, 1, 0, 0, 0, 0, 2,  //
                                       1, 0, 0, 0, 0, 0, 2,  //
                                       0, 1, 0, 0, 0, 0, 0,  //
                                       0, 0, 0, 0, 0, 0, 0,  //
                                       0, 0, 0, 3, 3, 0, 4};
constexpr double kCellArea = 100;
const std::map<int, int> kCellsOfPatch = {{1, 4}, {2, 2}, {3, 2}, {4, 1}};
constexpr int kReplications = 40;

std::string WktOf(const char* esri) {
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRSetFromUserInput(srs, esri);
  char* wkt = nullptr;
  OSRExportToWkt(srs, &wkt);
  std::string result = wkt;
  CPLFree(wkt);
  OSRDestroySpatialReference(srs);
  return result;
}

bool SameCrs(const std::string& wktA, const std::string& wktB) {
  OGRSpatialReferenceH a = OSRNewSpatialReference(wktA.c_str()), b = OSRNewSpatialReference(wktB.c_str());
  const bool same = a != nullptr && b != nullptr && OSRIsSame(a, b) != 0;
  OSRDestroySpatialReference(a);
  OSRDestroySpatialReference(b);
  return same;
}

// What a feature of the GeoPackage holds: the fields by name (NaN when null), its area.
struct TFeature {
  std::map<std::string, double> numbers;
  std::string name;
  double area = 0;
  bool nullPopulation = false;
};

class RiskMapTool : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.CopyExample("single_population.mp", kReplications, "template.mp");
    WriteGeoTiff(home_.Model("s.tif"), kHabitat, kGeoTransform, WktOf(kUtm33Prj), -9999);
    SafeWriteFile(home_.Model("land.json"),
                  R"({"template": "template.mp", "suitability": "s.tif", "threshold": 0.4,
                      "carrying_capacity": {"density": 100}, "minimum_carrying_capacity": 80,
                      "initial_abundance": {"fraction_of_K": 0.5}})");
    const ProgramResult made = home_.Run({"--landscape", home_.Model("land.json")});
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  std::string Model(const std::string& name) const { return home_.Model(name); }

  // The layer "patches" of the GeoPackage, by patch number; its field names in order and its
  // coordinate system's WKT.
  std::map<int, TFeature> ReadGeoPackage(const std::string& path, std::vector<std::string>& fields,
                                         std::string& crsWkt) const {
    std::map<int, TFeature> features;
    GDALAllRegister();
    GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    EXPECT_NE(dataset, nullptr) << path;
    if (!dataset) return features;
    EXPECT_EQ(GDALDatasetGetLayerCount(dataset), 1);
    OGRLayerH layer = GDALDatasetGetLayerByName(dataset, "patches");
    EXPECT_NE(layer, nullptr);
    if (layer) {
      OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
      for (int i = 0; i < OGR_FD_GetFieldCount(definition); ++i)
        fields.push_back(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(definition, i)));
      if (OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer)) {
        char* wkt = nullptr;
        OSRExportToWkt(srs, &wkt);
        crsWkt = wkt;
        CPLFree(wkt);
      }
      while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        TFeature f;
        const int patch = OGR_F_GetFieldAsInteger(feature, OGR_F_GetFieldIndex(feature, "patch"));
        for (int i = 0; i < OGR_F_GetFieldCount(feature); ++i) {
          const std::string name = OGR_Fld_GetNameRef(OGR_F_GetFieldDefnRef(feature, i));
          if (name == "name") f.name = OGR_F_IsFieldSetAndNotNull(feature, i) ? OGR_F_GetFieldAsString(feature, i) : "";
          else f.numbers[name] = OGR_F_IsFieldSetAndNotNull(feature, i) ? OGR_F_GetFieldAsDouble(feature, i) : NAN;
        }
        f.nullPopulation = !OGR_F_IsFieldSetAndNotNull(feature, OGR_F_GetFieldIndex(feature, "population"));
        OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
        EXPECT_NE(geometry, nullptr) << patch;
        if (geometry) f.area = OGR_G_Area(geometry);
        EXPECT_TRUE(features.emplace(patch, f).second) << "patch " << patch << " twice";
        OGR_F_Destroy(feature);
      }
    }
    GDALClose(dataset);
    return features;
  }

  BatchHome home_;
};

TEST_F(RiskMapTool, MapsTheRunsResultsOntoThePatchesOutlinesAndCells) {
  const ProgramResult r = home_.Run({"--risk-map", Model("land.mp"), "-RAN=5"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<std::string> expectedFields = {
      "patch",           "population",        "name", "carrying_capacity", "initial_abundance", "local_occupancy",
      "local_extinction_risk", "mean_final_abundance", "sd_final_abundance"};
  std::string printedFields = "fields:";
  for (const std::string& f : expectedFields) printedFields += " " + f;
  EXPECT_NE(r.output.find(printedFields), std::string::npos) << r.output;
  for (const char* file : {"land-risk.gpkg", "land-local-extinction-risk.tif", "land-local-occupancy.tif",
                           "land-mean-final-abundance.tif", "land-carrying-capacity.tif"})
    EXPECT_NE(r.output.find(Model(file)), std::string::npos) << file << "\n" << r.output;

  // The same model run here with the same seed (the tool runs it as a batch does).
  TVostrel model;
  ASSERT_EQ(ReadModelFile(model, Model("land.mp")), 0);
  ASSERT_EQ(model.Pops, 3);
  ReporterCapture reporter;
  TRunOptions options;
  options.RandSeed = "5";
  options.Reporter = &reporter;
  Vec1<float> sums(std::size_t(model.MaxDur) + 1);
  ASSERT_TRUE(Execute(model, options, sums, nullptr)) << reporter.All();
  ASSERT_EQ(model.Replication, kReplications);

  std::vector<std::string> fields;
  std::string crs;
  const std::map<int, TFeature> features = ReadGeoPackage(Model("land-risk.gpkg"), fields, crs);
  EXPECT_EQ(fields, expectedFields);
  const std::string rasterCrs = TRaster(Model("land-patches.tif")).Grid().crsWkt;
  ASSERT_FALSE(rasterCrs.empty());
  EXPECT_TRUE(SameCrs(rasterCrs, crs)) << crs;
  ASSERT_EQ(features.size(), 4u);
  const double K[] = {310, 120, 100};
  for (const auto& [patch, f] : features) {
    SCOPED_TRACE(patch);
    EXPECT_DOUBLE_EQ(f.area, kCellsOfPatch.at(patch) * kCellArea);
    if (patch == 4) {
      EXPECT_TRUE(f.nullPopulation);
      EXPECT_TRUE(std::isnan(f.numbers.at("local_extinction_risk")));
      EXPECT_TRUE(std::isnan(f.numbers.at("carrying_capacity")));
      continue;
    }
    const TPopulation& pop = model.PopList.Item(patch);
    EXPECT_EQ(f.numbers.at("population"), patch);
    EXPECT_EQ(f.name, "Patch " + std::to_string(patch));
    EXPECT_DOUBLE_EQ(f.numbers.at("carrying_capacity"), K[patch - 1]);
    EXPECT_DOUBLE_EQ(f.numbers.at("initial_abundance"), K[patch - 1] / 2);
    // The map gives the results the model holds in single precision, as their shortest decimals.
    EXPECT_EQ(float(f.numbers.at("local_occupancy") * model.MaxDur), pop.LocalOcc);
    EXPECT_EQ(float(f.numbers.at("local_extinction_risk")), pop.LocalExtRisk);
    EXPECT_EQ(float(f.numbers.at("mean_final_abundance")), model.TotTime(patch, model.MaxDur));
    EXPECT_EQ(float(f.numbers.at("sd_final_abundance")), model.TotTime2(patch, model.MaxDur));
  }
  // The run must give the maps something to tell apart.
  EXPECT_GT(features.at(3).numbers.at("local_extinction_risk"), 0.0);
  EXPECT_LT(features.at(1).numbers.at("local_extinction_risk"), 1.0);

  // Every cell of a patch with a population holds its feature's value; the rest no data.
  const TRaster patches(Model("land-patches.tif"));
  const struct {
    const char* file;
    const char* field;
  } rasters[] = {{"land-local-extinction-risk.tif", "local_extinction_risk"},
                 {"land-local-occupancy.tif", "local_occupancy"},
                 {"land-mean-final-abundance.tif", "mean_final_abundance"},
                 {"land-carrying-capacity.tif", "carrying_capacity"}};
  for (const auto& r : rasters) {
    SCOPED_TRACE(r.file);
    const TRaster raster(Model(r.file));
    RequireSameGrid(patches.Grid(), raster.Grid());
    ASSERT_TRUE(raster.NoData().has_value());
    EXPECT_EQ(*raster.NoData(), -9999);
    const std::vector<double> cells = raster.ReadAll();
    ASSERT_EQ(cells.size(), kPatchOfCell.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int patch = kPatchOfCell[i];
      const double expected = patch == 0 || patch == 4 ? -9999 : double(float(features.at(patch).numbers.at(r.field)));
      EXPECT_EQ(cells[i], expected) << "cell " << i;
    }
  }
}

TEST_F(RiskMapTool, RefusesWhatCannotBeMappedAndWritesNothing) {
  const std::string table = ReadFileBytes(Model("land-patches.csv"));
  auto withLine = [&table](int line, const std::string& text) {
    std::vector<std::string> lines = TextLines(table);
    lines[std::size_t(line - 1)] = text;
    std::string joined;
    for (const std::string& l : lines) joined += l + "\n";
    return joined;
  };
  const struct {
    const char* name;
    std::string tableText;             // the patch table written first (empty: as made)
    std::vector<std::string> args;     // after --risk-map
    std::string message;
  } cases[] = {
      {"a model without a map file", "", {Model("template.mp")},
       "names no landscape map file, so its patch raster is not known: name it with --patches"},
      {"a population beyond the model", withLine(3, "2,4,Patch 2"), {Model("land.mp")},
       Model("land-patches.csv") + ", line 3: population 4 is beyond the model's 3 populations"},
      {"a patch not in the raster", table + "9,,,1\n", {Model("land.mp")},
       Model("land-patches.csv") + ", line 6: patch 9 is not in the patch raster " + Model("land-patches.tif")},
      {"a raster patch the table lacks", withLine(5, ""), {Model("land.mp")},
       "The patch raster " + Model("land-patches.tif") + " has patch 4, which the patch table " +
           Model("land-patches.csv") + " does not list"},
      {"a patch named twice", withLine(4, "2,3,Patch 3"), {Model("land.mp")},
       Model("land-patches.csv") + ", line 4: patch 2 is named a second time"},
      {"a table without its heading", withLine(1, "patch,population"), {Model("land.mp")},
       Model("land-patches.csv") + ", line 1: the heading must start with id,population"},
      {"a population that is no number", withLine(2, "1,one,Patch 1"), {Model("land.mp")},
       Model("land-patches.csv") + ", line 2: the population \"one\" is not a population number"},
      {"an output over the patch raster", "", {Model("land.mp"), "--patches", Model("land-carrying-capacity.tif")},
       Model("land-carrying-capacity.tif")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SafeWriteFile(Model("land-patches.csv"), c.tableText.empty() ? table : c.tableText);
    std::vector<std::string> args{"--risk-map"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("-RAN=5");
    const bool overInput = c.args.size() > 1 && c.args[1] == "--patches";
    if (overInput) {
      // The patch raster and its table under the names of outputs.
      fs::copy_file(Model("land-patches.tif"), Model("land-carrying-capacity.tif"), fs::copy_options::overwrite_existing);
      SafeWriteFile(Model("land-carrying-capacity.csv"), table);
    }
    const std::string before = overInput ? ReadFileBytes(Model("land-carrying-capacity.tif")) : "";
    const ProgramResult r = home_.Run(args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(Model("land-risk.gpkg")));
    EXPECT_FALSE(fs::exists(Model("land-local-extinction-risk.tif")));
    if (overInput) {
      EXPECT_NE(r.output.find("risk map's output file"), std::string::npos) << r.output;
      EXPECT_EQ(ReadFileBytes(Model("land-carrying-capacity.tif")), before);
      fs::remove(Model("land-carrying-capacity.tif"));
      fs::remove(Model("land-carrying-capacity.csv"));
    }
  }
}

TEST_F(RiskMapTool, ShowsTheRunsProgressOnATerminalOnly) {
  ProgramStart terminal;
  terminal.terminal = true;
  const ProgramResult shown = home_.Run({"--risk-map", Model("land.mp"), "-RAN=5"}, terminal);
  ASSERT_EQ(shown.exitCode, 0) << shown.output;
  EXPECT_NE(shown.output.find("land.mp  replication 1/" + std::to_string(kReplications) + "  time step"),
            std::string::npos)
      << shown.output;
  const ProgramResult quiet = home_.Run({"--risk-map", Model("land.mp"), "-RAN=5"});
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("replication 1/"), std::string::npos) << quiet.output;
}

TEST_F(RiskMapTool, AGeoPackageThatCannotBeWrittenLeavesTheOldOne) {
  ASSERT_EQ(home_.Run({"--risk-map", Model("land.mp"), "-RAN=5"}).exitCode, 0);
  const std::string old = ReadFileBytes(Model("land-risk.gpkg"));
  ASSERT_GT(old.size(), 20000u);
  ProgramStart small;
  small.fileSizeBytes = 20000;  // the new GeoPackage does not fit
  const ProgramResult r = home_.Run({"--risk-map", Model("land.mp"), "-RAN=6"}, small);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find(Model("land-risk.gpkg")), std::string::npos) << r.output;
  EXPECT_EQ(ReadFileBytes(Model("land-risk.gpkg")), old);
}

TEST_F(RiskMapTool, TheNamedPatchRasterAndOutputFolderAreUsed) {
  // The patch raster and its table under other names, the maps into another folder; the
  // model's own map file is not looked at.
  fs::create_directories(Model("gis"));
  fs::copy_file(Model("land-patches.tif"), Model("gis/heath.tif"));
  fs::copy_file(Model("land-patches.csv"), Model("gis/heath.csv"));
  fs::remove(Model("land.map"));
  fs::remove(Model("land-patches.tif"));
  const ProgramResult r =
      home_.Run({"--risk-map", Model("land.mp"), "--patches", Model("gis/heath.tif"), "--out", Model("maps"), "-RAN=5"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> fields;
  std::string crs;
  EXPECT_EQ(ReadGeoPackage(Model("maps/land-risk.gpkg"), fields, crs).size(), 4u);
  EXPECT_TRUE(fs::exists(Model("maps/land-carrying-capacity.tif")));
  EXPECT_FALSE(fs::exists(Model("land-risk.gpkg")));
}

TEST(RiskMapToolOptions, CommandLine) {
  const ToolOptions t =
      ParseToolOptions({"--risk-map", "heath.mp", "--patches", "gis/heath.tif", "--out", "maps", "-RAN=7"});
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.tool, Tool::RiskMap);
  EXPECT_EQ(t.patches, "gis/heath.tif");
  EXPECT_EQ(t.out, "maps");
  // The model goes to the configuration, which looks for its configuration file beside it.
  EXPECT_EQ(t.configArgs, (std::vector<std::string>{"heath.mp", "-RAN=7"}));
  const struct {
    std::vector<std::string> args;
    const char* error;
  } refused[] = {
      {{"--risk-map"}, "--risk-map needs a value"},
      {{"--risk-map", "a.mp", "--patches"}, "--patches needs a value"},
      {{"a.mp", "--check", "--patches", "p.tif"}, "--patches goes with --risk-map"},
      {{"--risk-map", "a.mp", "--landscape", "b.json"}, "only one tool option may be given (--landscape)"},
  };
  for (const auto& r : refused) EXPECT_EQ(ParseToolOptions(r.args).error, r.error) << r.args.back();
  EXPECT_NE(UsageText().find("vostrel --risk-map MODEL.mp [--patches PATCHES.tif] [--out FOLDER]"), std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
