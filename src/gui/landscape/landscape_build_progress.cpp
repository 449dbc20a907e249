/*
 * A landscape build runs on a worker thread while the GUI thread runs a local event loop, so the
 * progress window keeps repainting. The worker's progress callback never touches the window
 * itself: it posts a lambda to the GUI thread, which updates the stage, share and stage clock and
 * redraws the label. A one-second timer also redraws the label, so the elapsed time moves between
 * reports.
 */
#include "gui/landscape/landscape_build_progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <cmath>
#include <string>
#include <thread>

#include "gui/landscape/landscape_maker.h"

namespace vostrel {

QString LandscapeTimeLeft(double done, qint64 elapsedMs) {
  // There is no estimate below 2% done or at completion. For example, 25% done after 30000 ms
  // gives 30 × 0.75 / 0.25 = 90 s, shown as "about 1 min 30 s left".
  if (!(done > 0.02) || done >= 1) return {};
  const int seconds = int(std::lround(elapsedMs / 1000.0 * (1 - done) / done));
  // Under 2 s left nothing is shown.
  if (seconds < 2) return {};
  return seconds < 60 ? QString("about %1 s left").arg(seconds)
                      : QString("about %1 min %2 s left").arg(seconds / 60).arg(seconds % 60);
}

bool BuildLandscapeWithProgress(QWidget* parent, const QString& title, TLandscapeMaker& maker) {
  QProgressDialog progress("Finding patches\u2026", QString(), 0, 0, parent);
  progress.setObjectName("LandscapeProgress");
  progress.setWindowTitle(title);
  progress.setCancelButton(nullptr);
  progress.setWindowModality(Qt::WindowModal);
  // The window appears only after 500 ms, so short builds show nothing.
  progress.setMinimumDuration(500);
  progress.setMinimumWidth(360);
  progress.setValue(0);
  // The stage under way, the share of it done and when it began (GUI thread only).
  QString stage = "Finding patches";
  double done = 0;
  QElapsedTimer clock, stageClock;
  clock.start();
  stageClock.start();
  const auto show = [&] {
    const QString left = LandscapeTimeLeft(done, stageClock.elapsed());
    progress.setLabelText(QString("%1\u2026\n%2 s%3")
                              .arg(stage)
                              .arg(clock.elapsed() / 1000)
                              .arg(left.isEmpty() ? QString() : ", " + left));
  };
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &progress, show);
  tick.start(1000);
  QEventLoop loop;
  bool built = false;
  std::thread worker([&] {
    built = maker.Build([&](const std::string& now, double share) {
      QMetaObject::invokeMethod(&progress, [&, text = QString::fromStdString(now), share] {
        // A new stage name restarts the stage clock, so the time left uses only the current
        // stage's time.
        if (text != stage) stageClock.restart();
        stage = text;
        done = share;
        show();
      });
    });
    // The quit is queued behind the progress reports posted before it.
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  // The worker has already posted its quit, so the join only waits for it to finish.
  worker.join();
  tick.stop();
  // The reports still queued refer to this function's variables: they are taken now.
  QApplication::processEvents();
  return built;
}

}  // namespace vostrel
