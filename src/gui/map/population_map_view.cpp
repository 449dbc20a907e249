#include "gui/map/population_map_view.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSettings>
#include <QTimer>

#include <set>
#include <string>

#include "config/config.h"
#include "gui/chart/qpainter_canvas.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/header.h"
#include "report/map/model_map.h"
#include "util/output.h"

namespace vostrel {

namespace {

// A map file named without a folder lies beside the model file.
QString LandscapePath(const TDocument& document) {
  const QString name = QString::fromStdString(document.MapFile());
  if (name.isEmpty() || document.MapFile() == kNoMapFile) return {};
  QFileInfo info(name);
  if (info.isAbsolute()) return name;
  if (!name.contains('/')) return QFileInfo(QString::fromStdString(document.Filename())).absoluteDir().filePath(name);
  return info.absoluteFilePath();
}

// A map file that is not read (a FIFO, a device, a huge file) is reported once, after the
// window is up: the view is rebuilt on every change of the model.
void ReportMapProblem(QObject* context, const std::string& problem) {
  static std::set<std::string> reported;
  if (problem.empty() || !reported.insert(problem).second) return;
  QTimer::singleShot(0, context, [problem] { WarningMsg(problem); });
}

}  // namespace

TPopulationMapView::TPopulationMapView(const TDocument& document, bool drawLandscape, QWidget* parent)
    : QWidget(parent), FDocument(document), FDrawLandscape(drawLandscape) {
  setObjectName("PopulationMap");
  setMinimumSize(160, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);
  ModelChanged();
}

void TPopulationMapView::ModelChanged() {
  const TVostrel& m = FDocument.Model();
  FPopulations = ModelMapPopulations(m);
  FLinks = DispersalLinks(m, FPopulations);
  FHasLandscape = false;
  FLandscape = TLandscapeMap();
  const QString path = FDrawLandscape ? LandscapePath(FDocument) : QString();
  std::string problem;
  if (!path.isEmpty()) FHasLandscape = ReadLandscapeMapFile(path.toStdString(), FLandscape, &problem);
  ReportMapProblem(this, problem);
  Recompose();
}

void TPopulationMapView::ShowRunValues(const std::vector<float>& abundance, const std::vector<float>& capacity) {
  ApplyRunValues(FPopulations, abundance, capacity);
  FLinks = DispersalLinks(FDocument.Model(), FPopulations);
  Recompose();
}

TMapStyle TPopulationMapView::Style() const {
  TMapStyle style = MapStyleFromConfig(Config());
  style.CircleScale = FDocument.MapScale();
  QSettings settings;
  style.ZeroKStyle = settings.value("DisplayZeroKPopulationStyle", 0).toInt();
  style.ZeroKText = settings.value("ZeroKPopulationString", ".").toString().toStdString();
  style.FontSize = font().pointSizeF() > 0 ? font().pointSizeF() : 9;
  return style;
}

QImage TPopulationMapView::Render(QSize size) const {
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TQPainterCanvas canvas(painter, image.width(), image.height());
  DrawPopulationMap(canvas, TRectD{0, 0, double(image.width()), double(image.height())}, FPopulations, FLinks, Style(),
                    FHasLandscape ? &FLandscape : nullptr);
  return image;
}

void TPopulationMapView::Recompose() {
  if (!isVisible() && FImage.isNull()) return;
  FImage = Render(size());
  update();
}

void TPopulationMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FImage = Render(size());
}

void TPopulationMapView::paintEvent(QPaintEvent*) {
  if (FImage.size() != size()) FImage = Render(size());
  QPainter painter(this);
  painter.drawImage(0, 0, FImage);
}

}  // namespace vostrel
