#pragma once
// TSimulationRunner: runs one simulation of a model on its own thread. The driver only ever
// calls the runner's progress routine, which records where the run is, keeps the current
// replication's totals, and reports through queued signals (throttled, so a fast run is not
// slowed by the window); it never touches a widget. Stop takes effect at the next progress
// report; the delay is waited out on the runner's thread and cut short by Stop.

#include <QThread>
#include <QVector>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/simulation.h"

namespace vostrel {

class TVostrel;

class TSimulationRunner : public QThread {
  Q_OBJECT
 public:
  // `model` (not owned) must not be touched by anyone else while the run goes on.
  TSimulationRunner(TVostrel& model, TRunOptions options, QObject* parent = nullptr);

  void Stop();
  void SetDelay(double seconds) { FDelayMs.store(int(seconds * 1000 + 0.5)); }
  // Progress is reported at least this often (and at every new replication).
  void SetReportInterval(std::chrono::milliseconds interval) { FInterval = interval; }
  bool Cancelled() const { return FCancel.load(); }

 signals:
  void Progress(int replication, int timeStep);
  // The totals of a replication that has ended (time 0 .. its last step).
  void ReplicationDone(int replication, QVector<float> totals);
  void Warning(QString text);
  // The run ended: true when it reached its end; `error` is a raised error's "Class: message".
  // `replication` and `timeStep` are those of the last progress report.
  void RunEnded(bool completed, QString error, int replication, int timeStep);

 protected:
  void run() override;

 private:
  bool OnProgress(uint32_t replication, uint32_t timeStep);

  TVostrel& FModel;
  TRunOptions FOptions;
  Vec1<float> FPopSums;
  QVector<float> FLine;  // the current replication's totals
  int FLineRep = 0;
  int FLastRep = 0, FLastStep = 0;
  std::atomic<bool> FCancel{false};
  std::atomic<int> FDelayMs{0};
  std::chrono::milliseconds FInterval{100};
  std::chrono::steady_clock::time_point FLastReport;
  std::mutex FWaitMutex;
  std::condition_variable FWake;
};

}  // namespace vostrel
