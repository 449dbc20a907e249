#pragma once
// TLandscapePreviewer: computes the dialog's preview (landscape_preview.h) off the GUI thread.
// Requests come as the user types; a request waits a moment for the next keystroke, then runs
// on a worker thread; one that comes while another runs replaces any waiting one and runs
// next, so a large raster is never searched for settings already passed. Ready() brings each
// result to the GUI thread; Busy() says when work starts and ends (for the busy notice).

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "gui/landscape/landscape_preview.h"

namespace vostrel {

class TVostrel;

class TLandscapePreviewer : public QObject {
  Q_OBJECT
 public:
  // `capacity` (not owned) bounds the populations and outlives the previewer.
  explicit TLandscapePreviewer(const TVostrel& capacity, QObject* parent = nullptr);
  ~TLandscapePreviewer() override;

  // A preview for `request`, after `delayMs` without another request.
  void Request(const TLandscapePreviewRequest& request, int delayMs = 200);
  // Whether a request waits or runs.
  bool Pending() const;

 signals:
  void Ready(const vostrel::TLandscapePreview& preview);
  void Busy(bool busy);

 private:
  void Start();
  void Work();

  const TVostrel& FCapacity;
  QTimer FDelay;
  std::optional<TLandscapePreviewRequest> FWaiting;  // GUI thread: after the delay
  bool FRunning = false;                             // GUI thread

  // Shared with the worker.
  mutable std::mutex FMutex;
  std::condition_variable FWake;
  std::optional<TLandscapePreviewRequest> FNext;
  bool FStop = false;
  std::shared_ptr<const TRasterPreview> FRaster;  // the last raster read (worker only)
  std::thread FWorker;
};

}  // namespace vostrel
