#pragma once
// THelpViewer: the user guide inside the program, a QTextBrowser over the guide's HTML pages
// with Back, Forward and Contents. Opening a page that cannot be found or read says what
// failed instead of doing nothing; a link out of the guide goes to the default browser, and
// a failure to start one is said too.
//
// One viewer is shown at a time. While a modal window is open the viewer belongs to it, so
// that the user can read the guide beside the dialog that asked for it.

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace vostrel {

class THelpViewer : public QWidget {
  Q_OBJECT
 public:
  explicit THelpViewer(QWidget* parent = nullptr);
  // Shows `url` (a file of the guide, with the section as its fragment); false with a
  // message when the file cannot be read.
  bool Show(const QUrl& url);
  QTextBrowser* Browser() const { return FBrowser; }
  QUrl Source() const;

 private:
  QTextBrowser* FBrowser;
};

// Opens `page` of the guide at `section` (an element id; empty: the top) in the viewer, which
// it raises; null, after a message, when the guide or the page is missing.
THelpViewer* ShowUserGuide(const QString& page, const QString& section = {});
// The viewer shown last, if it is still open.
THelpViewer* CurrentHelpViewer();

}  // namespace vostrel
