#pragma once
// Chart output beyond the screen: a chart drawing (any routine that draws onto a canvas
// rectangle) into a PNG file, a PDF file or a printer, each through the QPainter canvas.

#include <QRectF>
#include <QSizeF>
#include <functional>
#include <string>

#include "report/chart/canvas.h"

class QPrinter;
class QImage;

namespace vostrel {

using TChartDrawProc = std::function<void(TCanvas& canvas, const TRectD& rect)>;

// The drawing on a white image of the given pixel size.
QImage ChartImage(int width, int height, const TChartDrawProc& draw);
// False when the file cannot be written.
bool SaveChartPng(const std::string& path, int width, int height, const TChartDrawProc& draw);
// On a page (a PDF file's A4 landscape page, the printer's page) the chart keeps the
// proportions of `shape` (the chart as the window shows it): it takes the largest rectangle of
// those proportions, centred on the page. An empty shape fills the page.
bool SaveChartPdf(const std::string& path, const TChartDrawProc& draw, const QSizeF& shape = {});
// On the printer's page; in grey levels when the printer prints greyscale.
bool PrintChart(QPrinter& printer, const TChartDrawProc& draw, const QSizeF& shape = {});
// The largest rectangle of `shape`'s proportions centred in `page`; `page` for an empty shape.
QRectF FittedChartRect(const QRectF& page, const QSizeF& shape);

}  // namespace vostrel
