#pragma once
// TTrajectoryView: the simulation window's graph of the total abundance of every replication.
// The lines accumulate in an off-screen image (drawn through the chart layer's trajectory
// graph on the QPainter canvas), so a repaint only copies the image.

#include <QImage>
#include <QVector>
#include <QWidget>

#include "report/graph.h"
#include "results/scale_info.h"

namespace vostrel {

class TVostrel;

class TTrajectoryView : public QWidget {
  Q_OBJECT
 public:
  // `model` and `scaleInfo` (not owned) outlive the view.
  TTrajectoryView(const TVostrel& model, TScaleInfo& scaleInfo, QWidget* parent = nullptr);
  // Draws a replication's line (and the axes when due) into the image.
  void AddReplication(int replication, const QVector<float>& totals);
  int LinesDrawn() const { return FLinesDrawn; }
  const QImage& Image() const { return FImage; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Redraw();

  const TVostrel& FModel;
  TScaleInfo& FScaleInfo;
  TGraph FGraph;
  QImage FImage;
  bool FAxesDrawn = false;
  int FLinesDrawn = 0;
  QVector<QVector<float>> FLines;  // every replication so far, for redrawing at a new size
};

}  // namespace vostrel
