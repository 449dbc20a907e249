#pragma once
// Chart output beyond the screen: a chart drawing (any routine that draws onto a canvas
// rectangle) into a PNG file, a PDF file or a printer, each through the QPainter canvas.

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
bool SaveChartPdf(const std::string& path, const TChartDrawProc& draw);
// On the printer's page; in grey levels when the printer prints greyscale.
bool PrintChart(QPrinter& printer, const TChartDrawProc& draw);

}  // namespace vostrel
