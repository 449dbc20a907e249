// The population map in the windows: the main window's view modes, the circles where the
// layout puts them, the landscape file beside the model, and the simulation window's map and
// graph fed from the run's snapshots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHelpEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSettings>
#include <QToolTip>

#include "gui/chart/qpainter_canvas.h"
#include "gui/dialogs/populations_dialog.h"
#include "gui/main/main_window.h"
#include "gui/map/population_map_view.h"
#include "gui/simulation/simulation_runner.h"
#include "gui/simulation/simulation_window.h"
#include "gui/simulation/trajectory_view.h"
#include "gui_test_support.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/result_codes.h"
#include "report/map/label_placement.h"
#include "support/message_capture.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

std::string Example(const std::string& name) { return std::string(VOSTREL_EXAMPLES) + "/" + name; }

TEST(PopulationMapViewTest, ViewModesChooseBetweenListAndMap) {
  struct Case {
    int mode;
    const char* example;
    bool map;
  } cases[] = {{3, "metapopulation_dispersal.mp", true}, {3, "single_population.mp", false},
               {1, "single_population.mp", true},        {2, "metapopulation_dispersal.mp", false}};
  auto model = ProgramModel();
  TDocument document(*model);
  TMainForm window(document);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + " in mode " + std::to_string(c.mode));
    QSettings().setValue("ViewMode", c.mode);
    ASSERT_EQ(window.LoadFile(Example(c.example)), kReadOk);
    EXPECT_EQ(window.ShowsMap(), c.map);
  }
  QSettings().remove("ViewMode");
}

TEST(PopulationMapViewTest, CirclesStandWhereTheLayoutPutsThem) {
  auto model = ProgramModel();
  TDocument document(*model);
  ASSERT_EQ(Input_Data(document, Example("metapopulation_dispersal.mp"), false, std::string(), false), kReadOk);
  TPopulationMapView view(document, true);
  ASSERT_EQ(view.Populations().size(), std::size_t(model->Pops));
  for (const QSize size : {QSize(640, 480), QSize(240, 700), QSize(900, 200)}) {
    const QImage image = view.Render(size);
    TMapStyle framed;  // the main window's map shows its frame
    framed.Frame = true;
    const TRectD area = MapArea(TRectD{0, 0, double(size.width()), double(size.height())}, framed);
    const TMapLayout l = LayOutPopulationMap(view.Populations(), area, 1.0);
    for (std::size_t i = 0; i < l.Position.size(); ++i) {
      // A point inside the circle, off its centred label.
      const QPoint p(int(l.Position[i].x), int(l.Position[i].y + l.Radius[i] * 0.7));
      ASSERT_TRUE(image.rect().contains(p)) << size.width() << "x" << size.height();
      EXPECT_NE(image.pixelColor(p), QColor(Qt::white)) << view.Populations()[i].Name;
    }
  }
}

TEST(PopulationMapViewTest, LandscapeFileBesideTheModelIsDrawn) {
  TempDir dir;
  WriteFileBytes(dir.file("land.map"), "SCALE\r\n0.5\r\nLINE\r\n12\r\n-15 -10\r\n12 3\r\n");
  auto model = ProgramModel();
  TDocument document(*model);
  ASSERT_EQ(Input_Data(document, Example("metapopulation_dispersal.mp"), false, std::string(), false), kReadOk);
  document.SetFilename(dir.file("model.mp"));
  document.SetMapFile("land.map");
  TPopulationMapView withLandscape(document, true), without(document, false);
  EXPECT_TRUE(withLandscape.HasLandscape());
  EXPECT_FALSE(without.HasLandscape());
  EXPECT_NE(withLandscape.Render(QSize(400, 300)), without.Render(QSize(400, 300)));
}

// A map file name that is a FIFO would hang the program for ever, a device such as
// /dev/urandom would fill its memory (issue 34): the view draws no landscape and says so once.
TEST(PopulationMapViewTest, AMapFileThatIsNoRegularFileIsNotReadAndSaysSo) {
  TempDir dir;
  const std::string fifo = dir.file("land.map");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto model = ProgramModel();
  TDocument document(*model);
  ASSERT_EQ(Input_Data(document, Example("metapopulation_dispersal.mp"), false, std::string(), false), kReadOk);
  document.SetFilename(dir.file("model.mp"));
  for (const std::string& map : {std::string("land.map"), std::string("/dev/urandom")}) {
    SCOPED_TRACE(map);
    MessageCapture messages(MessageCapture::Boxes);
    document.SetMapFile(map);
    TPopulationMapView view(document, true);
    view.ModelChanged();  // the view is rebuilt on every change: one message all the same
    QApplication::processEvents();
    EXPECT_FALSE(view.HasLandscape());
    const std::string path = map[0] == '/' ? map : fifo;
    EXPECT_EQ(messages.boxes,
              std::vector<std::string>{"The map file \"" + path + "\" was not read: it is not a regular file"});
  }
}

TEST(PopulationMapViewTest, SimulationWindowShowsTheRunsSnapshots) {
  auto model = ProgramModel();
  TDocument document(*model);
  ASSERT_EQ(Input_Data(document, Example("catastrophes.mp"), false, std::string(), false), kReadOk);
  model->MaxRep = 40;  // enough to see it, quick to run
  TSimulationForm form(document);
  form.ShowPage(TSimulationForm::MapPage);
  QEventLoop loop;
  QObject::connect(&form, &TSimulationForm::SimulationEnded, &loop, &QEventLoop::quit);
  form.show();
  if (!form.Done()) loop.exec();
  const TRunSnapshot& last = form.LastSnapshot();
  ASSERT_EQ(last.Abundance.size(), model->Pops);
  for (int i = 0; i < model->Pops; ++i) {
    EXPECT_EQ(form.Map()->Populations()[std::size_t(i)].Abundance, last.Abundance[i]);
    EXPECT_EQ(form.Map()->Populations()[std::size_t(i)].Capacity, last.Capacity[i]);
  }
  // Automatic scaling: axes at the 5th replication, lines from the 6th (drawn when the graph
  // page is first shown).
  form.ShowPage(TSimulationForm::GraphPage);
  QApplication::processEvents();
  EXPECT_EQ(form.Graph()->LinesDrawn(), std::max(model->MaxRep - 5, 0));
}


// The map of the main window: hovering a population names it with N, K and N/K, and a click on
// it opens the populations dialog on that population; zoom keeps the point under the pointer.
TEST(PopulationMapViewTest, TooltipAndClickFindThePopulationUnderThePointer) {
  QSettings().setValue("ViewMode", 1);
  auto model = ProgramModel();
  TDocument document(*model);
  TMainForm window(document);
  ASSERT_EQ(window.LoadFile(Example("metapopulation_dispersal.mp")), kReadOk);
  window.resize(900, 700);
  window.show();
  QApplication::processEvents();
  TPopulationMapView* map = window.Map();
  ASSERT_TRUE(map->isVisible());
  const TMapLayout layout = map->Layout();
  ASSERT_EQ(int(layout.Position.size()), model->Pops);
  const int pick = model->Pops;  // the last population, drawn on top
  const QPoint at(int(layout.Position[std::size_t(pick - 1)].x), int(layout.Position[std::size_t(pick - 1)].y));
  ASSERT_EQ(map->PopulationAt(at), pick);
  EXPECT_EQ(map->PopulationAt(QPoint(2, map->height() - 2)), 0);  // the corner of the frame

  const TMapPopulation& p = map->Populations()[std::size_t(pick - 1)];
  QHelpEvent hover(QEvent::ToolTip, at, map->mapToGlobal(at));
  QApplication::sendEvent(map, &hover);
  const QString tip = QToolTip::text();
  EXPECT_TRUE(tip.startsWith(QString::fromStdString(p.Name) + "\n")) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QString("K = %1").arg(p.Capacity))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QString("N/K = %1").arg(p.Abundance / p.Capacity, 0, 'f', 2))) << tip.toStdString();
  QToolTip::hideText();

  int shown = 0;
  QTimer::singleShot(0, [&shown] {
    auto* dialog = qobject_cast<TPopulationsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = dialog->List()->currentRow() + 1;
    dialog->reject();
  });
  QMouseEvent press(QEvent::MouseButtonPress, at, map->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, map->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(map, &press);
  QApplication::sendEvent(map, &release);
  EXPECT_EQ(shown, pick);

  // Zooming about the population keeps it under the pointer, and Fit undoes it.
  map->ZoomAt(at, 4);
  const TPointD before = layout.Position[std::size_t(pick - 1)], moved = map->Layout().Position[std::size_t(pick - 1)];
  EXPECT_NEAR(moved.x, at.x() + (before.x - at.x()) * 4, 1e-6);
  EXPECT_NEAR(moved.y, at.y() + (before.y - at.y()) * 4, 1e-6);
  EXPECT_EQ(map->PopulationAt(at), pick);
  // Circles grow with the square root of the zoom.
  EXPECT_NEAR(map->Layout().Radius[std::size_t(pick - 1)], 2 * layout.Radius[std::size_t(pick - 1)], 1e-6);
  map->Fit();
  EXPECT_EQ(map->Layout().Position, layout.Position);
  QSettings().remove("ViewMode");
}

TEST(PopulationMapViewTest, DispersalLinesAllStrongestOrNone) {
  auto model = ProgramModel();
  TDocument document(*model);
  ASSERT_EQ(Input_Data(document, Example("metapopulation_dispersal.mp"), false, std::string(), false), kReadOk);
  TPopulationMapView view(document, false);
  const QSize size(500, 400);
  view.SetLines(TMapLines::All);
  const QImage all = view.Render(size);
  view.SetLines(TMapLines::None);
  const QImage none = view.Render(size);
  EXPECT_NE(all, none);  // the example's populations exchange dispersers
  // Fewer links than the strongest tenth's floor of 20: the strongest are all of them.
  view.SetLines(TMapLines::Strongest);
  EXPECT_EQ(view.Render(size), all);
  view.SetLines(TMapLines::All);
}

bool Overlap(const TRectD& a, const TRectD& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Label boxes 60 by 14 centred on a side x side grid `spacing` apart, tried row by row.
std::vector<TRectD> GridBoxes(int side, double spacing) {
  std::vector<TRectD> boxes;
  for (int k = 0; k < side * side; ++k) {
    const double x = 40 + spacing * (k % side), y = 20 + spacing * (k / side);
    boxes.push_back(TRectD{x - 30, y - 7, x + 30, y + 7});
  }
  return boxes;
}

// Greedy placement on a dense grid and as it spreads (zooming in): the kept boxes never
// overlap, every box left out meets a box kept before it (none is left out for nothing), the
// first box always shows, boxes not wholly inside the view never do, and more of the corner that
// stays in view show as the grid spreads.
TEST(LabelPlacementTest, KeptLabelsNeverOverlapAndSpreadingShowsMore) {
  const int side = 45;
  const TRectD view{0, 0, 900, 700};
  std::size_t previous = 0;
  for (const double spacing : {4.0, 10.0, 25.0, 70.0}) {
    SCOPED_TRACE(spacing);
    const std::vector<TRectD> boxes = GridBoxes(side, spacing);
    // Every other row first, then the rest: the order, not the index, decides.
    std::vector<int> order;
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < side * side; ++k)
        if ((k / side) % 2 == pass) order.push_back(k);
    const std::vector<bool> shown = PlaceLabels(boxes, order, view);
    ASSERT_EQ(shown.size(), boxes.size());
    EXPECT_TRUE(shown[std::size_t(order[0])]);
    std::vector<int> kept;
    std::size_t inCorner = 0;  // the first 10 by 10 boxes
    for (const int k : order) {
      const TRectD& box = boxes[std::size_t(k)];
      const bool inView = box.left >= view.left && box.right <= view.right && box.top >= view.top &&
                          box.bottom <= view.bottom;
      bool meetsKept = false;
      for (const int other : kept) meetsKept = meetsKept || Overlap(box, boxes[std::size_t(other)]);
      if (shown[std::size_t(k)]) {
        EXPECT_TRUE(inView) << k;
        EXPECT_FALSE(meetsKept) << k;
        kept.push_back(k);
        inCorner += k % side < 10 && k / side < 10;
      } else if (inView) {
        EXPECT_TRUE(meetsKept) << k << " left out though it has room";
      }
    }
    EXPECT_GT(inCorner, previous);
    previous = inCorner;
    if (spacing == 70.0) {
      EXPECT_LT(kept.size(), boxes.size());  // the widest grid runs past the view
    }
  }
}

// A canvas on an image that keeps the names it draws in the ink colour (not their halos) and
// the boxes they cover (with the real fonts).
class TLabelCanvas : public TQPainterCanvas {
 public:
  explicit TLabelCanvas(QPainter& painter) : TQPainterCanvas(painter, 900, 700) {}
  void Text(TPointD anchor, const std::string& text, const TTextStyle& style) override {
    if (style.Color == Ink) {
      Names.push_back({anchor, text});
      const double half = TextWidth(text, style) / 2, height = TextHeight(style);
      Boxes.push_back(TRectD{anchor.x - half, anchor.y - height / 2, anchor.x + half, anchor.y + height / 2});
    }
    TQPainterCanvas::Text(anchor, text, style);
  }
  TColor Ink{1, 2, 3};
  std::vector<TRectD> Boxes;
  std::vector<std::pair<TPointD, std::string>> Names;
};

// 2000 populations on a grid 10 units apart: the map names some of them, centred on their
// circles, whole and without overlapping; zooming in names more of the populations that stay in
// view (those in view at the closest zoom).
TEST(PopulationMapViewTest, CrowdedMapShowsLabelsThatDoNotOverlapAndMoreWhenZoomedIn) {
  std::vector<TMapPopulation> pops;
  for (int k = 0; k < 2000; ++k)
    pops.push_back({"Patch " + std::to_string(k + 1), 10.0 * (k % 45), 10.0 * (k / 45), 50, 100, double(100 + k % 7)});
  TMapStyle style;
  style.Frame = true;
  style.Text = TColor{1, 2, 3};
  const TRectD view{0, 0, 900, 700}, area = MapArea(view, style);
  const TMapLayout closest = LayOutPopulationMap(pops, area, 1.0, TMapZoom{9, 0, 0});
  std::size_t before = 0;
  for (const double zoom : {1.0, 3.0, 9.0}) {
    SCOPED_TRACE(zoom);
    QImage image(900, 700, QImage::Format_RGB32);
    QPainter painter(&image);
    TLabelCanvas canvas(painter);
    DrawPopulationMap(canvas, view, pops, {}, style, nullptr, TMapZoom{zoom, 0, 0});
    ASSERT_EQ(canvas.Boxes.size(), canvas.Names.size());
    ASSERT_GT(canvas.Names.size(), 10u);
    EXPECT_LT(canvas.Names.size(), pops.size());
    for (std::size_t i = 0; i < canvas.Boxes.size(); ++i) {
      const TRectD& b = canvas.Boxes[i];
      const std::string& name = canvas.Names[i].second;
      const TPointD circle = LayOutPopulationMap(pops, area, 1.0, TMapZoom{zoom, 0, 0})
                                 .Position[std::size_t(std::stoi(name.substr(6)) - 1)];
      EXPECT_NEAR(canvas.Names[i].first.x, circle.x, 1e-9) << name;
      EXPECT_NEAR(canvas.Names[i].first.y, circle.y, 1e-9) << name;
      // Whole, and clear of the frame's coordinates.
      EXPECT_TRUE(b.left >= area.left && b.right <= area.right && b.top >= area.top && b.bottom <= area.bottom) << name;
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(b, canvas.Boxes[j])) << name << " and " << canvas.Names[j].second;
    }
    std::size_t named = 0;
    for (const auto& name : canvas.Names) {
      const TPointD at = closest.Position[std::size_t(std::stoi(name.second.substr(6)) - 1)];
      named += at.x > area.left && at.x < area.right && at.y > area.top && at.y < area.bottom;
    }
    EXPECT_GT(named, before);
    before = named;
  }
}

// The configured colours are chosen for white paper (an empty population is a black circle):
// the map keeps it in a dark palette.
TEST(PopulationMapViewTest, MapKeepsItsWhitePaperInADarkPalette) {
  auto model = ProgramModel();
  TDocument document(*model);
  ASSERT_EQ(Input_Data(document, Example("metapopulation_dispersal.mp"), false, std::string(), false), kReadOk);
  TPopulationMapView dark(document, false);
  QPalette palette = dark.palette();
  palette.setColor(QPalette::Base, QColor(30, 32, 36));
  palette.setColor(QPalette::Window, QColor(30, 32, 36));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setPalette(palette);
  const QSize size(500, 400);
  const QImage image = dark.Render(size);
  // A point of the frame's band of x coordinates, below its ticks and right of its labels.
  EXPECT_EQ(image.pixelColor(QPoint(size.width() - 8, 12)), QColor(Qt::white));
}

}  // namespace
}  // namespace vostrel::test
