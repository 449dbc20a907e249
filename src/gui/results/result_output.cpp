#include "gui/results/result_output.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include "util/textfile.h"

namespace vostrel {

QString WithSuffix(const QString& path, const QString& filter) {
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  const QRegularExpressionMatch m = QRegularExpression(R"(\*\.(\w+))").match(filter);
  return m.hasMatch() ? path + "." + m.captured(1) : path;
}

bool WriteLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += (line + '\n').toUtf8();
  try {
    SafeWriteFile(path.toStdString(), bytes.toStdString());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool PrintLines(QPrinter& printer, const QStringList& lines) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(9);
  painter.setFont(font);
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
      -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
  const QFontMetricsF metrics(font, &printer);
  const double step = metrics.lineSpacing();
  double y = metrics.ascent();
  for (const QString& line : lines) {
    if (y > page.height()) {
      printer.newPage();
      y = metrics.ascent();
    }
    painter.drawText(QPointF(0, y), line);
    y += step;
  }
  return painter.end();
}

void CopyText(const QString& text, const QString& csv) {
  auto* data = new QMimeData;
  data->setText(text);
  data->setData(kCsvMimeType, csv.toUtf8());
  QApplication::clipboard()->setMimeData(data);
}

void CopyImage(const QImage& image) { QApplication::clipboard()->setImage(image); }

}  // namespace vostrel
