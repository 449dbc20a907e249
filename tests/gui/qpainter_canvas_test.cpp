// The QPainter canvas: primitives land where the chart layer puts them, in their colours,
// cut to the clip; text is placed by its anchor and alignment; monochrome turns colours grey.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gui/chart/chart_export.h"
#include "gui/chart/qpainter_canvas.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

constexpr TColor kRed{255, 0, 0}, kBlue{0, 0, 255};

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The bounding box of the pixels that are not white.
QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(QPainterCanvas, RectanglesLinesAndClip) {
  const QImage image = ChartImage(100, 80, [](TCanvas& c, const TRectD&) {
    c.Rectangle({10, 10, 40, 30}, TBrush{kRed, TBrushStyle::Solid}, nullptr);
    c.SetClip(TRectD{0, 0, 60, 80});
    c.Line({0, 60}, {100, 60}, TPen{kBlue, 3, TPenStyle::Solid});
    c.SetClip(std::nullopt);
  });
  EXPECT_EQ(Pixel(image, 25, 20), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(image, 45, 20), QColor(Qt::white));
  EXPECT_EQ(Pixel(image, 30, 60), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(image, 80, 60), QColor(Qt::white)) << "the line must be cut at the clip";
}

TEST(QPainterCanvas, MonochromeDrawsGreys) {
  QImage image(20, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter, 20, 20, true);
  canvas.Fill(kRed);
  painter.end();
  const QColor c = Pixel(image, 10, 10);
  EXPECT_EQ(c.red(), c.green());
  EXPECT_EQ(c.green(), c.blue());
  EXPECT_LT(c.red(), 255);
}

TEST(QPainterCanvas, TextFollowsAnchorAndAlignment) {
  struct Case {
    THorizontalAlign h;
    TVerticalAlign v;
  };
  for (const Case& k : {Case{THorizontalAlign::Left, TVerticalAlign::Top}, Case{THorizontalAlign::Right, TVerticalAlign::Bottom},
                        Case{THorizontalAlign::Center, TVerticalAlign::Center}}) {
    const QImage image = ChartImage(300, 100, [&](TCanvas& c, const TRectD&) {
      TTextStyle style;
      style.Size = 14;
      style.Horizontal = k.h;
      style.Vertical = k.v;
      c.Text({150, 50}, "Abundance", style);
    });
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    if (k.h == THorizontalAlign::Left) {
      EXPECT_GE(ink.left(), 149);
    }
    if (k.h == THorizontalAlign::Right) {
      EXPECT_LE(ink.right(), 151);
    }
    if (k.h == THorizontalAlign::Center) {
      EXPECT_LT(std::abs(ink.center().x() - 150), 6);
    }
    if (k.v == TVerticalAlign::Top) {
      EXPECT_GE(ink.top(), 49);
    }
    if (k.v == TVerticalAlign::Bottom) {
      EXPECT_LE(ink.bottom(), 51);
    }
    if (k.v == TVerticalAlign::Center) {
      EXPECT_LT(std::abs(ink.center().y() - 50), 6);
    }
  }
}

TEST(QPainterCanvas, PngAndPdfFilesAreWritten) {
  TempDir dir;
  const auto draw = [](TCanvas& c, const TRectD& r) { c.Rectangle({r.left + 5, r.top + 5, r.right - 5, r.bottom - 5}, TBrush{kBlue}, nullptr); };
  ASSERT_TRUE(SaveChartPng(dir.file("c.png"), 64, 48, draw));
  ASSERT_TRUE(SaveChartPdf(dir.file("c.pdf"), draw));
  QImage png(QString::fromStdString(dir.file("c.png")));
  EXPECT_EQ(png.size(), QSize(64, 48));
  EXPECT_EQ(Pixel(png, 32, 24), QColor(0, 0, 255));
  EXPECT_EQ(ReadFileBytes(dir.file("c.pdf")).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace vostrel::test
