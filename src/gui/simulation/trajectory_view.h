#pragma once
// TTrajectoryView: the simulation window's graph of the total abundance of every replication.
// The lines accumulate in an off-screen image (drawn through the chart layer's trajectory
// graph on the QPainter canvas), so a repaint only copies the image. The axes come from the
// extremes of the replications the view has been given, never from the model, which holds
// them only once the run has finished. Automatic axes start from the first replications; a
// later replication beyond them redraws the graph on axes that hold every replication so far,
// so that no line is cut at the top (or bottom) and runs along the border like a ceiling.
//
// Replications that end faster than anyone can watch are drawn in batches, paced by what
// drawing costs. A run of many replications draws each line translucent, so that the bundle
// shows where the trajectories crowd instead of becoming a solid block; a run of few keeps
// solid lines. Until the graph can start (automatic axes need 5 replications) the page says
// that it waits for them.

#include <QImage>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include "gui/common/draw_throttle.h"
#include "report/chart/graph.h"
#include "report/chart/trajectory_graph.h"
#include "results/scale_info.h"

namespace vostrel {

class TVostrel;

// The opacity of one line in a run of `replications`: 1 for few, less the more there are.
double TrajectoryLineOpacity(int replications);

class TTrajectoryView : public QWidget {
  Q_OBJECT
 public:
  // `model` and `scaleInfo` (not owned) outlive the view.
  TTrajectoryView(const TVostrel& model, TScaleInfo& scaleInfo, QWidget* parent = nullptr);
  // Takes a replication's line; it is drawn (with the axes when due) at the next batch.
  void AddReplication(int replication, const QVector<float>& totals, float minimum, float maximum);
  // Draws the lines not drawn yet, now.
  void Flush();
  // Draws everything again, on the axes of the scale as it is now.
  void Redraw();
  int LinesDrawn() const { return FLinesDrawn; }
  const QImage& Image() const { return FImage; }
  // What the page says while it has no graph to show; empty once the graph is drawn.
  QString WaitingText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TLine {
    QVector<float> totals;
    float minimum = 0, maximum = 0;
  };
  void Draw(int replication, const TLine& line, double opacity);
  // True when a line drawn from FLines[from] on leaves the automatic axes.
  bool LeftTheAxes(qsizetype from) const;

  const TVostrel& FModel;
  TScaleInfo& FScaleInfo;
  TGraph FGraph;
  QImage FImage;
  bool FAxesDrawn = false;
  int FLinesDrawn = 0;
  qsizetype FDrawnUpTo = 0;       // FLines[0..FDrawnUpTo) are in the image
  TTrajectoryExtremes FExtremes;  // of the replications drawn so far
  // Of every replication when the axes last grew to hold them; before that none (Completed 0).
  TTrajectoryExtremes FGrownTo;
  QVector<TLine> FLines;          // every replication so far, for redrawing at a new size
  QTimer FBatch;
  TDrawThrottle FThrottle;
};

}  // namespace vostrel
