/*
 * Prints the configuration as "Name = value" lines: the fields of the configuration record, the
 * capacity limits computed from it, the TConfig members and the RunningBatch global, then the
 * configuration file that was read, or "none".
 */
#include "app/show_config.h"

#include <string>

#include "config/config.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// Funnels every value into one string form. num exists because an int or an unsigned field passed
// to operator() would be ambiguous between the bool, double and int64_t overloads; num converts it
// to int64_t first.
struct Printer {
  std::ostream& out;
  void operator()(const char* name, const std::string& value) const { out << name << " = " << value << '\n'; }
  void operator()(const char* name, const char* value) const { (*this)(name, std::string(value)); }
  void operator()(const char* name, bool value) const { (*this)(name, BoolStr(value)); }
  void operator()(const char* name, double value) const { (*this)(name, InternalFloatToShortStr(value)); }
  void operator()(const char* name, int64_t value) const { (*this)(name, std::to_string(value)); }
  void num(const char* name, int64_t value) const { (*this)(name, value); }
};

}  // namespace

void PrintConfiguration(const TConfig& config, std::ostream& out) {
  Printer p{out};
  const ConfigType& c = config.Cfg;
  p("ProgPath", c.ProgPath);
  p("DataPath", c.DataPath);
  p("Listing", c.Listing);
  p("SimDelay", c.SimDelay);
  p.num("MxMaps", c.MxMaps);
  p.num("MapRow", c.MapRow);
  p.num("MapCol", c.MapCol);
  p.num("MxHabs", c.MxHabs);
  p.num("MxPops", c.MxPops);
  p.num("MxMats", c.MxMats);
  p.num("MxRep", c.MxRep);
  p.num("MxDur", c.MxDur);
  p.num("MxSta", c.MxSta);
  p.num("MaxFiles", c.MaxFiles);
  p.num("MxKFiles", c.MxKFiles);
  p.num("MxFFiles", c.MxFFiles);
  p.num("MxSFiles", c.MxSFiles);
  p("GrSwitch", c.GrSwitch);
  // The enumerated fields print the entry of their name table at their value, not the bare number.
  p("SimShow", NameSimShowKind[c.SimShow]);
  p("MapFile", c.MapFile);
  p("HorSh", c.HorSh);
  p("HorMul", c.HorMul);
  p("VerSh", c.VerSh);
  p("VerMul", c.VerMul);
  // The cast selects the double overload whatever type Scale has, so it prints through the same
  // float formatting as the other real values.
  p("Scale", double(c.Scale));
  p("ShowTitle", c.ShowTitle);
  p("GraphCard", c.GraphCard);
  p("RandSeed", c.RandSeed);
  p("LoadScales", c.LoadScales);
  p.num("Out", c.Out);
  p("ShowPts", NamePtMarkType[c.ShowPts]);
  p("PtsFile", c.PtsFile);
  p("DrawPoly", NameDrawType[c.DrawPoly]);
  p("Tightness", c.Tightness);
  p("MigTable", c.MigTable);
  p("MigTableFile", c.MigTableFile);

  // These limits are not stored in the record: Capacity() derives them, and it is the same call
  // main uses to set the current capacity.
  CapacityLimits cap = config.Capacity();
  p.num("MaxPops", cap.MaxPops);
  p.num("MaxStages", cap.MaxStages);
  p.num("MaxMats", cap.MaxMats);
  p.num("MaxMaxDur", cap.MaxMaxDur);
  p.num("MaxMaxRep", cap.MaxMaxRep);
  p.num("MaxPopMan", cap.MaxPopMan);

  p("Filename", config.Filename);
  p("AutoLoad", config.AutoLoad);
  p("AutoSaveTextResults", config.AutoSaveTextResults);
  p("ChartFormat", config.ChartFormat);
  p("AutoSaveSummary", config.AutoSaveSummary);
  p("OldDir", config.OldDir);
  p("RunningBatch", RunningBatch);
  p("DeletePopulation", config.DeletePopulation);
  p.num("DeletePopulationIndex", config.DeletePopulationIndex);
  p("ComputeContribution", config.ComputeContribution);
  p("rawdataout", config.rawdataout);
  p("SpecifiedRawDataFilename", config.SpecifiedRawDataFilename);
  p("RawDataFilename", config.RawDataFilename());
  p("ExternalInformationFilename", config.ExternalInformationFilename());
  p("ExportVostrel", config.ExportVostrel);
  p("ExportHSMap", config.ExportHSMap);
  p("ExportPatchMap", config.ExportPatchMap);
  p("SaveResults", config.SaveResults);
  p("ComputeElapsedTime", config.ComputeElapsedTime);
  p.num("Threads", config.Threads);
  p("RpcPipename", config.RpcPipename);
  p.num("RpcID", config.RpcID);
  p.num("RpcConnectTimeout", config.RpcConnectTimeout);
  p.num("RpcResponseTimeout", config.RpcResponseTimeout);
  // Colours are uint8_t; through num they print as numbers such as "12", never as the character
  // with that code.
  const std::pair<const char*, uint8_t> colours[] = {
      {"bcolor", config.bcolor}, {"xcolor", config.xcolor}, {"lcolor", config.lcolor},
      {"acolor", config.acolor}, {"wcolor", config.wcolor}, {"mcolor", config.mcolor},
      {"vcolor", config.vcolor}, {"ecolor", config.ecolor}, {"hcolor", config.hcolor}};
  for (const auto& [name, value] : colours) p.num(name, value);
  // The file name comes last, outside the Name = value form, and prints "none" when no
  // configuration file was read.
  out << "Configuration file: " << (config.ConfigFilename.empty() ? std::string("none") : config.ConfigFilename)
      << '\n';
}

}  // namespace vostrel
