// The habitat raster under the population map: its cells drawn where the model's coordinates
// put them (the y axis as the map's, growing downward, so a north-up raster's last row is at
// the top), in the ramp's colours, with no-data transparent; the View menu's choice kept per
// model file; a file that is no raster refused with a message naming it.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QSettings>
#include <cmath>
#include <filesystem>

#include "gui/gui_test_support.h"
#include "gui/landscape/habitat_fixture.h"
#include "gui/main/main_window.h"
#include "gui/map/habitat_raster_layer.h"
#include "gui/map/habitat_raster_setting.h"
#include "gui/map/population_map_view.h"
#include "gui/simulation/simulation_window.h"
#include "landscape/raster_preview.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "support/message_capture.h"
#include "support/test_env.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

std::string Example(const std::string& name) { return std::string(VOSTREL_EXAMPLES) + "/" + name; }

// The ramp's ends as the layer documents them: pale straw at the smallest value, green at the
// largest, straight between.
QRgb Ramp(double value, double min, double max) {
  const double t = (value - min) / (max - min);
  const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
  return qRgb(mix(246, 58), mix(244, 140), mix(226, 72));
}

TEST(HabitatRasterColours, RampRunsFromLightToGreenAndNoDataIsTransparent) {
  struct Case {
    float value;
    QRgb want;
  } cases[] = {{0, Ramp(0, 0, 2)}, {2, Ramp(2, 0, 2)}, {0.5f, Ramp(0.5, 0, 2)}, {-1, Ramp(0, 0, 2)}, {9, Ramp(2, 0, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(HabitatColour(c.value, 0, 2), c.want);
  }
  EXPECT_EQ(qAlpha(HabitatColour(std::nanf(""), 0, 2)), 0);
}

// A model whose populations stand at (1000, 2000) and (1060, 2040), the corners of the raster
// below, and that raster: 6 x 4 cells of 10 units from (1000, 2000), each value telling its
// row and column (row * 10 + col + 1), the cell of row 1 column 2 without a value.
class HabitatRasterMap : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    TCells cells(4, std::vector<double>(6));
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 6; ++c) cells[std::size_t(r)][std::size_t(c)] = r * 10 + c + 1;
    cells[1][2] = -9999;
    WriteAsciiGrid(dir_.file("h.asc"), cells, 10, 1000, 2000, -9999);
    model_ = ProgramModel();
    document_ = std::make_unique<TDocument>(*model_);
    ASSERT_EQ(Input_Data(*document_, Example("metapopulation_dispersal.mp"), false, std::string(), false), kReadOk);
    TVostrel& m = document_->Model();
    ASSERT_GE(m.Pops, 2);
    for (int p = 1; p <= m.Pops; ++p) {
      // In the raster's frame (map units from its upper-left corner, y down the rows): the
      // first population at that corner, the others at the opposite one.
      m.PopList[p].X_coord = p == 1 ? 0 : 60;
      m.PopList[p].Y_coord = p == 1 ? 0 : 40;
    }
    document_->SetFilename(dir_.file("m.mp"));
  }
  TempDir dir_;
  std::unique_ptr<TVostrel> model_;
  std::unique_ptr<TDocument> document_;
};

TEST_F(HabitatRasterMap, CellsAreDrawnWhereTheirCoordinatesLie) {
  TPopulationMapView view(*document_, false);
  view.resize(640, 480);
  view.ModelChanged();
  ASSERT_EQ(view.SetHabitatRaster(QString::fromStdString(dir_.file("h.asc"))), "");
  // Fitted, then zoomed in about a point: the picture drawn for the first layout is not reused.
  for (const double zoom : {1.0, 1.2}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    if (zoom != 1.0) view.ZoomAt(QPointF(330, 250), zoom);
    const QImage image = view.Render(view.size());
    const TMapLayout layout = view.Layout();
    // Each cell's centre: row r (from the top of the raster, the north) lies at y = 10 r + 5,
    // so north is up. Cells far enough from both circles to be seen.
    struct Case {
      int row, col;
    } cases[] = {{0, 2}, {0, 3}, {3, 3}, {3, 2}, {2, 4}, {2, 1}};
    for (const Case& c : cases) {
      const double x = 10 * c.col + 5, y = 10 * c.row + 5;
      const TPointD at = layout.ToDevice(x, y);
      SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " at " + std::to_string(at.x) + "," +
                   std::to_string(at.y));
      bool clear = true;
      for (std::size_t p = 0; p < layout.Position.size(); ++p)
        clear = clear && std::hypot(at.x - layout.Position[p].x, at.y - layout.Position[p].y) > layout.Radius[p] + 12;
      ASSERT_TRUE(clear) << "the case lies under a circle; choose another cell";
      EXPECT_EQ(image.pixel(int(at.x), int(at.y)), Ramp(c.row * 10 + c.col + 1, 1, 36));
    }
    // No value: the white ground.
    const TPointD hole = layout.ToDevice(25, 15);
    EXPECT_EQ(image.pixel(int(hole.x), int(hole.y)), qRgb(255, 255, 255));
  }
  // Outside the raster: the white ground.
  view.Fit();
  const TPointD outside = view.Layout().ToDevice(65, 20);
  EXPECT_EQ(view.Render(view.size()).pixel(int(outside.x), int(outside.y)), qRgb(255, 255, 255));
}

// The layer keeps its scaled picture for the layout it was drawn with; another layout (a map
// moved by one cell, then zoomed) draws the cells where that one puts them.
TEST_F(HabitatRasterMap, TheLayerFollowsEveryChangeOfLayout) {
  const THabitatRasterLayer layer(QString::fromStdString(dir_.file("h.asc")));
  TMapLayout layout;
  layout.MinX = 0;
  layout.MinY = 0;
  struct Case {
    double scale, offsetX, offsetY;
  } cases[] = {{10, 0, 0}, {10, 100, 0}, {10, 100, 100}, {20, 0, 0}, {10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.offsetX) + " " + std::to_string(c.offsetY));
    layout.Scale = c.scale;
    layout.OffsetX = c.offsetX;
    layout.OffsetY = c.offsetY;
    QImage image(1300, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      layer.Draw(painter, layout, QRectF(0, 0, 1300, 900));
    }
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 6; ++col) {
        const double x = c.offsetX + (10 * col + 5) * c.scale, y = c.offsetY + (10 * row + 5) * c.scale;
        const QRgb want = row == 1 && col == 2 ? qRgb(255, 255, 255) : Ramp(row * 10 + col + 1, 1, 36);
        EXPECT_EQ(image.pixel(int(x), int(y)), want) << row << "," << col;
      }
  }
}

// A large raster is read decimated: the view's image is no larger than the layer's limit,
// and the cells it shows still lie where they belong.
TEST_F(HabitatRasterMap, ALargeRasterIsReadIntoASmallImage) {
  TCells cells(288, std::vector<double>(480, 0.0));
  for (int r = 0; r < 288; ++r)
    for (int c = 240; c < 480; ++c) cells[std::size_t(r)][std::size_t(c)] = 1;  // the east half is habitat
  WriteAsciiGrid(dir_.file("big.asc"), cells, 0.125, 1000, 2000);
  const THabitatRasterLayer layer(QString::fromStdString(dir_.file("big.asc")), 100);
  EXPECT_EQ(layer.Image().size(), QSize(100, 60));
  EXPECT_EQ(layer.Extent(), QRectF(0, 0, 60, 36));
  EXPECT_EQ(layer.Image().pixel(10, 30), Ramp(0, 0, 1));
  EXPECT_EQ(layer.Image().pixel(90, 30), Ramp(1, 0, 1));
}

TEST_F(HabitatRasterMap, TheChoiceIsKeptPerModelFile) {
  const std::string raster = dir_.file("h.asc");
  const std::string other = dir_.file("m2.mp");
  {
    TPopulationMapView view(*document_, true);
    EXPECT_EQ(view.HabitatRaster(), "");
    ASSERT_EQ(view.SetHabitatRaster(QString::fromStdString(raster)), "");
  }
  EXPECT_EQ(HabitatRasterOf(QString::fromStdString(dir_.file("m.mp"))).toStdString(), raster);
  EXPECT_EQ(HabitatRasterOf(QString::fromStdString(other)), "");
  // Another view of the same model file shows it (the simulation window's map too); another
  // model file does not.
  {
    TSimulationForm simulation(*document_);
    EXPECT_EQ(simulation.Map()->HabitatRaster().toStdString(), raster);
  }
  TPopulationMapView view(*document_, true);
  EXPECT_EQ(view.HabitatRaster().toStdString(), raster);
  document_->SetFilename(other);
  view.ModelChanged();
  EXPECT_EQ(view.HabitatRaster(), "");
  // Back to the first; cleared, it is forgotten.
  document_->SetFilename(dir_.file("m.mp"));
  view.ModelChanged();
  EXPECT_EQ(view.HabitatRaster().toStdString(), raster);
  view.SetHabitatRaster(QString());
  EXPECT_EQ(HabitatRasterOf(QString::fromStdString(dir_.file("m.mp"))), "");
  // A new model keeps nothing.
  document_->SetFilename(kUntitledDocument);
  view.ModelChanged();
  view.SetHabitatRaster(QString::fromStdString(raster));
  EXPECT_EQ(HabitatRasterOf(kUntitledDocument), "");
}

// The View menu: Habitat Raster... shows the chosen raster, Clear Habitat Raster hides it; a
// file that is no raster is refused by a message that names it.
TEST_F(HabitatRasterMap, ViewMenuChoosesAndClearsTheRaster) {
  TMainForm window(*document_);
  window.UpdateGeneralInformationDisplay();
  window.UpdateMenus();
  QString next = QString::fromStdString(dir_.file("h.asc"));
  window.SetRasterChooser([&next](const QString&, const QString&, const QString&, bool) { return next; });
  EXPECT_FALSE(window.Action("View/Clear Habitat Raster")->isEnabled());
  window.Action("View/Habitat Raster...")->trigger();
  EXPECT_EQ(window.Map()->HabitatRaster(), next);
  EXPECT_TRUE(window.Action("View/Clear Habitat Raster")->isEnabled());
  const std::string notes = dir_.file("notes.txt");
  SafeWriteFile(notes, "plain text\n");
  next = QString::fromStdString(notes);
  {
    MessageCapture messages;
    window.Action("View/Habitat Raster...")->trigger();
    EXPECT_TRUE(messages.Has(notes)) << messages.All();
  }
  // The raster shown before stays.
  EXPECT_EQ(window.Map()->HabitatRaster().toStdString(), dir_.file("h.asc"));
  // Saved under a name, the model keeps its raster there.
  ASSERT_EQ(window.SaveFile(dir_.file("saved.mp")), kWriteOk);
  window.UpdateGeneralInformationDisplay();
  EXPECT_EQ(window.Map()->HabitatRaster().toStdString(), dir_.file("h.asc"));
  EXPECT_EQ(HabitatRasterOf(QString::fromStdString(dir_.file("saved.mp"))).toStdString(), dir_.file("h.asc"));
  window.Action("View/Clear Habitat Raster")->trigger();
  EXPECT_EQ(window.Map()->HabitatRaster(), "");
  EXPECT_FALSE(window.Action("View/Clear Habitat Raster")->isEnabled());
}

}  // namespace
}  // namespace vostrel::test
