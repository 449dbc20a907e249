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
  canvas.Fill(clWhite);
  draw(canvas, TRectD{0, 0, width, height});
}

// Saves through a temporary file and a rename, never through a link at the name.
bool SaveBytes(const std::string& path, const QByteArray& bytes) {
  try {
    SafeWriteFile(path, bytes.toStdString());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// An A4 landscape page of the chart, at 150 dots per inch.
bool DrawPdf(QIODevice& device, const TChartDrawProc& draw) {
  QPdfWriter writer(&device);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.setResolution(150);
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
  DrawOn(painter, page.width(), page.height(), false, draw);
  return painter.end();
}

}  // namespace

QImage ChartImage(int width, int height, const TChartDrawProc& draw) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawOn(painter, width, height, false, draw);
  painter.end();
  return image;
}

bool SaveChartPng(const std::string& path, int width, int height, const TChartDrawProc& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return ChartImage(width, height, draw).save(&buffer, "PNG") && SaveBytes(path, bytes);
}

bool SaveChartPdf(const std::string& path, const TChartDrawProc& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!DrawPdf(buffer, draw)) return false;
  buffer.close();
  return SaveBytes(path, bytes);
}

bool PrintChart(QPrinter& printer, const TChartDrawProc& draw) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  DrawOn(painter, page.width(), page.height(), printer.colorMode() == QPrinter::GrayScale, draw);
  return painter.end();
}

}  // namespace vostrel
