#pragma once
// TLandscapePreviewView: the New from Habitat Map dialog's picture of the raster and its
// patches, scaled to fit the widget with the cells kept square, and a line of text when there
// is nothing to show.

#include <QImage>
#include <QString>
#include <QWidget>

namespace vostrel {

class TLandscapePreviewView : public QWidget {
  Q_OBJECT
 public:
  explicit TLandscapePreviewView(QWidget* parent = nullptr);
  void SetImage(const QImage& image, double cellAspect = 1.0);
  void SetText(const QString& text);
  // Where the image lies in the widget.
  QRect ImageRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FImage;
  double FAspect = 1.0;  // a pixel's height over its width
  QString FText;
};

}  // namespace vostrel
