#include "gui/landscape/landscape_previewer.h"

#include <QMetaObject>

namespace vostrel {

TLandscapePreviewer::TLandscapePreviewer(const TVostrel& capacity, QObject* parent)
    : QObject(parent), FCapacity(capacity) {
  qRegisterMetaType<vostrel::TLandscapePreview>("vostrel::TLandscapePreview");
  FDelay.setSingleShot(true);
  connect(&FDelay, &QTimer::timeout, this, &TLandscapePreviewer::Start);
  FWorker = std::thread([this] { Work(); });
}

TLandscapePreviewer::~TLandscapePreviewer() {
  {
    std::lock_guard lock(FMutex);
    FStop = true;
    FNext.reset();
  }
  FWake.notify_one();
  // The search under way ends first: it cannot be interrupted, and it uses this object.
  FWorker.join();
}

void TLandscapePreviewer::Request(const TLandscapePreviewRequest& request, int delayMs) {
  FWaiting = request;
  FDelay.start(delayMs);
}

bool TLandscapePreviewer::Pending() const { return FWaiting.has_value() || FRunning; }

void TLandscapePreviewer::Start() {
  if (!FWaiting || FRunning) return;  // a running search starts the waiting one when it ends
  {
    std::lock_guard lock(FMutex);
    FNext = std::move(FWaiting);
  }
  FWaiting.reset();
  FRunning = true;
  emit Busy(true);
  FWake.notify_one();
}

void TLandscapePreviewer::Work() {
  for (;;) {
    TLandscapePreviewRequest request;
    std::shared_ptr<const TRasterPreview> raster;
    {
      std::unique_lock lock(FMutex);
      FWake.wait(lock, [this] { return FStop || FNext.has_value(); });
      if (FStop) return;
      request = std::move(*FNext);
      FNext.reset();
      // The raster read before is reused while its file and the image's size stay.
      if (FRaster && FRaster->grid.path == request.Suitability) raster = FRaster;
    }
    TLandscapePreview preview = ComputeLandscapePreview(request, raster, FCapacity);
    {
      std::lock_guard lock(FMutex);
      if (preview.Raster) FRaster = preview.Raster;
    }
    QMetaObject::invokeMethod(
        this,
        [this, preview = std::move(preview)] {
          FRunning = false;
          emit Ready(preview);
          if (FWaiting && !FDelay.isActive()) Start();
          if (!FRunning) emit Busy(false);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace vostrel
