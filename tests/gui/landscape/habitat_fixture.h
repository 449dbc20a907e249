#pragma once
// A hand-made suitability raster for the desktop's habitat map tests, and a wait for the New
// from Habitat Map dialog's preview.
//
// Cells 10 map units wide, the lower-left corner at (1000, 2000), rows from the top (north):
// at the threshold 0.4 the patches (8 neighbours) are
//   1: (0,0) (0,1) (1,0)  total 2.6
//   2: (0,5) (1,5)        total 1.2
//   3: (3,2) (3,3)        total 1.0
//   4: (3,5)              total 0.7
// so with K = 100 x total: 260, 120, 100 and 70, 550 in all.

#include <QEventLoop>
#include <QObject>
#include <string>

#include "gui/landscape/new_landscape_dialog.h"
#include "landscape/raster_files.h"

namespace vostrel::test {

inline const TCells kHabitatFour = {
    {0.9, 0.8, 0, 0, 0, 0.6},
    {0.9, 0, 0, 0, 0, 0.6},
    {0, 0, 0, 0, 0, 0},
    {0.2, 0, 0.5, 0.5, 0, 0.7},
};

inline void WriteHabitatFour(const std::string& path) { WriteAsciiGrid(path, kHabitatFour, 10, 1000, 2000, -9999); }

// Returns once the dialog has shown the preview of its current fields (an event loop that
// the preview's own signal ends; no timer).
inline void WaitForPreview(TNewLandscapeForm& form) {
  while (form.PreviewPending()) {
    QEventLoop loop;
    QObject::connect(&form, &TNewLandscapeForm::PreviewShown, &loop, &QEventLoop::quit);
    if (form.PreviewPending()) loop.exec();
  }
}

}  // namespace vostrel::test
