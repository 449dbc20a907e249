/*
 * Renders a chart drawing routine into an image, a PNG or PDF file, or a printer, each through a
 * TQPainterCanvas on a QPainter. File output is built wholly in memory in a QBuffer and only then
 * written to disk by SaveBytes, so a failed render never touches the file. Page outputs (PDF,
 * printer) place the drawing in FittedChartRect's centred rectangle through DrawOnPage, which
 * translates the painter and restores it afterwards.
 */
#include "gui/chart/chart_export.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>

#include "gui/chart/qpainter_canvas.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// Draws on a painter that is already open on its device.
void DrawOn(QPainter& painter, double width, double height, bool monochrome, const TChartDrawProc& draw) {
  TQPainterCanvas canvas(painter, width, height, monochrome);
  // Clears the canvas's whole width and height to white, clipping off, before the drawing starts.
  canvas.Fill(clWhite);
  // The drawing always gets a rectangle starting at 0,0; on a page, the translation set by
  // DrawOnPage moves that origin to the fitted rectangle.
  draw(canvas, TRectD{0, 0, width, height});
}

// Draws on a page in the rectangle of the chart's proportions.
void DrawOnPage(QPainter& painter, const QRect& page, const QSizeF& shape, bool monochrome, const TChartDrawProc& draw) {
  const QRectF fitted = FittedChartRect(QRectF(0, 0, page.width(), page.height()), shape);
  painter.save();
  painter.translate(fitted.topLeft());
  DrawOn(painter, fitted.width(), fitted.height(), monochrome, draw);
  painter.restore();
}

// Saves through a temporary file and a rename, never through a link at the name.
bool SaveBytes(const std::string& path, const QByteArray& bytes) {
  try {
    // Any exception from the write becomes a false return.
    SafeWriteFile(path, bytes.toStdString());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// An A4 landscape page of the chart, at 150 dots per inch.
bool DrawPdf(QIODevice& device, const TChartDrawProc& draw, const QSizeF& shape) {
  QPdfWriter writer(&device);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.setResolution(150);
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  // The printable area in device pixels at 150 dpi; A4 landscape is 11.69 by 8.27 inches, about
  // 1754 by 1240 pixels before the margins are taken off.
  const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
  DrawOnPage(painter, page, shape, false, draw);
  // end() finishes the PDF in the device; its result is this function's.
  return painter.end();
}

}  // namespace

QRectF FittedChartRect(const QRectF& page, const QSizeF& shape) {
  if (shape.isEmpty() || page.isEmpty()) return page;
  // Example: a 1000 by 600 page and a 400 by 300 shape scale to 800 by 600, and the next line
  // centres that at left 0 + (1000 − 800) / 2 = 100, top 0.
  const QSizeF size = shape.scaled(page.size(), Qt::KeepAspectRatio);
  return QRectF(page.left() + (page.width() - size.width()) / 2, page.top() + (page.height() - size.height()) / 2,
                size.width(), size.height());
}

QImage ChartImage(int width, int height, const TChartDrawProc& draw) {
  // RGB32 has no alpha channel; the white fill gives a ground even before the canvas fills again.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawOn(painter, width, height, false, draw);
  // Ends the painter before the image is returned, so all drawing is finished in it.
  painter.end();
  return image;
}

bool SaveChartPng(const std::string& path, int width, int height, const TChartDrawProc& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The PNG is encoded first; when encoding fails, nothing is written to path.
  return ChartImage(width, height, draw).save(&buffer, "PNG") && SaveBytes(path, bytes);
}

bool SaveChartPdf(const std::string& path, const TChartDrawProc& draw, const QSizeF& shape) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!DrawPdf(buffer, draw, shape)) return false;
  buffer.close();
  return SaveBytes(path, bytes);
}

bool PrintChart(QPrinter& printer, const TChartDrawProc& draw, const QSizeF& shape) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // A greyscale printer makes the canvas draw every colour as its grey level.
  DrawOnPage(painter, page, shape, printer.colorMode() == QPrinter::GrayScale, draw);
  return painter.end();
}

}  // namespace vostrel
