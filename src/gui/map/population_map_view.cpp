/*
 * Composes the population map of the document's model into an off-screen image and paints that
 * image onto the widget. ModelChanged rebuilds the populations, links, landscape and habitat
 * raster. Every change of view (lines, zoom, pan, raster, run values) ends in Recompose, which
 * renders only while the widget is visible and otherwise drops the image. paintEvent renders again
 * whenever the image's size or pixel ratio no longer matches the widget. The mouse handlers share
 * FPressed and FDragged: a press may start a drag, a move past 5 pixels pans, and a release
 * without a drag announces the population clicked.
 */
#include "gui/map/population_map_view.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <set>
#include <string>

#include "config/config.h"
#include "gui/chart/qpainter_canvas.h"
#include "gui/map/habitat_raster_layer.h"
#include "gui/map/habitat_raster_setting.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "report/map/model_map.h"
#include "util/output.h"

namespace vostrel {

namespace {

QString LandscapePath(const TDocument& document) {
  return QString::fromStdString(MapFilePath(document, document.Filename()));
}

// A map file that is not read (a FIFO, a device, a huge file) is reported once, after the
// window is up: the view is rebuilt on every change of the model.
void ReportMapProblem(QObject* context, const std::string& problem) {
  // The set is static, so each distinct message is shown once per run of the program, across every
  // view; an empty message is never shown.
  static std::set<std::string> reported;
  if (problem.empty() || !reported.insert(problem).second) return;
  // A zero timer shows the message once the event loop runs, after the window is up; with
  // `context` as the receiver, the call is dropped if the view is destroyed first.
  QTimer::singleShot(0, context, [problem] { WarningMsg(problem); });
}

// How far a click may miss a small circle, in pixels.
constexpr double kClickSlack = 4;
// The largest zoom factor; ZoomAt keeps factors within 1 to kMaxZoom.
constexpr double kMaxZoom = 200;

// Whole numbers (within 1e-9) print without decimals, e.g. 250.0000000001 as 250; others print
// with 6 significant digits, e.g. 0.123456789 as 0.123457.
QString Number(double value) {
  return std::fabs(value - std::round(value)) < 1e-9 ? QString::number(qint64(std::llround(value)))
                                                      : QString::number(value, 'g', 6);
}

}  // namespace

TPopulationMapView::TPopulationMapView(const TDocument& document, bool drawLandscape, QWidget* parent)
    : QWidget(parent), FDocument(document), FDrawLandscape(drawLandscape) {
  setObjectName("PopulationMap");
  setMinimumSize(160, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  FLinesBox = new QComboBox(this);
  FLinesBox->setObjectName("DispersalLines");
  FLinesBox->addItems({"All dispersal lines", "Strongest dispersal lines", "No dispersal lines"});
  FLinesBox->setToolTip("Which dispersal lines the map draws");
  FLinesBox->setFocusPolicy(Qt::TabFocus);
  FFit = new QToolButton(this);
  FFit->setText("Fit");
  FFit->setToolTip("Show the whole map again (the wheel zooms, dragging moves the map)");
  connect(FFit, &QToolButton::clicked, this, &TPopulationMapView::Fit);
  // The stored choice is clamped to the three entries, so an out-of-range setting such as 7
  // becomes 2 (no dispersal lines).
  FLines = TMapLines(std::clamp(QSettings().value("MapDispersalLines", 0).toInt(), 0, 2));
  FLinesBox->setCurrentIndex(int(FLines));
  // activated fires only on a user's choice, so SetLines setting the index itself does not write
  // the setting again.
  connect(FLinesBox, &QComboBox::activated, this, [this](int index) {
    SetLines(TMapLines(index));
    QSettings().setValue("MapDispersalLines", index);
  });
  ModelChanged();
}

TPopulationMapView::~TPopulationMapView() = default;

std::string TPopulationMapView::ReadHabitat(const QString& path) {
  // A path that is already shown is kept and not read again.
  if (FHabitat && FHabitat->Path() == path) return {};
  if (path.isEmpty()) {
    FHabitat.reset();
    return {};
  }
  // When the constructor throws, FHabitat keeps its previous layer, so the raster shown before
  // stays.
  try {
    FHabitat = std::make_unique<THabitatRasterLayer>(path);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::string TPopulationMapView::SetHabitatRaster(const QString& path) {
  // A raster that cannot be read leaves the one shown.
  const std::string problem = ReadHabitat(path);
  // The path is remembered only after a successful read, so a path that cannot be read never
  // replaces the stored choice.
  if (problem.empty()) SetHabitatRasterOf(QString::fromStdString(FDocument.Filename()), path);
  Recompose();
  return problem;
}

QString TPopulationMapView::HabitatRaster() const { return FHabitat ? FHabitat->Path() : QString(); }

void TPopulationMapView::SetLines(TMapLines lines) {
  FLines = lines;
  FLinesBox->setCurrentIndex(int(lines));
  Recompose();
}

void TPopulationMapView::Fit() {
  FZoom = TMapZoom();
  Recompose();
}

void TPopulationMapView::ZoomAt(QPointF at, double factor) {
  const double next = std::clamp(FZoom.Factor * factor, 1.0, kMaxZoom);
  // Keep the point under `at` where it is: p' = c + (p0 - c) * zoom + pan, c the centre of
  // the area the map is laid out in.
  const TRectD area = MapArea(TRectD{0, 0, double(width()), double(height())}, Style());
  const double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
  // x0, y0 invert the current transform to give the unzoomed position under `at`; the pan is then
  // chosen so that this position lands on `at` at the new factor. E.g. cx = 100, factor 1, no pan,
  // at.x = 150: x0 = 150; at factor 2, PanX = 150 - 100 - 50 * 2 = -50, and 100 + 50 * 2 - 50 =
  // 150.
  const double x0 = cx + (at.x() - cx - FZoom.PanX) / FZoom.Factor;
  const double y0 = cy + (at.y() - cy - FZoom.PanY) / FZoom.Factor;
  FZoom.PanX = at.x() - cx - (x0 - cx) * next;
  FZoom.PanY = at.y() - cy - (y0 - cy) * next;
  FZoom.Factor = next;
  // Back at factor 1 the pan is dropped too, so zooming fully out ends the same as Fit.
  if (next == 1.0) FZoom = TMapZoom();
  Recompose();
}

TMapLayout TPopulationMapView::Layout() const {
  // With a landscape map, its own scale sizes the circles; otherwise the document's map scale,
  // taken through Style, does.
  const double circleScale = FHasLandscape ? FLandscape.scale : Style().CircleScale;
  return LayOutPopulationMap(FPopulations, MapArea(TRectD{0, 0, double(width()), double(height())}, Style()),
                             circleScale, FZoom);
}

int TPopulationMapView::PopulationAt(QPoint point) const {
  // The layout's index is 0-based, so adding 1 gives the 1-based population, and a miss (one below
  // the first index) becomes 0.
  return vostrel::PopulationAt(Layout(), TPointD{double(point.x()), double(point.y())}, kClickSlack) + 1;
}

QString TPopulationMapView::PopulationTip(int population) const {
  if (population < 1 || population > int(FPopulations.size())) return {};
  const TMapPopulation& p = FPopulations[std::size_t(population - 1)];
  // With K of 0 the ratio would divide by zero, so the tooltip says so in words instead.
  const QString ratio = p.Capacity > 0 ? QString::number(p.Abundance / p.Capacity, 'f', 2) : QString("none (K is 0)");
  return QString("%1\nN = %2\nK = %3\nN/K = %4")
      .arg(QString::fromStdString(p.Name), Number(p.Abundance), Number(p.Capacity), ratio);
}

bool TPopulationMapView::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const QString tip = PopulationTip(PopulationAt(help->pos()));
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    // The event is consumed even when no tip is shown, so QWidget's own tooltip handling never
    // runs.
    return true;
  }
  return QWidget::event(e);
}

void TPopulationMapView::wheelEvent(QWheelEvent* e) {
  // One wheel notch is 120 units; each notch zooms by 1.25, so two notches give 1.5625 and a notch
  // back divides by 1.25.
  const double steps = e->angleDelta().y() / 120.0;
  // A purely horizontal scroll gives 0 and is left unaccepted.
  if (steps == 0) return;
  ZoomAt(e->position(), std::pow(1.25, steps));
  e->accept();
}

void TPopulationMapView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  FPressed = true;
  FDragged = false;
  FPressAt = FLastDrag = e->position().toPoint();
}

void TPopulationMapView::mouseMoveEvent(QMouseEvent* e) {
  if (!FPressed) return;
  const QPoint at = e->position().toPoint();
  // Under 5 pixels of Manhattan distance the press still counts as a click; once past that, it
  // stays a drag until the release.
  if (!FDragged && (at - FPressAt).manhattanLength() < 5) return;
  FDragged = true;
  setCursor(Qt::ClosedHandCursor);
  // The pan grows by the movement since the last event, so the map follows the pointer pixel for
  // pixel.
  FZoom.PanX += at.x() - FLastDrag.x();
  FZoom.PanY += at.y() - FLastDrag.y();
  FLastDrag = at;
  Recompose();
}

void TPopulationMapView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !FPressed) return QWidget::mouseReleaseEvent(e);
  FPressed = false;
  unsetCursor();
  // A drag ends without a click, so releasing over a population after panning announces nothing.
  if (FDragged) return;
  if (const int population = PopulationAt(e->position().toPoint()); population > 0) emit PopulationClicked(population);
}

void TPopulationMapView::PlaceControls() {
  FLinesBox->adjustSize();
  FFit->adjustSize();
  const int margin = 6;
  // In the bottom right corner, clear of the coordinates along the top and the left.
  FFit->move(width() - FFit->width() - margin, height() - FFit->height() - margin);
  // The lines box sits 4 pixels left of Fit, with its bottom on the same margin.
  FLinesBox->move(FFit->x() - FLinesBox->width() - 4, height() - FLinesBox->height() - margin);
}

void TPopulationMapView::ModelChanged() {
  const TVostrel& m = FDocument.Model();
  FPopulations = ModelMapPopulations(m);
  FLinks = DispersalLinks(m, FPopulations);
  // The landscape is reset before the read, so a failed or skipped read leaves no landscape from
  // the previous model.
  FHasLandscape = false;
  FLandscape = TLandscapeMap();
  const QString path = FDrawLandscape ? LandscapePath(FDocument) : QString();
  std::string problem;
  if (!path.isEmpty()) FHasLandscape = ReadLandscapeMapFile(path.toStdString(), FLandscape, &problem);
  ReportMapProblem(this, problem);
  // Another model file: the raster remembered for it.
  if (const QString model = QString::fromStdString(FDocument.Filename()); model != FHabitatModel) {
    FHabitatModel = model;
    // The same raster (a model saved under a new name) is not read again.
    const std::string habitatProblem = ReadHabitat(HabitatRasterOf(model));
    // Unlike SetHabitatRaster, a failed read here hides the raster, since the one shown before
    // belonged to another model file.
    if (!habitatProblem.empty()) FHabitat.reset();
    ReportMapProblem(this, habitatProblem);
  }
  Recompose();
}

void TPopulationMapView::ShowRunValues(const std::vector<float>& abundance, const std::vector<float>& capacity) {
  ApplyRunValues(FPopulations, abundance, capacity);
  // The links are recomputed with the populations as updated by the run's values.
  FLinks = DispersalLinks(FDocument.Model(), FPopulations);
  Recompose();
}

TMapStyle TPopulationMapView::Style() const {
  // The style is built afresh on each call from the configuration, the document and the settings,
  // so a changed setting shows at the next render.
  TMapStyle style = MapStyleFromConfig(Config());
  style.CircleScale = FDocument.MapScale();
  QSettings settings;
  style.ZeroKStyle = settings.value("DisplayZeroKPopulationStyle", 0).toInt();
  style.ZeroKText = settings.value("ZeroKPopulationString", ".").toString().toStdString();
  // A font set in pixels reports a point size of -1; then 9 points is used.
  style.FontSize = font().pointSizeF() > 0 ? font().pointSizeF() : 9;
  style.Lines = FLines;
  style.Frame = true;
  return style;
}

QImage TPopulationMapView::Render(QSize size, qreal ratio) const {
  // At least 1 by 1, so the image is never empty.
  const QSize page = size.expandedTo(QSize(1, 1));
  QImage image(page * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);  // the configured colours are chosen for white paper, in any palette
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, page.width(), page.height());
  // The zoom was set on the widget's size; another size (an exported image) shows the whole map.
  const TMapZoom zoom = size == this->size() ? FZoom : TMapZoom();
  const TRectD view{0, 0, double(page.width()), double(page.height())};
  const TMapStyle style = Style();
  TMapUnderlay underlay;
  if (FHabitat)
    underlay = [&](const TMapLayout& layout) {
      const TRectD area = MapArea(view, style);
      FHabitat->Draw(painter, layout, QRectF(QPointF(area.left, area.top), QPointF(area.right, area.bottom)));
    };
  DrawPopulationMap(canvas, view, FPopulations, FLinks, style, FHasLandscape ? &FLandscape : nullptr, zoom, underlay);
  return image;
}

// A map nobody sees is not drawn; the next paint draws it.
void TPopulationMapView::Recompose() {
  if (!isVisible()) {
    // A null image fails the size test in paintEvent, so the next paint renders afresh.
    FImage = QImage();
    return;
  }
  FImage = Render(size(), devicePixelRatioF());
  update();
}

void TPopulationMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceControls();
  // Only the image is dropped, so a burst of resize events renders once, at the next paint.
  FImage = QImage();
}

void TPopulationMapView::paintEvent(QPaintEvent*) {
  // A dropped image has size 0 and fails this test, so it is rendered here; the ratio test catches
  // a move to a screen of another density.
  if (FImage.deviceIndependentSize() != QSizeF(size()) || FImage.devicePixelRatio() != devicePixelRatioF())
    FImage = Render(size(), devicePixelRatioF());
  QPainter painter(this);
  painter.drawImage(0, 0, FImage);
}

}  // namespace vostrel
