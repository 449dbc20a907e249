#include "gui/simulation/trajectory_view.h"

#include <QPainter>
#include <algorithm>

#include "gui/common/palette_colours.h"
#include "gui/chart/qpainter_canvas.h"
#include "model/vostrel.h"
#include "util/indexed_arrays.h"

namespace vostrel {

namespace {

// Up to this many replications every line is solid, as the graph has always looked.
constexpr int kSolidReplications = 200;

}  // namespace

double TrajectoryLineOpacity(int replications) {
  if (replications <= kSolidReplications) return 1.0;
  // About 40 lines on one another make a solid line, so only where most replications run
  // does the bundle turn dark.
  return std::max(0.02, 40.0 / replications);
}

TTrajectoryView::TTrajectoryView(const TVostrel& model, TScaleInfo& scaleInfo, QWidget* parent)
    : QWidget(parent), FModel(model), FScaleInfo(scaleInfo) {
  setMinimumSize(320, 240);
  FBatch.setSingleShot(true);
  connect(&FBatch, &QTimer::timeout, this, &TTrajectoryView::Flush);
}

void TTrajectoryView::AddReplication(int, const QVector<float>& totals, float minimum, float maximum) {
  FLines.append(TLine{totals, minimum, maximum});
  if (FBatch.isActive()) return;
  if (FThrottle.Due())
    Flush();
  else
    FBatch.start(250);
}

void TTrajectoryView::Flush() {
  FBatch.stop();
  if (FDrawnUpTo >= FLines.size()) return;
  FThrottle.Begin();
  const qsizetype from = FDrawnUpTo;
  const double opacity = TrajectoryLineOpacity(FModel.MaxRep);
  for (; FDrawnUpTo < FLines.size(); ++FDrawnUpTo) Draw(int(FDrawnUpTo) + 1, FLines[FDrawnUpTo], opacity);
  FThrottle.End();
  // The axes come from the first replications (a batch may hold them all, when the page was
  // hidden); a line that left them has all drawn again on axes that hold every line.
  if (LeftTheAxes(from)) {
    FGrownTo = TTrajectoryExtremes();
    for (const TLine& line : FLines) FGrownTo.Add(line.minimum, line.maximum);
    Redraw();
    return;
  }
  update();
}

void TTrajectoryView::Draw(int replication, const TLine& line, double opacity) {
  if (!FImage.isNull()) {
    QPainter painter(&FImage);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF page = FImage.deviceIndependentSize();
    TQPainterCanvas canvas(painter, page.width(), page.height());
    FGraph.SetCanvas(&canvas);
    Vec1<float> values(std::size_t(std::max<qsizetype>(line.totals.size() - 1, 0)));
    for (qsizetype t = 0; t < line.totals.size(); ++t) values[std::size_t(t)] = line.totals[t];
    // The axes are drawn solid whenever they come; only the lines fade.
    if (!FAxesDrawn && (!FScaleInfo.AutoScale || replication >= 5)) {
      DrawTrajectoryAxes(FModel, FGraph, FScaleInfo, FGrownTo.Completed > 0 ? FGrownTo : FExtremes);
      FAxesDrawn = true;
    }
    painter.setOpacity(opacity);
    DisplayTrajectory(FModel, FGraph, FScaleInfo, FAxesDrawn, values, replication, int(line.totals.size()) - 1,
                      FExtremes);
    // With automatic scaling the lines start with the 6th replication.
    if (!FScaleInfo.AutoScale || replication >= 6) ++FLinesDrawn;
    FGraph.SetCanvas(nullptr);
  }
  FExtremes.Add(line.minimum, line.maximum);
}

bool TTrajectoryView::LeftTheAxes(qsizetype from) const {
  if (!FAxesDrawn || !FScaleInfo.AutoScale) return false;
  for (qsizetype i = from; i < FDrawnUpTo; ++i)
    if (FLines[i].maximum > FScaleInfo.yMaximum || FLines[i].minimum < FScaleInfo.yMinimum) return true;
  return false;
}

QString TTrajectoryView::WaitingText() const {
  if (FAxesDrawn || !FScaleInfo.AutoScale) return {};
  if (FModel.MaxRep < 5) return "Too few replications for the graph: it is drawn once 5 replications have ended.";
  return QString("Waiting for replications: the graph is drawn once 5 have ended (%1 so far).").arg(FLines.size());
}

void TTrajectoryView::Redraw() {
  // In device pixels, so that lines stay sharp on a high-density screen; drawn in the widget's.
  const qreal ratio = devicePixelRatioF();
  const QSize page = size().expandedTo(QSize(1, 1));
  FImage = QImage(page * ratio, QImage::Format_RGB32);
  FImage.setDevicePixelRatio(ratio);
  FImage.fill(Qt::white);
  FAxesDrawn = false;
  FLinesDrawn = 0;
  FDrawnUpTo = 0;
  FExtremes = TTrajectoryExtremes();
  FGraph.DefGraphWindow(0, 0, page.width(), page.height());
  Flush();
  update();
}

void TTrajectoryView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Redraw();
}

void TTrajectoryView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, FImage);
  const QString waiting = WaitingText();
  if (waiting.isEmpty()) return;
  painter.setPen(PaperTextColour());  // on the white paper, in any palette
  painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, waiting);
}

}  // namespace vostrel
