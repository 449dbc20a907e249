#include "gui/common/help_viewer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/common/user_guide.h"
#include "util/file_safety.h"
#include "util/output.h"

namespace vostrel {

namespace {

// The largest page or picture of the guide the viewer reads.
constexpr uint64_t kMaxGuidePageBytes = 16u << 20;

// Reads the guide's pages and pictures through the program's regular-file reader, like every
// other file, rather than letting the browser open them itself.
class TGuideBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override {
    if (!name.isLocalFile()) return QTextBrowser::loadResource(type, name);
    std::string bytes, problem;
    if (!ReadRegularFile(name.toLocalFile().toStdString(), bytes, problem, kMaxGuidePageBytes)) return {};
    if (type == QTextDocument::HtmlResource) return WithoutHeaderLinks(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    return QByteArray::fromStdString(bytes);
  }

 private:
  // The guide's pages put a "¶" link after every heading, which a web browser shows only under
  // the pointer; this viewer would show them all, always.
  static QString WithoutHeaderLinks(QString html) {
    static const QRegularExpression link(R"(<a\s+class="headerlink"[^>]*>.*?</a>)",
                                         QRegularExpression::DotMatchesEverythingOption);
    return html.remove(link);
  }
};

QPointer<THelpViewer>& Current() {
  static QPointer<THelpViewer> viewer;
  return viewer;
}

}  // namespace

THelpViewer::THelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpViewer");
  setWindowTitle("User Guide");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* back = new QPushButton("&Back", this);
  auto* forward = new QPushButton("&Forward", this);
  auto* contents = new QPushButton("&Contents", this);
  for (QPushButton* b : {back, forward, contents}) buttons->addWidget(b);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  FBrowser = new TGuideBrowser(this);
  // Pages of the guide open here; anything else (a web address) in the default browser.
  FBrowser->setOpenLinks(false);
  // The guide's body text is 17 px; the viewer sizes headings from the document's default
  // font, so that font must be the body's or the lower headings come out smaller than the text.
  QFont body = FBrowser->font();
  body.setPixelSize(17);
  FBrowser->document()->setDefaultFont(body);
  layout->addWidget(FBrowser, 1);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  connect(back, &QPushButton::clicked, FBrowser, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, FBrowser, &QTextBrowser::forward);
  connect(contents, &QPushButton::clicked, this, [this] {
    const QString index = UserGuidePage("index.html");
    if (!index.isEmpty()) Show(QUrl::fromLocalFile(index));
  });
  connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QUrl target = FBrowser->source().resolved(link);
    if (target.isLocalFile()) {
      Show(target);
      return;
    }
    if (!QDesktopServices::openUrl(target))
      ErrorMsg("Could not open " + target.toString().toStdString() + ": no web browser could be started.");
  });
  resize(760, 640);
}

bool THelpViewer::Show(const QUrl& url) {
  std::string bytes, problem;
  if (!ReadRegularFile(url.toLocalFile().toStdString(), bytes, problem, kMaxGuidePageBytes)) {
    ErrorMsg("Could not open the user guide page " + url.toLocalFile().toStdString() + ": " + problem);
    return false;
  }
  FBrowser->setSource(url);
  if (!url.fragment().isEmpty()) FBrowser->scrollToAnchor(url.fragment());
  return true;
}

QUrl THelpViewer::Source() const { return FBrowser->source(); }

THelpViewer* ShowUserGuide(const QString& page, const QString& section) {
  const QString path = UserGuidePage(page);
  if (path.isEmpty()) {
    ErrorMsg("The user guide page " + page.toStdString() + " was not found.");
    return nullptr;
  }
  QUrl url = QUrl::fromLocalFile(path);
  if (!section.isEmpty()) url.setFragment(section);
  // A window that a modal dialog does not own would not take input while the dialog is open.
  QWidget* owner = QApplication::activeModalWidget();
  QPointer<THelpViewer>& viewer = Current();
  if (viewer && viewer->parentWidget() != owner) {
    viewer->close();  // deleted later: do not show that one again
    viewer = nullptr;
  }
  if (!viewer) viewer = new THelpViewer(owner);
  if (!viewer->Show(url)) {
    if (viewer->Source().isEmpty()) {
      viewer->close();
      viewer = nullptr;
    }
    return nullptr;
  }
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

THelpViewer* CurrentHelpViewer() { return Current(); }

}  // namespace vostrel
