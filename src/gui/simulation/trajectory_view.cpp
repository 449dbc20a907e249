#include "gui/simulation/trajectory_view.h"

#include <QPainter>

#include "gui/chart/qpainter_canvas.h"
#include "util/indexed_arrays.h"

namespace vostrel {

TTrajectoryView::TTrajectoryView(const TVostrel& model, TScaleInfo& scaleInfo, QWidget* parent)
    : QWidget(parent), FModel(model), FScaleInfo(scaleInfo) {
  setMinimumSize(320, 240);
}

void TTrajectoryView::AddReplication(int replication, const QVector<float>& totals, float minimum, float maximum) {
  TLine line{totals, minimum, maximum};
  FLines.append(line);
  Draw(replication, line);
}

void TTrajectoryView::Draw(int replication, const TLine& line) {
  if (!FImage.isNull()) {
    QPainter painter(&FImage);
    painter.setRenderHint(QPainter::Antialiasing);
    TQPainterCanvas canvas(painter, FImage.width(), FImage.height());
    FGraph.SetCanvas(&canvas);
    Vec1<float> values(std::size_t(std::max<qsizetype>(line.totals.size() - 1, 0)));
    for (qsizetype t = 0; t < line.totals.size(); ++t) values[std::size_t(t)] = line.totals[t];
    DisplayTrajectory(FModel, FGraph, FScaleInfo, FAxesDrawn, values, replication, int(line.totals.size()) - 1,
                      FExtremes);
    // With automatic scaling the lines start with the 6th replication.
    if (!FScaleInfo.AutoScale || replication >= 6) ++FLinesDrawn;
    FGraph.SetCanvas(nullptr);
    update();
  }
  FExtremes.Add(line.minimum, line.maximum);
}

void TTrajectoryView::Redraw() {
  FImage = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  FImage.fill(Qt::white);
  FAxesDrawn = false;
  FLinesDrawn = 0;
  FExtremes = TTrajectoryExtremes();
  FGraph.DefGraphWindow(0, 0, FImage.width(), FImage.height());
  for (qsizetype k = 0; k < FLines.size(); ++k) Draw(int(k) + 1, FLines[k]);
}

void TTrajectoryView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Redraw();
}

void TTrajectoryView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, FImage);
}

}  // namespace vostrel
