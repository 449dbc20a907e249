/*
 * Writes and reads the chart settings of every kind as an INI-style text file beside the model
 * file. SaveScaleFile writes a Header section and one numbered section per kind, starting from 0.
 * LoadScaleFile reads sections 1 to NumberOfRecords and finds each section's target entry by its
 * PlotKind code, not by its number. Numbers go through the internal float format in both
 * directions, and texts are read back through Cp1252ToUtf8.
 */
#include "results/scale_file.h"

#include "results/scale_info.h"
#include "util/filenames.h"
#include "util/ini_file.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel {

namespace {

// Sections are numbered 0 to PlotKindCount - 1, so the count in the header covers sections 1
// onward, which are the ones LoadScaleFile reads.
constexpr int kRecords = PlotKindCount - 1;  // the sections after "0"

// Values are stored as Windows-1252 text like every other file of the program.
std::string ReadText(const IniFile& ini, const std::string& section, const std::string& key, const std::string& def) {
  return Cp1252ToUtf8(ini.ReadString(section, key, def));
}

double ReadFloat(const IniFile& ini, const std::string& section, const std::string& key, double def) {
  // An empty or unparsable value falls back to `def`.
  return InternalStrToFloatDef(ini.ReadString(section, key, ""), def);
}

}  // namespace

std::string Re_Ext(const std::string& name, const std::string& ext) {
  const std::string folder = ExtractFilePath(name);
  // Only the part after the folder is searched for a dot: "C:\dir.v2\model.mp" with "SCL" gives
  // "C:\dir.v2\model.SCL", "a.b.c" gives "a.SCL" and "model" gives "model.SCL".
  std::string file = name.substr(folder.size());
  const std::size_t dot = file.find('.');
  file = dot == std::string::npos ? file + "." : file.substr(0, dot + 1);
  return folder + file + ext;
}

void SaveScaleFile(const TPlotSettings& settings, const std::string& filename) {
  TextFileWriter out;
  out.WriteLine("[Header]");
  out.WriteLine("NumberOfRecords=" + std::to_string(kRecords));
  out.WriteLine("Version=1");
  for (int k = 0; k < PlotKindCount; ++k) {
    const TScaleInfo& s = settings[PlotKind(k)];
    out.WriteLine();
    // The section name is only the kind's number; the kind itself is identified by the PlotKind
    // code on the next line.
    out.WriteLine("[" + std::to_string(k) + "]");
    out.WriteLine("PlotKind=" + EncodePlotKind(PlotKind(k)));
    out.WriteLine("Title=" + s.Title);
    out.WriteLine("Index=" + std::to_string(s.Index));
    out.WriteLine(std::string("AutoScale=") + (s.AutoScale ? "1" : "0"));
    out.WriteLine(std::string("ShowAll=") + (s.ShowAll ? "1" : "0"));
    out.WriteLine("XLabel=" + s.XLabel);
    out.WriteLine("YLabel=" + s.YLabel);
    out.WriteLine("XMinimum=" + InternalFloatToStr(s.xMinimum));
    out.WriteLine("YMinimum=" + InternalFloatToStr(s.yMinimum));
    out.WriteLine("XMaximum=" + InternalFloatToStr(s.xMaximum));
    out.WriteLine("YMaximum=" + InternalFloatToStr(s.yMaximum));
    out.WriteLine("XTicSpace=" + InternalFloatToStr(s.xTicSp));
    out.WriteLine("YTicSpace=" + InternalFloatToStr(s.yTicSp));
  }
  out.Commit(filename);
}

void LoadScaleFile(TPlotSettings& settings, const std::string& filename) {
  // A missing file leaves every setting as it was.
  if (!FileExists(filename)) return;
  const IniFile ini(filename);
  const int records = ini.ReadInteger("Header", "NumberOfRecords", 0);
  for (int r = 1; r <= records; ++r) {
    const std::string section = std::to_string(r);
    // The entry is located by its decoded PlotKind code, so the sections may appear in any order.
    TScaleInfo& s = settings[DecodePlotKind(ini.ReadString(section, "PlotKind", ""))];
    s.Title = ReadText(ini, section, "Title", "Title");
    const int index = ini.ReadInteger(section, "Index", 0);
    // A negative stored index becomes 0, because Index is unsigned.
    s.Index = index < 0 ? 0u : uint32_t(index);
    // Values absent from a section take the defaults written here, which are not those of
    // InitialOut: for example, a Title of "Title" and maxima of 1.
    s.AutoScale = ini.ReadBool(section, "AutoScale", true);
    s.ShowAll = ini.ReadBool(section, "ShowAll", true);
    s.XLabel = ReadText(ini, section, "XLabel", "X Label");
    s.YLabel = ReadText(ini, section, "YLabel", "Y Label");
    s.xMinimum = ReadFloat(ini, section, "XMinimum", 0);
    s.yMinimum = ReadFloat(ini, section, "YMinimum", 0);
    s.xMaximum = ReadFloat(ini, section, "XMaximum", 1);
    s.yMaximum = ReadFloat(ini, section, "YMaximum", 1);
    s.xTicSp = ReadFloat(ini, section, "XTicSpace", 0);
    s.yTicSp = ReadFloat(ini, section, "YTicSpace", 0);
  }
}

}  // namespace vostrel
