// The landscape tool of the real program: a hand-made raster of four patches becomes a model
// whose populations, K, coordinates, initial abundances and dispersal were worked out by hand;
// the same input writes the same bytes; the model passes the check and runs as a batch; and
// what cannot be made is refused with a message naming the file, the key or the remedy.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/command_line.h"
#include "batch/batch_test_support.h"
#include "landscape/raster.h"
#include "landscape/raster_files.h"
#include "report/map/landscape_map.h"
#include "engine/preparation/preparation.h"
#include "model/vostrel.h"
#include "modelfile/local_files.h"
#include "support/model_files.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// Cells 10 map units wide, the lower-left corner at (1000, 2000). At the threshold 0.4 the
// patches (8 neighbours) are:
//   1: (0,0) (0,1) (1,0)  total 2.6, centre (1008.33, 2031.67)
//   2: (0,5) (1,5)        total 1.2, centre (1055, 2030)
//   3: (3,2) (3,3)        total 1.0, centre (1030, 2005)
//   4: (3,5)              total 0.7, centre (1055, 2005)
// Their edges (nearest cell centres): 1-2 40, 1-3 sqrt(800), 1-4 sqrt(2500 + 400 + ...) far,
// 2-3 sqrt(800), 2-4 20, 3-4 20.
const TCells kFour = {
    {0.9, 0.8, 0, 0, 0, 0.6},
    {0.9, 0, 0, 0, 0, 0.6},
    {0, 0, 0, 0, 0, 0},
    {0.2, 0, 0.5, 0.5, 0, 0.7},
};

// Numbered along space (a Hilbert curve over the centres: the lower-left quadrant first, then
// up, right and down), patches 1 to 4 become populations 2, 3, 1 and 4. In the model's frame
// (map units from the raster's upper-left corner (1000, 2040), y down the rows) their centres
// lie at (8.33, 8.33), (55, 10), (30, 35) and (55, 35).
constexpr int kPopulationOf[5] = {0, 2, 3, 1, 4};

// The template: the single-population example (its population starts with 250, 100 and 150
// in its three stages) with a dispersal function 0.3 exp(-d / 10) up to 30 and a correlation
// 0.5 exp(-d / 50).
class LandscapeTool : public ::testing::Test {
 protected:
  // Each edit must find its exact text, with the template's CR LF line endings, or the failure
  // names the missing text. An ASSERT inside the lambda only leaves the lambda, so SetUp still
  // goes on to write the file and the raster.
  void SetUp() override {
    const std::string path = home_.CopyExample("single_population.mp", 5, "template.mp");
    std::string text = ReadFileBytes(path);
    auto replace = [&text](const std::string& from, const std::string& to) {
      const std::size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
    // Turns the dispersal section on with the function the class comment gives, 0.3 exp(-d / 10)
    // cut off at 30. The whole section is replaced, including the line that follows FALSE.
    replace("Migration\r\nFALSE\r\n0.000,0.00000,0.00000,0.00000\r\n 0,\r\n", "Migration\r\nTRUE\r\n0.300,10.00000,1.00000,30.00000\r\n");
    replace("Correlation\r\nFALSE\r\n0.000,0.00000,0.00000\r\n 1,\r\n", "Correlation\r\nTRUE\r\n0.500,50.00000,1.00000\r\n");
    SafeWriteFile(path, text);
    // Every test reads this as s.asc: kFour on cells 10 wide, with the lower-left corner at (1000,
    // 2000) and -9999 as no-data.
    WriteAsciiGrid(home_.Model("s.asc"), kFour, 10, 1000, 2000, -9999);
  }
  // Writes the description land.json beside the template from the given keys.
  std::string Describe(const std::string& keys) const {
    // The file is always land.json beside the template, so each call overwrites the previous
    // description and every model is written as land.mp unless "name" or --out says otherwise.
    const std::string path = home_.Model("land.json");
    // The fixed keys end in ", ", so `keys` must hold at least one JSON member and no leading
    // comma. Otherwise the closing brace follows a dangling comma.
    SafeWriteFile(path, R"({"template": "template.mp", "suitability": "s.asc", "threshold": 0.4, )" + keys + "}");
    return path;
  }
  // The test folder: Model(name) gives a path in it and Run runs the program there with the given
  // arguments.
  BatchHome home_;
};

// With density 100, K is 100 times a patch's total suitability, and the initial abundance is half
// of K.
TEST_F(LandscapeTool, EdgeDistancesGiveThePopulationsAndDispersalWorkedOutByHand) {
  const ProgramResult r = home_.Run({"--landscape", Describe(R"("carrying_capacity": {"density": 100},
      "initial_abundance": {"fraction_of_K": 0.5}, "distance": "edge")")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("patches found: 4"), std::string::npos) << r.output;
  // 100 × (2.6 + 1.2 + 1.0 + 0.7) = 100 × 5.5 = 550.
  EXPECT_NE(r.output.find("populations: 4, total K 550"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Model: " + home_.Model("land.mp")), std::string::npos) << r.output;

  TVostrel model;
  ASSERT_EQ(ReadModelFile(model, home_.Model("land.mp")), 0);
  ASSERT_EQ(model.Pops, 4);
  struct TWant {
    const char* name;
    float x, y;
    const char* k;
    const char* initial;
  };
  const TWant want[] = {{"Patch 1", 8.3333f, 8.3333f, "260", "130"},
                        {"Patch 2", 55, 10, "120", "60"},
                        {"Patch 3", 30, 35, "100", "50"},
                        {"Patch 4", 55, 35, "70", "35"}};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    // Patches are numbered as found, populations along space, so each patch is looked up through
    // kPopulationOf.
    const TPopulation& pop = model.PopList.Item(kPopulationOf[p]);
    const TWant& w = want[p - 1];
    EXPECT_EQ(pop.Name.str(), w.name);
    // Patch 1's centre (1008.33, 2031.67) moves into the model's frame as 1008.33 − 1000 = 8.33
    // across and 2040 − 2031.67 = 8.33 down.
    EXPECT_NEAR(pop.X_coord, w.x, 0.01);
    EXPECT_NEAR(pop.Y_coord, w.y, 0.01);
    EXPECT_EQ(pop.K, w.k);
    EXPECT_EQ(pop.InitAbund, w.initial);
    // MaxR is not set by this description, so each population keeps the template's value.
    EXPECT_EQ(pop.MaxR, "1.2");  // the template's
  }
  // The stages as the template's 250, 100, 150: Patch 1's 130 as 65, 26, 39.
  EXPECT_DOUBLE_EQ(model.StInit(2, 1), 65);
  // The template's stages 250, 100 and 150 are shares 0.5, 0.2 and 0.3 of 500. Patch 1 is
  // population 2, and its 130 splits as 65, 26 and 39.
  EXPECT_DOUBLE_EQ(model.StInit(2, 2), 26);
  EXPECT_DOUBLE_EQ(model.StInit(2, 3), 39);

  // Written out, not from the function at the centres.
  EXPECT_FALSE(model.Map_Migr);
  EXPECT_FALSE(model.Map_Corr);
  // Neighbouring cell centres 20 apart give 0.3 exp(-20 / 10) = 0.3 exp(-2). Diagonal edges of
  // sqrt(800) ≈ 28.3 still lie within Dmax 30.
  const float near = float(0.3 * std::exp(-2.0)), diagonal = float(0.3 * std::exp(-std::sqrt(800.0) / 10));
  // Between patches (to, from), as populations.
  const auto rate = [&model](int to, int from) { return model.RMig(kPopulationOf[to], kPopulationOf[from]); };
  const auto corr = [&model](int a, int b) {
    // Corr is read with the larger population index first, so either order of patches gives the
    // same entry.
    return model.Corr(std::max(kPopulationOf[a], kPopulationOf[b]), std::min(kPopulationOf[a], kPopulationOf[b]));
  };
  EXPECT_NEAR(rate(4, 2), near, 1e-6);
  EXPECT_NEAR(rate(2, 4), near, 1e-6);
  EXPECT_NEAR(rate(4, 3), near, 1e-6);
  EXPECT_NEAR(rate(3, 1), diagonal, 1e-6);
  EXPECT_NEAR(rate(3, 2), diagonal, 1e-6);
  // Patches 1 and 4 are also beyond 30 apart and get no rate either.
  EXPECT_EQ(rate(2, 1), 0.0f) << "40 apart, beyond Dmax 30";
  EXPECT_EQ(rate(1, 1), 0.0f);
  // The correlation has no cut-off.
  EXPECT_NEAR(corr(2, 1), 0.5 * std::exp(-40.0 / 50), 1e-6);
  EXPECT_NEAR(corr(4, 3), 0.5 * std::exp(-20.0 / 50), 1e-6);
  // A population's correlation with itself is 1, whatever the function gives at distance 0.
  EXPECT_EQ(corr(3, 3), 1.0f);

  const std::vector<std::string> table = FileLines(home_.Model("land-patches.csv"));
  // One header line and one line per patch.
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0], "id,population,name,cells,area,total_suitability,mean_suitability,centre_x,centre_y,K,"
                      "initial_abundance");
  // The table gives the centres in the raster's coordinate system.
  EXPECT_EQ(table[2].rfind("2,3,Patch 2,2,200,", 0), 0u) << table[2];
  // The centre (1055, 2030) is in map units, not the model's frame, followed by K 120 and initial
  // abundance 60.
  EXPECT_NE(table[2].find(",1055,2030,120,60"), std::string::npos) << table[2];
}

// A step's cost is its length times the mean resistance of its two cells, so a uniform 2 gives
// twice the map distance.
TEST_F(LandscapeTool, LeastCostDistancesGiveTheMatricesWithinTheReach) {
  // A resistance of 2 everywhere doubles every path: patches 3 and 4 are 40 apart (beyond the
  // dispersal's Dmax of 30), patches 1 and 3 two diagonal steps, 4 sqrt(200); with a reach of 45
  // the pairs beyond it get no correlation either.
  WriteAsciiGrid(home_.Model("r.asc"), TCells(4, std::vector<double>(6, 2.0)), 10, 1000, 2000);
  const ProgramResult r = home_.Run({"--landscape", Describe(R"("carrying_capacity": {"density": 100},
      "initial_abundance": {"fraction_of_K": 0.5}, "distance": "least_cost", "resistance": "r.asc", "reach": 45)")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The output names the resistance raster and the reach searched.
  EXPECT_NE(r.output.find("least-cost distances over " + home_.Model("r.asc") + " (searched up to 45)"),
            std::string::npos)
      << r.output;
  TVostrel model;
  ASSERT_EQ(ReadModelFile(model, home_.Model("land.mp")), 0);
  ASSERT_EQ(model.Pops, 4);
  const auto corr = [&model](int a, int b) {
    return model.Corr(std::max(kPopulationOf[a], kPopulationOf[b]), std::min(kPopulationOf[a], kPopulationOf[b]));
  };
  // Patches 3 and 4: 20 × 2 = 40 > 30. Patches 1 and 3: 4 sqrt(200) ≈ 56.6, beyond Dmax as well.
  EXPECT_EQ(model.RMig(kPopulationOf[4], kPopulationOf[3]), 0.0f);
  EXPECT_EQ(model.RMig(kPopulationOf[3], kPopulationOf[1]), 0.0f);
  // Within the reach of 45, 40 apart still gets the correlation 0.5 exp(-40 / 50).
  EXPECT_NEAR(corr(4, 3), 0.5 * std::exp(-40.0 / 50), 1e-6);
  EXPECT_NEAR(corr(4, 2), 0.5 * std::exp(-40.0 / 50), 1e-6);
  EXPECT_EQ(corr(3, 1), 0.0f) << "4 sqrt(200) = 56.6, beyond the reach";
  EXPECT_EQ(corr(2, 1), 0.0f) << "80, beyond the reach";
}

// The formula uses a patch's total suitability. Its results are 260 − 80 = 180, 120 − 80 = 40, 100
// − 80 = 20 and 70 − 80 = −10, and a negative K is dropped like any other below the minimum.
TEST_F(LandscapeTool, CentresFormulasAndDroppedPatchesMakeAModelThatRunsAndIsWrittenTheSameTwice) {
  // K = 100 total - 80: 180, 40, 20 and -10; below 25 patches 3 and 4 are dropped.
  const std::string description = Describe(R"("name": "heath", "carrying_capacity": {"formula": "100 * total - 80"},
      "minimum_carrying_capacity": 25, "initial_abundance": {"fraction_of_K": 0.5, "stages": "stable"},
      "max_growth_rate": "1 + mean")");
  // --out sends the model, the table, the map and the patch raster into the folder "out".
  const ProgramResult first = home_.Run({"--landscape", description, "--out", home_.Model("out")});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("dropped for a K below 25: 2 (patch 3 4)"), std::string::npos) << first.output;
  // 180 + 40 = 220 from the two kept patches.
  EXPECT_NE(first.output.find("populations: 2, total K 220"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("carrying_capacity.formula: 100 * total - 80"), std::string::npos) << first.output;
  // The "name" key gives the files' base name, heath, in place of land.
  const std::string modelFile = home_.Model("out/heath.mp");
  const std::string bytes = ReadFileBytes(modelFile), table = ReadFileBytes(home_.Model("out/heath-patches.csv"));
  // A second run over the first one's files must write them byte for byte again.
  const ProgramResult second = home_.Run({"--landscape", description, "--out", home_.Model("out")});
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(ReadFileBytes(modelFile), bytes);
  EXPECT_EQ(ReadFileBytes(home_.Model("out/heath-patches.csv")), table);
  // Patch 3 keeps its row with an empty population and name: 2 cells, area 200.
  EXPECT_NE(table.find("\n3,,,2,200,"), std::string::npos) << "a dropped patch stays in the table";

  // The patches under the population map: the model names the map file beside it, whose
  // polygons are filled by the populations the kept patches became (the dropped ones are left
  // off); the patch raster holds the patch numbers of the cells.
  EXPECT_EQ(bytes.substr(0, bytes.find('\r')), "Rerazorulation input file (6.0) map=heath.map");
  TLandscapeMap map;
  std::string problem;
  ASSERT_TRUE(ReadLandscapeMapFile(home_.Model("out/heath.map"), map, &problem)) << problem;
  std::vector<int> filled;
  for (const TLandscapePolygon& polygon : map.polygons) filled.push_back(polygon.fillByPopulation);
  // Patches 1 and 2 became populations 1 and 2, and only their polygons appear.
  EXPECT_EQ(filled, (std::vector<int>{1, 2}));
  const std::vector<double> cells = TRaster(home_.Model("out/heath-patches.tif")).ReadAll();
  // Row by row from the top, 4 rows of 6 cells. Each cell holds its patch number, dropped patches
  // 3 and 4 included. Cell (3,0) at 0.2 is below the threshold and holds 0.
  EXPECT_EQ(cells, (std::vector<double>{1, 1, 0, 0, 0, 2, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 4}));

  TVostrel model;
  ASSERT_EQ(ReadModelFile(model, modelFile), 0);
  // Among the kept patches the order along space is unchanged: patch 1 (population 2 before) comes
  // first and patch 2 second.
  ASSERT_EQ(model.Pops, 2);
  EXPECT_EQ(model.PopList.Item(1).K, "180");
  EXPECT_EQ(model.PopList.Item(2).K, "40");
  // Half of K: 0.5 × 180 = 90.
  EXPECT_EQ(model.PopList.Item(1).InitAbund, "90");
  // "1 + mean": patch 1's mean suitability is 2.6 / 3 ≈ 0.8667, giving 1.8666667. Patch 2's mean
  // of 0.6 gives 1.6.
  EXPECT_EQ(model.PopList.Item(1).MaxR, "1.8666667") << "as the model holds it, in single precision";
  EXPECT_NEAR(std::stod(model.PopList.Item(2).MaxR), 1.6, 1e-6);
  // With matrices computed from centres, the rate is checked at the centre distance: about 46.7 >
  // 30 gives 0.
  EXPECT_TRUE(model.Map_Migr);  // the function at the centres, 46.5 apart: beyond Dmax
  EXPECT_EQ(model.RMig(2, 1), 0.0f);
  const double dx = 1055 - 1008.3333333, dy = 2030 - 2031.6666667;
  // The correlation uses the distance between the centres given in the fixture's comment, in map
  // units.
  EXPECT_NEAR(model.Corr(2, 1), 0.5 * std::exp(-std::sqrt(dx * dx + dy * dy) / 50), 1e-4);

  // The stable distribution of the template's matrix, by power iteration here.
  const double a[3][3] = {{0, 0.45, 1.2}, {0.35, 0, 0}, {0, 0.55, 0.8}};
  double v[3] = {1, 1, 1};
  for (int step = 0; step < 2000; ++step) {
    double w[3] = {0, 0, 0}, sum = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) w[i] += a[i][j] * v[j];
    for (double x : w) sum += x;
    for (int i = 0; i < 3; ++i) v[i] = w[i] / sum;
  }
  // The tolerance of 1 allows for the rounding of each stage to whole individuals.
  for (int s = 1; s <= 3; ++s) EXPECT_NEAR(model.StInit(1, std::size_t(s)), 90 * v[s - 1], 1.0) << s;
  // In whole individuals summing to the population's 90, so that no run finds fractions of them.
  for (int p = 1; p <= 2; ++p) {
    double sum = 0;
    for (std::size_t s = 1; s <= 3; ++s) {
      // Each stage value must equal its own rounding, that is be whole.
      EXPECT_EQ(model.StInit(std::size_t(p), s), std::round(model.StInit(std::size_t(p), s))) << p << "," << s;
      sum += model.StInit(std::size_t(p), s);
    }
    // The rounded stages must still add up exactly to InitAbund.
    EXPECT_EQ(sum, std::stod(model.PopList.Item(p).InitAbund)) << p;
  }

  // The model must pass the program's check and then run, storing its results in the model file.
  const ProgramResult check = home_.Run({modelFile, "--check"});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("Model can be simulated"), std::string::npos) << check.output;
  const ProgramResult run = home_.Run({modelFile, "-RUN=YES"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // No warning of fractional individuals appears during the run.
  EXPECT_EQ(run.output.find("should be whole numbers"), std::string::npos) << run.output;
  EXPECT_TRUE(HasStoredResults(ReadFileBytes(modelFile)));
}

TEST_F(LandscapeTool, SaysWhenTheTemplatesCarryingCapacityFileOverridesTheFormula) {
  // Copies the example K file beside the template and makes the template's first population name
  // it.
  WriteFileBytes(home_.Model("ISLAND.KCH"), ReadFileBytes(ExamplePath("ISLAND.KCH")));
  std::string text = ReadFileBytes(home_.Model("template.mp"));
  const std::string meadow = "Meadow,10.000,20.000,500,LO,1.2,800,40,,,";
  ASSERT_NE(text.find(meadow), std::string::npos);
  // Only the field after the empty one changes, from empty to ISLAND.KCH.
  text.replace(text.find(meadow), meadow.size(), "Meadow,10.000,20.000,500,LO,1.2,800,40,,ISLAND.KCH,");
  SafeWriteFile(home_.Model("template.mp"), text);
  const ProgramResult r = home_.Run({"--landscape", Describe(R"("carrying_capacity": {"density": 100},
      "initial_abundance": {"fraction_of_K": 0.5})")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The run succeeds but notes that the file's K replaces the density-based K in every population.
  EXPECT_NE(r.output.find("note: the template's first population takes its K from the file ISLAND.KCH, which then "
                          "sets every population's K in place of the formula's"),
            std::string::npos)
      << r.output;
}

// Later maps on kFour's grid, read at the threshold 0.4 in the reference patches' cells:
//   step 11: patch 1 keeps (0,0) 0.5 and (1,0) 0.9, K 140; patch 2 keeps (1,5), 60; patch 3
//            keeps (3,3), 50; patch 4 is gone, 0; new habitat (0,4) and (2,2): 2 cells, 1.7;
//   step 21: patch 1 has 0.4 + 0.4 + 1.0, K 180 (0.4 is the threshold itself); patch 2 90;
//            patch 3 is gone; patch 4 is back with 80; (2,0) is no-data; new habitat (3,0): 0.6.
const TCells kStep11 = {
    {0.5, 0.3, 0, 0, 0.9, 0.2},
    {0.9, 0, 0, 0, 0, 0.6},
    {0, 0, 0.8, 0, 0, 0},
    {0.2, 0, 0.1, 0.5, 0, 0},
};
// At step 21, cell (2,0) is no-data, a case the reference patches do not cover.
const TCells kStep21 = {
    {0.4, 0.4, 0, 0, 0, 0},
    {1.0, 0, 0, 0, 0, 0.9},
    {-9999, 0, 0, 0, 0, 0},
    {0.6, 0, 0, 0, 0, 0.8},
};
// Two maps in increasing time steps. K moves between them, as the next test's table shows.
const char* const kHabitatChange =
    R"("habitat_change": {"maps": [{"time_step": 11, "suitability": "s11.asc"}, {"time_step": 21, "suitability": "s21.asc"}]})";

// With the description in the template's folder and --out elsewhere, the K files must be found
// relative to the model written, not to the template.
TEST_F(LandscapeTool, HabitatThatChangesGivesEveryPopulationItsKAtEveryTimeStepWorkedOutByHand) {
  WriteAsciiGrid(home_.Model("s11.asc"), kStep11, 10, 1000, 2000, -9999);
  WriteAsciiGrid(home_.Model("s21.asc"), kStep21, 10, 1000, 2000, -9999);
  // Written into another folder than the template's: the model finds its K files beside it.
  const std::string description = Describe(R"("carrying_capacity": {"density": 100},
      "initial_abundance": {"fraction_of_K": 0.5}, )" + std::string(kHabitatChange));
  const ProgramResult r = home_.Run({"--landscape", description, "--out", home_.Model("out")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Step 11's new habitat is (0,4) 0.9 plus (2,2) 0.8 = 1.7 in 2 cells. Step 21's is only (3,0)
  // 0.6.
  for (const std::string& line :
       {"habitat at time step 11: " + home_.Model("s11.asc") +
            "; new habitat outside the reference patches: 2 cells, total suitability 1.7",
        "habitat at time step 21: " + home_.Model("s21.asc") +
            "; new habitat outside the reference patches: 1 cells, total suitability 0.6",
        "K files: 4 in " + home_.Model("out/land-K") + " (one per population, K at time steps 1 to 50)"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  // No note is expected with the template's unedited density dependence, which does use the K
  // files.
  EXPECT_EQ(r.output.find("note:"), std::string::npos) << "scramble density dependence uses the files";
  // Saving must find every K file, otherwise a warning is printed.
  EXPECT_EQ(r.output.find("Warning"), std::string::npos) << "saving finds the K files beside the model\n" << r.output;

  const std::vector<std::string> table = FileLines(home_.Model("out/land-patches.csv"));
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0], "id,population,name,cells,area,total_suitability,mean_suitability,centre_x,centre_y,K,"
                      "initial_abundance,K_step_11,K_step_21");
  // The line ends are K, initial abundance, K at step 11 and K at step 21. Patch 1 at step 11: 0.5
  // + 0.9 = 1.4 gives 140, with 0.3 below the threshold.
  const char* const ends[] = {",260,130,140,180", ",120,60,60,90", ",100,50,50,0", ",70,35,0,80"};
  for (std::size_t p = 1; p <= 4; ++p) {
    const std::string& line = table[p];
    EXPECT_EQ(line.substr(line.size() - std::string(ends[p - 1]).size()), ends[p - 1]) << line;
  }

  // K at step 1, halfway to the first map, at it, halfway to the second, at it and after it.
  struct TSteps {
    // Step 1 holds the reference K, and step 50 is the template's last.
    long long k[6];  // steps 1, 6, 11, 16, 21, 50
  };
  // K moves in straight lines between maps and holds after the last. Patch 1 goes 260 to 140 over
  // steps 1 to 11, so 200 at step 6, then 140 to 180 by step 21, so 160 at step 16. Patch 4 goes
  // 70 to 0 (35 at step 6), then back to 80.
  const TSteps want[] = {{{260, 200, 140, 160, 180, 180}},
                         {{120, 90, 60, 75, 90, 90}},
                         {{100, 75, 50, 25, 0, 0}},
                         {{70, 35, 0, 40, 80, 80}}};
  const int steps[] = {1, 6, 11, 16, 21, 50};
  TVostrel model;
  const std::string modelFile = home_.Model("out/land.mp");
  ASSERT_EQ(ReadModelFile(model, modelFile), 0);
  ASSERT_EQ(model.Pops, 4);
  std::vector<std::string> kFiles;
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    // K files are named by patch number, not population, and the path is relative to the model's
    // folder.
    EXPECT_EQ(model.PopList.Item(kPopulationOf[p]).KChangeSt, "land-K/Patch-" + std::to_string(p) + ".KCH");
    const std::vector<std::string> lines = FileLines(home_.Model("out/land-K/Patch-" + std::to_string(p) + ".KCH"));
    // One value per line, one line per time step, so step s is on line s − 1.
    ASSERT_EQ(lines.size(), 50u) << "the template's 50 time steps";
    for (int s = 0; s < 6; ++s) EXPECT_EQ(lines[std::size_t(steps[s] - 1)], std::to_string(want[p - 1].k[s])) << steps[s];
    kFiles.push_back(ReadFileBytes(home_.Model("out/land-K/Patch-" + std::to_string(p) + ".KCH")));
  }
  // Model preparation reads every file from the model's folder.
  Convert(model, modelFile);
  for (int p = 1; p <= 4; ++p) {
    const TPopulation& pop = model.PopList.Item(kPopulationOf[p]);
    ASSERT_NE(pop.KCapFileNo, 0u) << p;
    for (int s = 0; s < 6; ++s)
      EXPECT_EQ(model.KCapData.Items(pop.KCapFileNo).GetTimeValue(uint32_t(steps[s])), want[p - 1].k[s]) << p;
  }
  // A model saved elsewhere misses the files until they are there.
  const std::vector<std::string> names{"land-K/Patch-3.KCH", "land-K/Patch-1.KCH", "land-K/Patch-2.KCH",
                                       "land-K/Patch-4.KCH"};
  // Resolved against a model path in "copy", all four relative K files are absent.
  EXPECT_EQ(MissingDataFiles(model, home_.Model("copy/land.mp")), names);
  std::string error;
  fs::create_directories(home_.Model("copy"));
  // Copying the listed files into the new folder leaves none missing.
  ASSERT_TRUE(CopyDataFiles(model, home_.Model("copy/land.mp"), names, error)) << error;
  EXPECT_TRUE(MissingDataFiles(model, home_.Model("copy/land.mp")).empty());

  // The same input writes the same bytes.
  const std::string bytes = ReadFileBytes(modelFile), tableBytes = ReadFileBytes(home_.Model("out/land-patches.csv"));
  ASSERT_EQ(home_.Run({"--landscape", description, "--out", home_.Model("out")}).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(modelFile), bytes);
  EXPECT_EQ(ReadFileBytes(home_.Model("out/land-patches.csv")), tableBytes);
  for (int p = 1; p <= 4; ++p)
    EXPECT_EQ(ReadFileBytes(home_.Model("out/land-K/Patch-" + std::to_string(p) + ".KCH")), kFiles[std::size_t(p - 1)]);

  const ProgramResult check = home_.Run({modelFile, "--check"});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("Model can be simulated"), std::string::npos) << check.output;
  const ProgramResult run = home_.Run({modelFile, "-RUN=YES"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(HasStoredResults(ReadFileBytes(modelFile)));
}

// Only a patch's cells count, and no-data counts as nothing. In the expected values, halves go to
// the even number: 7.5 becomes 8 and 2.5 becomes 2.
TEST_F(LandscapeTool, InitialAbundanceFromADensityRasterIsItsSumOverEachPatch) {
  // Patch 1: 3 + 4.5 (its (0,1) is no-data) = 7.5, rounded to 8; patch 2 2.5 to 2; patch 3 2;
  // patch 4 10.
  WriteAsciiGrid(home_.Model("n.asc"),
                 {{3, -9999, 0, 0, 0, 2.5}, {4.5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 10}}, 10, 1000,
                 2000, -9999);
  const ProgramResult r = home_.Run({"--landscape", Describe(R"("carrying_capacity": {"density": 100},
      "initial_abundance": {"density": "n.asc"})")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("initial abundance: the sum of the densities of " + home_.Model("n.asc") +
                          " over each patch's cells, in the stages as the template's first population"),
            std::string::npos)
      << r.output;
  TVostrel model;
  ASSERT_EQ(ReadModelFile(model, home_.Model("land.mp")), 0);
  ASSERT_EQ(model.Pops, 4);
  const char* const want[] = {"8", "2", "2", "10"};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(model.PopList.Item(kPopulationOf[p]).InitAbund, want[p - 1]) << p;
    // Without habitat_change no population names a K file.
    EXPECT_TRUE(model.PopList.Item(kPopulationOf[p]).KChangeSt.empty()) << "no K file without a habitat change";
  }
}

TEST_F(LandscapeTool, SaysWhatOfTheTemplateTheHabitatChangeReplacesOrCannotUse) {
  WriteAsciiGrid(home_.Model("s11.asc"), kStep11, 10, 1000, 2000, -9999);
  WriteAsciiGrid(home_.Model("s21.asc"), kStep21, 10, 1000, 2000, -9999);
  // A third map with step 21's cells, used at step 80.
  WriteAsciiGrid(home_.Model("s80.asc"), kStep21, 10, 1000, 2000, -9999);
  WriteFileBytes(home_.Model("ISLAND.KCH"), ReadFileBytes(ExamplePath("ISLAND.KCH")));
  const std::string original = ReadFileBytes(home_.Model("template.mp"));
  const std::string meadow = "Meadow,10.000,20.000,500,LO,1.2,800,40,,,";
  struct TCase {
    std::vector<std::pair<std::string, std::string>> edits;  // of the template
    std::string maps;
    std::string note;
  };
  // Each case edits the template and checks for its one expected note.
  for (const TCase& c : {
           // Switches both the overall and the population's density dependence to the exponential
           // type.
           TCase{{{"AllStages\r\nNo\r\nLO\r\n", "AllStages\r\nNo\r\nEX\r\n"},
                  {meadow, "Meadow,10.000,20.000,500,EX,1.2,800,40,,,"}},
                 kHabitatChange,
                 "note: the template's density dependence (Exponential) has no K: the populations' K files of the "
                 "habitat change are written but not used"},
           TCase{{{meadow, "Meadow,10.000,20.000,500,LO,1.2,800,40,,-5,"}},
                 kHabitatChange,
                 "note: the template's first population's trend in K (-5 a time step) gives way to each population's K "
                 "file of the habitat change"},
           TCase{{{meadow, "Meadow,10.000,20.000,500,LO,1.2,800,40,,ISLAND.KCH,"}},
                 kHabitatChange,
                 "note: the template's first population's K file ISLAND.KCH gives way to each population's K file of "
                 "the habitat change"},
           TCase{{{"Local\r\n\r\nnot spread", "Local\r\nCarrying capacity\r\nnot spread"}},
                 kHabitatChange,
                 "note: catastrophe 1 affects K: a run reads the K files at the time since it last struck, not at the "
                 "time step, so the habitat change starts again after it"},
           TCase{{},
                 R"("habitat_change": {"maps": [{"time_step": 11, "suitability": "s11.asc"}, {"time_step": 80, "suitability": "s80.asc"}]})",
                 "note: the habitat of time step 80 lies beyond the template's 50 time steps: K only moves towards it"},
       }) {
    SCOPED_TRACE(c.note);
    // Each case starts from the unedited template, so edits from earlier cases do not carry over.
    std::string text = original;
    for (const auto& [from, to] : c.edits) {
      ASSERT_NE(text.find(from), std::string::npos) << from;
      text.replace(text.find(from), from.size(), to);
    }
    SafeWriteFile(home_.Model("template.mp"), text);
    const ProgramResult r = home_.Run({"--landscape", Describe(R"("carrying_capacity": {"density": 100},
        "initial_abundance": {"fraction_of_K": 0.5}, )" + c.maps)});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(c.note), std::string::npos) << r.output;
    // The first and last "note:" are the same one, so exactly one note was printed.
    EXPECT_EQ(r.output.find("note:"), r.output.rfind("note:")) << "no other note\n" << r.output;
  }
}

TEST_F(LandscapeTool, RefusesWhatCannotBeMadeNamingWhy) {
  const std::string k = R"("carrying_capacity": {"density": 100}, "initial_abundance": {"fraction_of_K": 0.5})";
  const std::string density = R"("carrying_capacity": {"density": 100}, "initial_abundance": {"density": )";
  WriteAsciiGrid(home_.Model("s11.asc"), kStep11, 10, 1000, 2000, -9999);
  // The same cells on a 5-unit grid, which does not lie on s.asc's 10-unit grid.
  WriteAsciiGrid(home_.Model("coarse.asc"), kStep11, 5, 1000, 2000, -9999);
  TCells negative = kFour;
  // Row 3, column 5 in the message's 1-based numbering.
  negative[2][4] = -1;
  WriteAsciiGrid(home_.Model("negative.asc"), negative, 10, 1000, 2000, -9999);
  // A density raster where a K file goes: the tool would write over its own input.
  fs::create_directories(home_.Model("land-K"));
  // An ASCII grid stored under the name of patch 1's K file, to be given as the density raster.
  WriteAsciiGrid(home_.Model("land-K/Patch-1.KCH"), kFour, 10, 1000, 2000, -9999);
  const std::string input = ReadFileBytes(home_.Model("land-K/Patch-1.KCH"));
  auto maps = [](const std::string& list) { return R"(, "habitat_change": {"maps": [)" + list + "]}"; };
  struct TCase {
    std::string keys;
    std::vector<std::string> options;
    int exitCode;
    std::string message;
  };
  // Each case is a description, extra options, the expected exit code and the text the output must
  // contain.
  for (const TCase& c : {
           // Naming the model "template" would write template.mp over the template itself.
           TCase{R"("name": "template", )" + k, {}, 2, home_.Model("template.mp")},
           TCase{k, {"-POP=3"}, 1, "the landscape makes 4 populations, more than the 3 this run holds; give -POP=4 (at most 8004)"},
           TCase{R"j("carrying_capacity": {"formula": "100 / (cells - 2)"}, "initial_abundance": {"fraction_of_K": 1})j",
                 {}, 1, "land.json: carrying_capacity.formula: Patch 2: formula \"100 / (cells - 2)\", position 5: division by zero"},
           TCase{k + R"(, "relative_survival": "cells - 2.5")", {}, 1,
                 "land.json: relative_survival: Patch 2: -0.5; a relative rate must be at least 0"},
           TCase{k + R"(, "threshold2": 1)", {}, 2, "land.json: unknown key \"threshold2\""},
           TCase{k + R"(, "distance": "least_cost", "resistance": "missing.tif")", {}, 1, "missing.tif"},
           TCase{k + maps(R"({"time_step": 11, "suitability": "coarse.asc"})"), {}, 1,
                 "The rasters " + home_.Model("s.asc") + " and " + home_.Model("coarse.asc") +
                     " do not lie on the same grid"},
           TCase{k + maps(R"({"time_step": 21, "suitability": "s11.asc"}, {"time_step": 11, "suitability": "s11.asc"})"),
                 {}, 2, "land.json.habitat_change.maps[1].time_step: 11 is not after 21: the time steps must increase"},
           TCase{R"("carrying_capacity": {"density": 100}, "initial_abundance": {"fraction_of_K": 0.5, "density": "negative.asc"})",
                 {}, 2, "land.json.initial_abundance: {\"fraction_of_K\": F} or {\"density\": \"RASTER\"} is needed"},
           TCase{density + R"("negative.asc"})", {}, 1,
                 "The density raster " + home_.Model("negative.asc") + " holds -1 in row 3, column 5"},
           TCase{density + R"("coarse.asc"})", {}, 1,
                 "The rasters " + home_.Model("s.asc") + " and " + home_.Model("coarse.asc") + " do not lie on the same grid"},
           TCase{density + R"("land-K/Patch-1.KCH"})" + maps(R"({"time_step": 11, "suitability": "s11.asc"})"), {}, 2,
                 home_.Model("land-K/Patch-1.KCH")},
       }) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args{"--landscape", Describe(c.keys)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramResult r = home_.Run(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // No refusal may leave a model behind.
    EXPECT_FALSE(fs::exists(home_.Model("land.mp")));
  }
  // The inputs named in the refused cases are left unchanged.
  EXPECT_NE(ReadFileBytes(home_.Model("template.mp")).find("Meadow,10.000,20.000,500,"), std::string::npos) << "the template stays";
  EXPECT_EQ(ReadFileBytes(home_.Model("land-K/Patch-1.KCH")), input) << "the density raster stays";
}

TEST(LandscapeToolOptions, CommandLine) {
  // Unrecognised arguments such as -POP=900 are kept for the run's configuration.
  const ToolOptions t = ParseToolOptions({"--landscape", "heath.json", "--out", "models", "-POP=900"});
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.tool, Tool::Landscape);
  EXPECT_EQ(t.landscape, "heath.json");
  EXPECT_EQ(t.out, "models");
  EXPECT_EQ(t.configArgs, (std::vector<std::string>{"-POP=900"}));
  // The tool option without a value is an error, as is a second tool option.
  EXPECT_EQ(ParseToolOptions({"--landscape"}).error, "--landscape needs a value");
  EXPECT_EQ(ParseToolOptions({"--landscape", "a.json", "--ensemble", "b.json"}).error,
            "only one tool option may be given (--ensemble)");
  EXPECT_NE(UsageText().find("vostrel --landscape LANDSCAPE.json [--out FOLDER]"), std::string::npos);
}

}  // namespace
}  // namespace vostrel::test
