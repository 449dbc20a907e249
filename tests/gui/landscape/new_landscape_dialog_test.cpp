// File > New from Habitat Map: the preview counts the patches of a hand-made raster as worked
// out by hand at each setting, the problems show in the dialog naming the file or the field,
// and Accept writes the description and the model and opens it in the main window, with the
// raster under its map.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "config/capacity.h"
#include "gui/dialogs/common/number_field.h"
#include "gui/gui_test_support.h"
#include "gui/landscape/landscape_build_progress.h"
#include "gui/landscape/habitat_fixture.h"
#include "gui/main/main_window.h"
#include "gui/map/habitat_raster_layer.h"
#include "gui/map/habitat_raster_setting.h"
#include "gui/map/population_map_view.h"
#include "landscape/landscape_description.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/map/landscape_map.h"
#include "support/message_capture.h"
#include "support/test_env.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

std::string Example(const std::string& name) { return std::string(VOSTREL_EXAMPLES) + "/" + name; }

// A folder with the raster s.asc and a copy of the single-population example as the template.
class NewFromHabitatMap : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    WriteHabitatFour(dir_.file("s.asc"));
    fs::copy_file(Example("single_population.mp"), dir_.file("template.mp"));
  }
  void Fill(TNewLandscapeForm& form) const {
    form.SetSuitability(QString::fromStdString(dir_.file("s.asc")));
    form.SetTemplate(QString::fromStdString(dir_.file("template.mp")));
    form.DensityField()->setText("100");
    WaitForPreview(form);
  }
  TempDir dir_;
};

TEST_F(NewFromHabitatMap, PreviewCountsThePatchesWorkedOutByHand) {
  // Cells at or above 0.55: (0,0) (0,1) (1,0) | (0,5) (1,5) | (3,5). A neighbourhood of 25
  // joins cells two apart (20, and 22.4 diagonally): (1,5)-(3,5) and (3,3)-(3,5) make one patch
  // of 0.6 + 0.6 + 0.5 + 0.5 + 0.7. K = cells x 10 gives 30, 20, 20, 10; K = total - 1 gives
  // 1.6 (2), 0.2, 0 and -0.3, below 1 but the first.
  struct Case {
    const char* threshold;
    const char* neighbourhood;
    const char* minimumCells;
    const char* formula;  // null: density 100
    int patches, droppedSmall, droppedForK;
    double totalK;
  } cases[] = {
      {"0.4", "", "1", nullptr, 4, 0, 0, 550},       {"0.4", "", "2", nullptr, 3, 1, 0, 480},
      {"0.55", "", "1", nullptr, 3, 0, 0, 450},      {"0.4", "25", "1", nullptr, 2, 0, 0, 550},
      {"0.4", "", "1", "cells * 10", 4, 0, 0, 80},   {"0.4", "", "1", "total - 1", 1, 0, 3, 2},
  };
  TNewLandscapeForm form;
  Fill(form);
  // The values' range and a threshold in the middle of values from 0 to 1 before any is typed.
  EXPECT_EQ(form.RangeText().toStdString(), "values 0 to 0.9");
  EXPECT_EQ(form.ThresholdField()->Number(), 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.threshold) + " " + c.neighbourhood + " " + c.minimumCells + " " +
                 (c.formula ? c.formula : "density"));
    form.ThresholdField()->setText(c.threshold);
    form.NeighbourhoodField()->setText(c.neighbourhood);
    form.MinimumCellsField()->setText(c.minimumCells);
    if (c.formula) {
      form.FormulaChoice()->setChecked(true);
      form.FormulaField()->setText(c.formula);
    } else {
      form.FormulaField()->clear();
      for (QRadioButton* b : form.findChildren<QRadioButton*>())
        if (b != form.FormulaChoice()) b->setChecked(true);
      form.DensityField()->setText("100");
    }
    WaitForPreview(form);
    const TLandscapePreview& p = form.Preview();
    EXPECT_EQ(p.Problem, "");
    EXPECT_EQ(p.KProblem, "");
    EXPECT_EQ(p.Patches, c.patches);
    EXPECT_EQ(p.DroppedSmall, c.droppedSmall);
    EXPECT_EQ(p.DroppedForK, c.droppedForK);
    EXPECT_DOUBLE_EQ(p.TotalK, c.totalK);
    EXPECT_TRUE(p.HasK);
    EXPECT_EQ(form.Problem().toStdString(), "");
  }
  // While the formula cannot be read the patches are still counted, and no K is claimed.
  form.ThresholdField()->setText("0.4");
  form.FormulaChoice()->setChecked(true);
  form.FormulaField()->setText("total *");
  WaitForPreview(form);
  EXPECT_EQ(form.Preview().Patches, 4);
  EXPECT_FALSE(form.Preview().HasK);
  EXPECT_EQ(form.Summary().toStdString().find("total K"), std::string::npos) << form.Summary().toStdString();
}

// The preview's image: the raster as it lies on a map, north up (the raster's rows in order, as
// the map shows the model made from it), kept patches tinted or outlined, dropped ones grey.
TEST_F(NewFromHabitatMap, PreviewImageTintsKeptPatchesAndGreysDroppedOnes) {
  TNewLandscapeForm form;
  Fill(form);
  form.ThresholdField()->setText("0.4");
  form.MinimumCellsField()->setText("2");  // patch 4, the one cell (3,5), is dropped
  WaitForPreview(form);
  const QImage image = form.Preview().Image;
  ASSERT_EQ(image.size(), QSize(6, 4));
  const auto at = [&image](int row, int col) { return image.pixel(col, row); };
  for (const auto& [row, col] : {std::pair{0, 0}, {0, 1}, {1, 0}, {0, 5}, {1, 5}, {3, 2}, {3, 3}}) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
    // Each cell of these small patches touches the patch's edge: all outlined.
    EXPECT_EQ(at(row, col), PreviewOutlineColour());
  }
  // Dropped: 0.7 of the way from the cell's colour to the grey. The cell of 0.7 in the ramp
  // from (246, 244, 226) at 0 to (58, 140, 72) at 0.9 is (100, 163, 106).
  const auto mix = [](int a, int b, double t) { return int(std::lround(a + (b - a) * t)); };
  const QRgb grey = PreviewDroppedColour();
  EXPECT_EQ(at(3, 5), qRgb(mix(100, qRed(grey), 0.7), mix(163, qGreen(grey), 0.7), mix(106, qBlue(grey), 0.7)));
  // No habitat: the raster's lightest colour, untouched.
  EXPECT_EQ(at(2, 2), qRgb(246, 244, 226));
}

TEST_F(NewFromHabitatMap, ProblemsShowInTheDialogNamingTheFileOrTheField) {
  const std::string notRaster = dir_.file("notes.txt");
  SafeWriteFile(notRaster, "not a raster\n");
  struct Case {
    const char* name;
    std::function<void(TNewLandscapeForm&)> change;
    std::vector<std::string> said;
  } cases[] = {
      {"not a raster", [&](TNewLandscapeForm& f) { f.SetSuitability(QString::fromStdString(notRaster)); },
       {notRaster, "not a raster"}},
      {"no habitat", [](TNewLandscapeForm& f) { f.ThresholdField()->setText("2"); }, {"s.asc", "no habitat"}},
      {"bad formula",
       [](TNewLandscapeForm& f) {
         f.FormulaChoice()->setChecked(true);
         f.FormulaField()->setText("total * (area");
       },
       {"Formula:", "position"}},
      {"unknown name in a formula",
       [](TNewLandscapeForm& f) {
         f.FormulaChoice()->setChecked(true);
         f.FormulaField()->setText("density * 3");
       },
       {"Formula:", "density"}},
      {"threshold not a number", [](TNewLandscapeForm& f) { f.ThresholdField()->setText("high"); }, {"Threshold:"}},
      {"no resistance raster", [](TNewLandscapeForm& f) { f.DistanceField()->setCurrentIndex(2); },
       {"Resistance raster:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TNewLandscapeForm form;
    Fill(form);
    c.change(form);
    WaitForPreview(form);
    const std::string shown = form.Problem().toStdString();
    for (const std::string& part : c.said) EXPECT_NE(shown.find(part), std::string::npos) << shown;
    // Accept keeps the dialog open and writes nothing.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(dir_.file("s.mp")));
  }
}

// A resistance raster on another grid is refused when the model is made, naming both files;
// an output that would replace an input is refused before anything is written.
TEST_F(NewFromHabitatMap, AcceptRefusesOtherGridsAndOutputsOverInputs) {
  WriteAsciiGrid(dir_.file("r.asc"), {{1, 1}, {1, 1}}, 10, 1000, 2000);
  {
    TNewLandscapeForm form;
    Fill(form);
    form.DistanceField()->setCurrentIndex(2);
    form.ResistanceField()->setText(QString::fromStdString(dir_.file("r.asc")));
    WaitForPreview(form);
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    const std::string shown = form.Problem().toStdString();
    EXPECT_NE(shown.find("s.asc"), std::string::npos) << shown;
    EXPECT_NE(shown.find("r.asc"), std::string::npos) << shown;
    EXPECT_NE(shown.find("same grid"), std::string::npos) << shown;
    EXPECT_FALSE(fs::exists(dir_.file("s.mp")));
  }
  {
    TNewLandscapeForm form;
    Fill(form);
    form.SetOutput(QString::fromStdString(dir_.path()), "template");
    const std::string before = ReadFileBytes(dir_.file("template.mp"));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_NE(form.Problem().toStdString().find("template.mp"), std::string::npos) << form.Problem().toStdString();
    EXPECT_EQ(ReadFileBytes(dir_.file("template.mp")), before);
  }
}

// Four patches when the program holds three populations: the preview says so and how to make
// room, and Accept refuses with the same words (the model could not be opened).
TEST_F(NewFromHabitatMap, MorePopulationsThanTheProgramHoldsAreRefused) {
  const CapacityLimits before = CurrentCapacity();
  CurrentCapacity().MaxPops = 3;
  TNewLandscapeForm form;
  Fill(form);
  form.ThresholdField()->setText("0.4");
  WaitForPreview(form);
  EXPECT_EQ(form.Preview().Patches, 4);
  const std::string said = form.Problem().toStdString();
  EXPECT_NE(said.find("4 populations, more than the program holds now (3)"), std::string::npos) << said;
  EXPECT_NE(said.find("View > Options"), std::string::npos) << said;
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_NE(form.Problem().toStdString().find("4 populations, more than the program holds now (3)"), std::string::npos)
      << form.Problem().toStdString();
  EXPECT_FALSE(fs::exists(dir_.file("s.mp")));
  CurrentCapacity() = before;
}

// The menu item opens the dialog; Accept writes NAME.json (which the landscape reader reads
// back to the same settings) and the model, and the window opens it with the raster under the
// map, remembered for the model file.
TEST_F(NewFromHabitatMap, AcceptWritesTheModelAndTheMainWindowOpensIt) {
  auto model = ProgramModel();
  TDocument document(*model);
  TMainForm window(document);
  QAction* item = window.Action("File/New from Habitat Map...");
  ASSERT_NE(item, nullptr);
  const std::string out = dir_.file("out");
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TNewLandscapeForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    Fill(*form);
    form->ThresholdField()->setText("0.4");
    form->FractionField()->setText("0.5");
    form->SetOutput(QString::fromStdString(out), "heath");
    // The template's data files must lie beside the model: the example has none.
    form->accept();
    EXPECT_EQ(form->Problem().toStdString(), "");
    if (form->isVisible()) form->reject();
  });
  {
    MessageCapture messages;
    item->trigger();
    EXPECT_EQ(messages.All(), "");
  }
  const std::string made = out + "/heath.mp";
  EXPECT_EQ(document.Filename(), made);
  ASSERT_EQ(document.Model().Pops, 4);
  // Numbered along space: the lower-left patch first, then up, right and down.
  const char* const wantName[] = {"Patch 3", "Patch 1", "Patch 2", "Patch 4"};
  const char* const wantK[] = {"100", "260", "120", "70"};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    const TPopulation& pop = document.Model().PopList.Item(p);
    EXPECT_EQ(pop.Name.str(), wantName[p - 1]);
    EXPECT_EQ(pop.K, wantK[p - 1]);
  }
  for (const char* f : {"heath.json", "heath.map", "heath-patches.csv", "heath-patches.tif"})
    EXPECT_TRUE(fs::exists(out + "/" + f)) << f;
  TLandscapeDescription d;
  std::string error;
  ASSERT_TRUE(ReadLandscapeDescription(out + "/heath.json", d, error)) << error;
  EXPECT_EQ(d.Name, "heath");
  EXPECT_EQ(d.Suitability, dir_.file("s.asc"));
  EXPECT_EQ(d.Template, dir_.file("template.mp"));
  EXPECT_EQ(d.Threshold, 0.4);
  EXPECT_FALSE(d.Neighbourhood.has_value());
  EXPECT_EQ(d.FractionOfK, 0.5);
  EXPECT_EQ(d.Formulas.front().Key, "carrying_capacity.density");
  EXPECT_EQ(window.Map()->HabitatRaster().toStdString(), dir_.file("s.asc"));
  EXPECT_EQ(HabitatRasterOf(QString::fromStdString(made)).toStdString(), dir_.file("s.asc"));

  // The outline of Patch 4, the one cell (3, 5) of 0.7, in the map file and that cell in the
  // raster under the map cover the same square of the raster's frame (map units from its
  // upper-left corner, y down the rows): x 50 to 60, y 30 to 40, the last row at the bottom.
  TLandscapeMap map;
  ASSERT_TRUE(ReadLandscapeMapFile(out + "/heath.map", map));
  const TLandscapePolygon* outline = nullptr;
  for (const TLandscapePolygon& p : map.polygons)
    if (p.fillByPopulation == 4) outline = &p;
  ASSERT_NE(outline, nullptr);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const TLandscapePoint& q : outline->points) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  EXPECT_EQ(QRectF(QPointF(minX, minY), QPointF(maxX, maxY)), QRectF(QPointF(50, 30), QPointF(60, 40)));
  const THabitatRasterLayer layer(QString::fromStdString(dir_.file("s.asc")));
  const QRectF extent = layer.Extent();
  const double cellW = extent.width() / layer.Image().width(), cellH = extent.height() / layer.Image().height();
  EXPECT_EQ(QRectF(extent.left() + 5 * cellW, extent.top() + 3 * cellH, cellW, cellH),
            QRectF(QPointF(50, 30), QPointF(60, 40)));
  EXPECT_EQ(layer.Image().pixel(5, 3), HabitatColour(0.7f, 0, 0.9));

  // The landscape tool makes the same files again from the description.
  const std::string again = dir_.file("again");
  const std::string command = std::string("'") + VOSTREL_EXE + "' --landscape '" + out + "/heath.json' --out '" +
                              again + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* f : {"heath.mp", "heath.map", "heath-patches.csv"})
    EXPECT_EQ(ReadFileBytes(again + "/" + f), ReadFileBytes(out + "/" + f)) << f;
}

// The description names the files inside the output folder relative to it (the folder can be
// moved with them) and the others by their absolute names; each choice becomes its key.
TEST(LandscapeDescriptionText, NamesFilesAndChoicesAsTheReaderTakesThem) {
  TLandscapeChoices c;
  c.Folder = "/data/out";
  c.Name = "heath";
  c.Suitability = "/data/out/maps/s.tif";
  c.Template = "/data/models/t.mp";
  c.Threshold = 0.25;
  c.MinimumCells = 3;
  c.Formula = "cells * 2";
  c.FractionOfK = 0.75;
  c.Distance = TLandscapeDistance::LeastCost;
  c.Resistance = "/data/out/r.tif";
  c.Reach = 900;
  const nlohmann::json j = nlohmann::json::parse(LandscapeDescriptionText(c));
  EXPECT_EQ(j.at("name"), "heath");
  EXPECT_EQ(j.at("suitability"), "maps/s.tif");
  EXPECT_EQ(j.at("template"), "/data/models/t.mp");
  EXPECT_EQ(j.at("resistance"), "r.tif");
  EXPECT_EQ(j.at("threshold"), 0.25);
  EXPECT_FALSE(j.contains("neighbourhood"));
  EXPECT_EQ(j.at("minimum_cells"), 3);
  EXPECT_EQ(j.at("carrying_capacity"), nlohmann::json({{"formula", "cells * 2"}}));
  EXPECT_EQ(j.at("initial_abundance"), nlohmann::json({{"fraction_of_K", 0.75}}));
  EXPECT_EQ(j.at("distance"), "least_cost");
  EXPECT_EQ(j.at("reach"), 900);
  // Centre distances name no resistance; a density and a neighbourhood are written as given.
  c.Distance = TLandscapeDistance::Centre;
  c.Density = 12.5;
  c.Neighbourhood = 40;
  const nlohmann::json centre = nlohmann::json::parse(LandscapeDescriptionText(c));
  EXPECT_EQ(centre.at("distance"), "centre");
  EXPECT_FALSE(centre.contains("resistance"));
  EXPECT_FALSE(centre.contains("reach"));
  EXPECT_EQ(centre.at("carrying_capacity"), nlohmann::json({{"density", 12.5}}));
  EXPECT_EQ(centre.at("neighbourhood"), 40);
}

// The progress window's time left: from the share of a stage done and the time it took.
TEST(LandscapeBuildProgress, TimeLeftFollowsTheShareDone) {
  struct Case {
    double done;
    qint64 elapsedMs;
    const char* said;
  } cases[] = {{0.5, 10000, "about 10 s left"},        {0.25, 30000, "about 1 min 30 s left"},
               {0.1, 60000, "about 9 min 0 s left"},   {0.01, 60000, ""},  // too early to tell
               {1, 60000, ""},                         {0.9, 1000, ""}};    // under two seconds: nothing
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " after " + std::to_string(c.elapsedMs));
    EXPECT_EQ(LandscapeTimeLeft(c.done, c.elapsedMs).toStdString(), c.said);
  }
}

}  // namespace
}  // namespace vostrel::test
