#pragma once
// TSimulationRunner: runs one simulation of a model on its own thread, through the steps of
// the run object: Prepare, the replications one at a time, Finish. The driver only ever calls
// the runner's progress routine, which records where the run is and, at its first step and
// then at most once every report interval, sends a snapshot of the run through a queued
// signal; it never touches a widget. The messages of the run come back as warnings. Stop
// takes effect at the end of the replication in progress; the delay is waited out on the
// runner's thread and cut short by Stop.

#include <QThread>
#include <QVector>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/run/simulation.h"

namespace vostrel {

class TVostrel;

// Where a run stands at a progress report: the populations' current abundances and carrying
// capacities (index 0 is population 1), for the map.
struct TRunSnapshot {
  int Replication = 0, TimeStep = 0;
  QVector<float> Abundance, Capacity;
};

class TSimulationRunner : public QThread {
  Q_OBJECT
 public:
  // `model` (not owned) must not be touched by anyone else while the run goes on.
  TSimulationRunner(TVostrel& model, TRunOptions options, QObject* parent = nullptr);
  ~TSimulationRunner() override;

  void Stop();
  void SetDelay(double seconds) { FDelayMs.store(int(seconds * 1000 + 0.5)); }
  // Snapshots are sent at most this often (and at the first step).
  void SetReportInterval(std::chrono::milliseconds interval) { FIntervalMs.store(int(interval.count())); }
  // Fast mode: no snapshots during the run, only the progress of each new replication.
  void SetFast(bool fast) { FFast.store(fast); }
  bool Cancelled() const { return FCancel.load(); }

 signals:
  void Progress(vostrel::TRunSnapshot snapshot);
  // The totals of a replication that has ended (time 0 .. its last step), with its smallest
  // and largest total.
  void ReplicationDone(int replication, QVector<float> totals, float minimum, float maximum);
  void Warning(QString text);
  // The run ended: true when it reached its end; `error` is a raised error's "Class: message".
  // `replication` and `timeStep` are those of the last progress report.
  void RunEnded(bool completed, QString error, int replication, int timeStep);

 protected:
  void run() override;

 private:
  bool OnProgress(uint32_t replication, uint32_t timeStep);
  void EndReplication(int replication, int lastStep);
  TRunSnapshot Snapshot(int replication, int timeStep) const;

  TVostrel& FModel;
  TRunOptions FOptions;
  std::unique_ptr<TRunReporter> FReporter;
  const TSimulation* FSimulation = nullptr;  // the run in progress (on the runner's thread)
  Vec1<float> FPopSums;
  int FLastRep = 0, FLastStep = 0;
  std::atomic<bool> FCancel{false}, FFast{false};
  std::atomic<int> FDelayMs{0}, FIntervalMs{100};
  std::chrono::steady_clock::time_point FLastReport;
  std::mutex FWaitMutex;
  std::condition_variable FWake;
};

}  // namespace vostrel

Q_DECLARE_METATYPE(vostrel::TRunSnapshot)
