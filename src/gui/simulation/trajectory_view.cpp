#include "gui/simulation/trajectory_view.h"

#include <QPainter>

#include "gui/chart/qpainter_canvas.h"
#include "report/trajectory_graph.h"
#include "util/indexed_arrays.h"

namespace vostrel {

TTrajectoryView::TTrajectoryView(const TVostrel& model, TScaleInfo& scaleInfo, QWidget* parent)
    : QWidget(parent), FModel(model), FScaleInfo(scaleInfo) {
  setMinimumSize(320, 240);
}

void TTrajectoryView::AddReplication(int replication, const QVector<float>& totals) {
  FLines.append(totals);
  if (FImage.isNull()) return;
  QPainter painter(&FImage);
  TQPainterCanvas canvas(painter, FImage.width(), FImage.height());
  FGraph.SetCanvas(&canvas);
  Vec1<float> values(std::size_t(std::max<qsizetype>(totals.size() - 1, 0)));
  for (qsizetype t = 0; t < totals.size(); ++t) values[std::size_t(t)] = totals[t];
  DisplayTrajectory(FModel, FGraph, FScaleInfo, FAxesDrawn, values, replication, int(totals.size()) - 1);
  // With automatic scaling the lines start with the 6th replication.
  if (!FScaleInfo.AutoScale || replication >= 6) ++FLinesDrawn;
  FGraph.SetCanvas(nullptr);
  update();
}

void TTrajectoryView::Redraw() {
  FImage = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  FImage.fill(Qt::white);
  FAxesDrawn = false;
  FLinesDrawn = 0;
  FGraph.DefGraphWindow(0, 0, FImage.width(), FImage.height());
  const QVector<QVector<float>> lines = std::move(FLines);
  FLines.clear();
  for (qsizetype k = 0; k < lines.size(); ++k) AddReplication(int(k) + 1, lines[k]);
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
