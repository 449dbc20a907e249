#pragma once
// TTrajectoryView: the simulation window's graph of the total abundance of every replication.
// The lines accumulate in an off-screen image (drawn through the chart layer's trajectory
// graph on the QPainter canvas), so a repaint only copies the image. The axes come from the
// extremes of the replications the view has been given, never from the model, which holds
// them only once the run has finished.

#include <QImage>
#include <QVector>
#include <QWidget>

#include "report/chart/graph.h"
#include "report/chart/trajectory_graph.h"
#include "results/scale_info.h"

namespace vostrel {

class TVostrel;

class TTrajectoryView : public QWidget {
  Q_OBJECT
 public:
  // `model` and `scaleInfo` (not owned) outlive the view.
  TTrajectoryView(const TVostrel& model, TScaleInfo& scaleInfo, QWidget* parent = nullptr);
  // Draws a replication's line (and the axes when due) into the image.
  void AddReplication(int replication, const QVector<float>& totals, float minimum, float maximum);
  // Draws everything again, on the axes of the scale as it is now.
  void Redraw();
  int LinesDrawn() const { return FLinesDrawn; }
  const QImage& Image() const { return FImage; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TLine {
    QVector<float> totals;
    float minimum = 0, maximum = 0;
  };
  void Draw(int replication, const TLine& line);

  const TVostrel& FModel;
  TScaleInfo& FScaleInfo;
  TGraph FGraph;
  QImage FImage;
  bool FAxesDrawn = false;
  int FLinesDrawn = 0;
  TTrajectoryExtremes FExtremes;  // of the replications drawn so far
  QVector<TLine> FLines;          // every replication so far, for redrawing at a new size
};

}  // namespace vostrel
