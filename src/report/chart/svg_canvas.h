#pragma once
// TSvgCanvas: a canvas that writes a plain SVG 1.1 document, so that charts can be saved
// without any window system. The document is assembled in memory; Document() gives it whole
// and SaveSvgFile() replaces a file with it in one step (a temporary file and a rename), so a
// failed save never leaves a partial file. Text stays text (UTF-8, escaped), aligned by the
// SVG's own anchor and baseline offsets, so no font metrics are needed.

#include <string>

#include "report/chart/canvas.h"

namespace vostrel {

class TSvgCanvas : public TCanvas {
 public:
  TSvgCanvas(double width, double height);

  double Width() const override { return FWidth; }
  double Height() const override { return FHeight; }

  void Fill(TColor color) override;
  void Line(TPointD from, TPointD to, const TPen& pen) override;
  void Polyline(std::span<const TPointD> points, const TPen& pen) override;
  void Polygon(std::span<const TPointD> points, const TBrush& brush, const TPen* outline) override;
  void Rectangle(const TRectD& rect, const TBrush& brush, const TPen* outline) override;
  void Mark(TPointD centre, double halfWidth, double halfHeight, TMarkShape shape, TColor color) override;
  void Text(TPointD anchor, const std::string& text, const TTextStyle& style) override;

  // The document's title and description (shown by viewers, kept by converters).
  void SetTitle(const std::string& title, const std::string& description);

  // The complete document.
  std::string Document() const;

 protected:
  void ClipChanged() override;

 private:
  void CloseClipGroup();

  double FWidth, FHeight;
  std::string FTitle, FDescription;
  std::string FDefs;  // clip paths
  std::string FBody;  // drawing elements
  int FClipCount = 0;
  bool FInClipGroup = false;
};

// Writes the canvas's document to `path` through a temporary file beside it and a rename.
// Raises EInOutError naming the file when it cannot be written; the old file stays intact.
void SaveSvgFile(const TSvgCanvas& canvas, const std::string& path);

// XML text: the five special characters escaped, control characters that XML 1.0 does not
// allow replaced by "?", and invalid UTF-8 sequences replaced by "?".
std::string XmlEscape(const std::string& text);

}  // namespace vostrel
