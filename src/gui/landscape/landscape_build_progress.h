#pragma once
// The build of a landscape model (finding the patches of a large raster, measuring the
// distances between them) can take minutes: it runs on a worker thread while a window over the
// dialog says the stage under way, the time gone and, once the stage reports a share done, the
// time left of that stage. The window cannot cancel: the landscape layer's work runs to its end.

#include <QString>

class QWidget;

namespace vostrel {

class TLandscapeMaker;

// Calls maker.Build on a worker thread and returns its answer; the window shows after half a
// second of work.
bool BuildLandscapeWithProgress(QWidget* parent, const QString& title, TLandscapeMaker& maker);

// "about 1 min 20 s left" from the share done after `elapsedMs`; empty until a share is known.
QString LandscapeTimeLeft(double done, qint64 elapsedMs);

}  // namespace vostrel
