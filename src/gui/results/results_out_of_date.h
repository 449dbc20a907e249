#pragma once
// Results that no longer describe the model: the model holds the results of a run and its
// input changed since. The result windows show a banner and the Results menu says so, from
// the change until the model is run again.

class QString;

namespace vostrel {

class TVostrel;

bool ResultsOutOfDate(const TVostrel& model);
// The banner over the result windows.
QString OutOfDateBanner();
// The Results menu's title while its results are out of date, and its first (inert) line.
QString OutOfDateMenuTitle();
QString OutOfDateMenuNotice();

}  // namespace vostrel
