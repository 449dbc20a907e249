#include "gui/results/result_chart_view.h"

#include <QPainter>

#include "gui/common/palette_colours.h"
#include "gui/chart/qpainter_canvas.h"

namespace vostrel {

TResultChartView::TResultChartView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
}

void TResultChartView::SetDraw(TDraw draw) {
  FDraw = std::move(draw);
  update();
}

void TResultChartView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TQPainterCanvas canvas(painter, width(), height());
  canvas.Fill(clWhite);
  FDrawn = FDraw && FDraw(canvas, TRectD{0, 0, double(width()), double(height())});
  if (FDrawn) return;
  canvas.SetClip(std::nullopt);
  canvas.Fill(clWhite);
  painter.setPen(PaperTextColour());  // on the white paper, in any palette
  painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, FUnavailable);
}

}  // namespace vostrel
