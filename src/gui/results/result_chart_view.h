#pragma once
// TResultChartView: the chart page of a result window. It draws through the window's drawing
// routine on every paint, into its whole area; when the routine cannot draw the kind, the page
// says why in its middle instead of showing an empty frame.

#include <QString>
#include <QWidget>
#include <functional>

#include "report/chart/canvas.h"

namespace vostrel {

class TResultChartView : public QWidget {
  Q_OBJECT
 public:
  // Draws the chart into the rectangle; false when the kind cannot be drawn.
  using TDraw = std::function<bool(TCanvas& canvas, const TRectD& rect)>;

  explicit TResultChartView(QWidget* parent = nullptr);

  void SetDraw(TDraw draw);
  // What the page says when the drawing fails.
  void SetUnavailableText(const QString& text) { FUnavailable = text; }
  // The last paint drew a chart.
  bool Drawn() const { return FDrawn; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TDraw FDraw;
  QString FUnavailable;
  bool FDrawn = false;
};

}  // namespace vostrel
