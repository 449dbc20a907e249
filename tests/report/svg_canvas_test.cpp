// The SVG writer and the recording canvas: the elements they produce, text escaping, clipping,
// and saving without ever leaving a partial file.
#include <gtest/gtest.h>

#include <filesystem>

#include "report/chart/recording_canvas.h"
#include "report/chart/svg_canvas.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SvgCanvasTest, WritesOneElementPerCallWithItsStyle) {
  TSvgCanvas svg(400, 300);
  svg.SetTitle("Risk <1>", "QUARN Vostrel");
  svg.Fill(clWhite);
  svg.Line({10, 20}, {30.126, 40}, TPen{{0, 0, 128}, 1, TPenStyle::Dash});
  const TPointD pts[] = {{0, 0}, {5.5, 6}};
  svg.Polyline(pts, TPen{{255, 0, 0}, 2});
  const TPen outline{clBlack, 1};
  svg.Rectangle({50, 60, 40, 80}, TBrush{{0, 128, 128}}, &outline);
  svg.Mark({5, 5}, 2, 3, TMarkShape::Diamond, TColor{255, 0, 0});
  svg.Text({100, 50}, "Population size", TTextStyle{10, 90, THorizontalAlign::Center, TVerticalAlign::Center, clBlack});
  const std::string doc = svg.Document();

  EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
  EXPECT_NE(doc.find("width=\"400\" height=\"300\" viewBox=\"0 0 400 300\""), std::string::npos);
  EXPECT_NE(doc.find("<title>Risk &lt;1&gt;</title>"), std::string::npos);
  EXPECT_NE(doc.find("<desc>QUARN Vostrel</desc>"), std::string::npos);
  EXPECT_NE(doc.find("<line x1=\"10\" y1=\"20\" x2=\"30.13\" y2=\"40\" stroke=\"#000080\" stroke-width=\"1\" "
                     "stroke-dasharray=\"6 3\"/>"),
            std::string::npos);
  EXPECT_NE(doc.find("points=\"0,0 5.5,6\""), std::string::npos);
  // A rectangle given right to left is normalised.
  EXPECT_NE(doc.find("<rect x=\"40\" y=\"60\" width=\"10\" height=\"20\" fill=\"#008080\" stroke=\"#000000\""),
            std::string::npos);
  EXPECT_NE(doc.find("M5,2L7,5L5,8L3,5Z"), std::string::npos);
  // 10 points at 96 pixels per inch; turned counter-clockwise about the anchor; centred both ways.
  EXPECT_NE(doc.find("<text x=\"100\" y=\"50\" dy=\"0.35em\" font-family=\"sans-serif\" font-size=\"13.33\" "
                     "fill=\"#000000\" text-anchor=\"middle\" transform=\"rotate(-90 100 50)\""),
            std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 8), "</svg>\r\n");
}

TEST(SvgCanvasTest, TextIsEscapedUtf8) {
  EXPECT_EQ(XmlEscape("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;");
  EXPECT_EQ(XmlEscape("Lac L\xC3\xA9man"), "Lac L\xC3\xA9man");  // kept as UTF-8
  EXPECT_EQ(XmlEscape(std::string("x\x01y\xE9z")), "x?y?z");     // control byte, lone Latin-1 byte
  EXPECT_EQ(XmlEscape("\xE2\x82"), "??");                          // cut sequence
}

TEST(SvgCanvasTest, ClipGroupsNestNothingAndClose) {
  TSvgCanvas svg(100, 100);
  svg.SetClip(TRectD{10, 10, 90, 50});
  svg.Line({0, 0}, {100, 100}, TPen{});
  svg.SetClip(TRectD{0, 0, 20, 20});
  svg.Line({0, 0}, {1, 1}, TPen{});
  svg.SetClip(std::nullopt);
  svg.Line({0, 0}, {2, 2}, TPen{});
  svg.SetClip(TRectD{1, 2, 3, 4});  // left open: the document closes it
  const std::string doc = svg.Document();
  EXPECT_EQ(Count(doc, "<clipPath id=\"clip"), 3);
  EXPECT_NE(doc.find("<clipPath id=\"clip1\"><rect x=\"10\" y=\"10\" width=\"80\" height=\"40\"/></clipPath>"),
            std::string::npos);
  EXPECT_EQ(Count(doc, "<g clip-path="), 3);
  EXPECT_EQ(Count(doc, "</g>"), 3);
  // The unclipped line lies outside every group.
  const std::size_t third = doc.find("x2=\"2\"");
  EXPECT_LT(doc.rfind("</g>", third), third);
  EXPECT_GT(doc.find("<g clip-path=\"url(#clip3)\">"), third);
}

TEST(SvgCanvasTest, SavingReplacesTheFileWhole) {
  TempDir dir;
  const std::string path = dir.file("chart.svg");
  WriteFileBytes(path, "old");
  TSvgCanvas svg(10, 10);
  svg.Fill(clWhite);
  SaveSvgFile(svg, path);
  EXPECT_EQ(ReadFileBytes(path), svg.Document());

  const std::string missing = dir.file("no/such/folder/chart.svg");
  EXPECT_THROW(SaveSvgFile(svg, missing), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
}

TEST(RecordingCanvasTest, KeepsEveryCallWithTheClipInForce) {
  TRecordingCanvas rec(200, 100);
  rec.SetClip(TRectD{1, 2, 3, 4});
  rec.Rectangle({5, 6, 7, 8}, TBrush{{1, 2, 3}}, nullptr);
  rec.SetClip(std::nullopt);
  rec.Text({9, 10}, "Median ~ 3.0", TTextStyle{});
  ASSERT_EQ(rec.records.size(), 2u);
  EXPECT_EQ(rec.records[0].kind, TCanvasRecord::Rectangle);
  EXPECT_EQ(rec.records[0].points[1], (TPointD{7, 8}));
  EXPECT_EQ(rec.records[0].brush.Color, (TColor{1, 2, 3}));
  EXPECT_FALSE(rec.records[0].outlined);
  EXPECT_EQ(rec.records[0].clip, (TRectD{1, 2, 3, 4}));
  EXPECT_FALSE(rec.records[1].clip);
  ASSERT_NE(rec.FindText("Median ~ 3.0"), nullptr);
  EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Median ~ 3.0"});
  EXPECT_EQ(rec.OfKind(TCanvasRecord::Text).size(), 1u);
}

}  // namespace
}  // namespace vostrel::test
