#pragma once
// The result and display windows as data: for each window its kind, caption, help context,
// the menu item or button that opens it, and the lists that Previous and Next walk (the
// result windows in the order of the Results menu, the population displays in the order of
// their buttons). One window class shows every entry, so adding a window is a row here.

#include <span>
#include <vector>

#include "results/plot_kind.h"

namespace vostrel {

struct TResultWindowEntry {
  PlotKind Kind;
  const char* Caption;
  int HelpContext;  // 0: none
  const char* Opener;  // the Results menu item or the display button, with its accelerator
};

// The 17 result windows of a run.
std::span<const TResultWindowEntry> ResultWindowList();
// The 13 population displays.
std::span<const TResultWindowEntry> DisplayWindowList();
// The window of a kind in either list, or the distance-function windows (which have no list);
// nullptr for a kind no window shows.
const TResultWindowEntry* WindowOfKind(PlotKind kind);
// The result window whose menu item is `title` without its accelerator, ignoring letter case;
// nullptr when none is.
const TResultWindowEntry* ResultWindowOfMenuItem(const char* title);

// The kinds of a list, in order.
std::vector<PlotKind> KindsOf(std::span<const TResultWindowEntry> list);

}  // namespace vostrel
