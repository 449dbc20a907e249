#include "gui/simulation/simulation_runner.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

namespace {

QString ClassName(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
  QString text = status == 0 && name ? QString(name.get()) : QString(typeid(e).name());
  return text.mid(text.lastIndexOf(':') + 1);
}

}  // namespace

TSimulationRunner::TSimulationRunner(TVostrel& model, TRunOptions options, QObject* parent)
    : QThread(parent), FModel(model), FOptions(std::move(options)), FPopSums(std::size_t(std::max(model.MaxDur, 1))) {
  FLine.reserve(std::max(model.MaxDur, 1) + 1);
}

void TSimulationRunner::Stop() {
  FCancel.store(true);
  std::lock_guard lock(FWaitMutex);
  FWake.notify_all();
}

void TSimulationRunner::run() {
  bool completed = false;
  QString error;
  SetDisplayRunErrorProc([this](const std::string& text) { emit Warning(QString::fromStdString(text)); });
  FLastReport = std::chrono::steady_clock::now();
  try {
    TSimulation simulation(FModel, FOptions);
    completed = simulation.Execute(FPopSums, [this](uint32_t rep, uint32_t step) { return OnProgress(rep, step); });
  } catch (const std::exception& e) {
    error = ClassName(e) + ": " + QString::fromStdString(e.what());
  }
  SetDisplayRunErrorProc({});
  if (!FLine.isEmpty()) emit ReplicationDone(FLineRep, FLine);
  emit RunEnded(completed && error.isEmpty(), error, FLastRep, FLastStep);
}

bool TSimulationRunner::OnProgress(uint32_t replication, uint32_t timeStep) {
  const int rep = int(replication), step = int(timeStep);
  const bool newReplication = rep != FLineRep;
  FLastRep = rep;
  FLastStep = step;
  if (newReplication) {
    if (!FLine.isEmpty()) emit ReplicationDone(FLineRep, FLine);
    FLine.clear();
    FLineRep = rep;
    FLine.append(FPopSums[0]);
  }
  // The totals up to this step (the driver may report steps it skipped over as one).
  for (int t = int(FLine.size()); t <= step; ++t) FLine.append(FPopSums[std::size_t(t)]);

  const auto now = std::chrono::steady_clock::now();
  if (newReplication || now - FLastReport >= FInterval) {
    FLastReport = now;
    emit Progress(rep, step);
  }
  const int delay = FDelayMs.load();
  if (delay > 0 && !FCancel.load()) {
    std::unique_lock lock(FWaitMutex);
    FWake.wait_for(lock, std::chrono::milliseconds(delay), [this] { return FCancel.load(); });
  }
  return !FCancel.load();
}

}  // namespace vostrel
