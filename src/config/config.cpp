/*
 * Reads the configuration: built-in defaults, then the command line, then the first configuration
 * file found among candidate folders, then the command line again, every option going through
 * SetOption and ApplyOptions. The first command-line pass fixes the model file name so that the
 * file search can start in the model's folder, and the second pass lets the command line override
 * what the file set. While collecting_ is set, complaints are gathered once each and given out at
 * the end, or kept until the batch record is open. The option source decides which options a
 * configuration file beside the model may not set. MAbort stops the program through a replaceable
 * abort handler.
 */
#include "config/config.h"

#include <filesystem>

#include "util/console.h"
#include "util/errors.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"
#include "util/textfile.h"
#include "util/trace.h"

namespace vostrel {

// Display names indexed by each enum's values in declaration order, the trailing Null member
// included.
const char* const NameSimShowKind[4] = {"Map", "Trajectories", "Text", "Null"};
const char* const NameDrawType[6] = {"None", "Outline", "Circles", "Solid", "Polygons", "Null"};
const char* const NamePtMarkType[5] = {"No mark", "In/Out", "Asterisk", "Value", "Null"};

namespace {

// An argument is an option when it starts with "-", "--" or "/"; a "/" argument that names an
// existing path, or whose keyword holds a further "/", is a file name (absolute paths).
bool OptionText(const std::string& arg, std::string& text) {
  // "--" is tested before "-", so "--RUN=YES" yields "RUN=YES" and not "-RUN=YES".
  if (PartialCompare(arg, "--")) {
    text = arg.substr(2);
    return true;
  }
  // A lone "-" is too short to be an option and is taken as a model file name.
  if (arg.size() > 1 && arg[0] == '-') {
    text = arg.substr(1);
    return true;
  }
  if (arg.size() > 1 && arg[0] == '/') {
    std::string rest = arg.substr(1);
    std::string keyword = rest.substr(0, rest.find('='));
    std::error_code ec;
    // "/home/m.mp" has the keyword "home/m.mp", which holds a '/', so it is a file name;
    // "/RUN=YES" has the keyword "RUN" and names no existing path, so it becomes "RUN=YES". The
    // error_code form keeps exists() from throwing.
    if (keyword.find('/') != std::string::npos || std::filesystem::exists(arg, ec)) return false;
    text = rest;
    return true;
  }
  return false;
}

// The clamp rule of the integer options: an invalid value gives `invalid`; the number is
// stored in the field's width, capped at `max`, and a value below `min` (0, or below 2 for
// FIL) becomes `min`.
template <class T>
T ClampOption(const std::string& value, int64_t invalid, int64_t max, int64_t min, bool belowMinToMin = false) {
  int64_t v;
  if (!TryStrToInt(value, v)) v = invalid;
  // The parsed number is first narrowed to the field's type and only then capped: "POP=-1" is
  // stored as 65535 in a uint16_t and capped to 8004.
  T stored = T(v);
  int64_t s = int64_t(stored);
  if (s > max) s = max;
  // Zero always becomes `min` (POP=0 gives 1); with belowMinToMin, FIL=1 gives 2, so FIL always
  // ends between 2 and 5.
  if (s == 0 || (belowMinToMin && s < min)) s = min;
  return T(s);
}

// The exception is caught by SetOption, which reports the option and goes on with the next one.
int32_t StrToIntOrRaise(const std::string& text) {
  int64_t v;
  if (!TryStrToInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
  return int32_t(v);
}

// An empty value raises here instead of being read, so "RET" with no value is reported by
// SetOption.
char FirstChar(const std::string& value) {
  if (value.empty()) throw ERangeError("Range check error");
  return value[0];
}

// Case-insensitive; callers treat every other value, the empty one included, as yes, so a bare
// "SUMMARY" turns the summary on.
bool IsNo(const std::string& value) { return SameText(value, "n") || SameText(value, "no"); }

}  // namespace

TConfig::TConfig(std::vector<std::string> args) : Args(std::move(args)) {}

// Creates the folder on each call, so the returned path exists unless creation failed.
std::string TConfig::GetDefaultDataPath() const {
  std::string path = GetDocumentFolder() + "QUARN Model Files/";
  ForceDirectories(path);
  return path;
}

void TConfig::Initialize() {
  // Only the first call has any effect.
  if (ConfigInitialized) return;
  // The start folder is kept before any DAT option moves the current folder; relative names are
  // resolved against it later.
  OldDir = GetCurrentDir();
  RpcConnectTimeout = DEFAULT_RPC_CONNECT_TIMEOUT;
  RpcResponseTimeout = DEFAULT_RPC_RESPONSE_TIMEOUT;
  SaveResults = true;
  DefaultConfig.ProgPath = ProgramDir();
  DefaultConfig.DataPath = GetDefaultDataPath();
  // Cfg starts as a copy of the defaults, taken after the program and data folders are filled in.
  Cfg = DefaultConfig;
  if (Cfg.MxSta > 50) Cfg.MxSta = 50;
  if (Cfg.MxMats > 100) Cfg.MxMats = 100;
  for (uint16_t* files : {&Cfg.MxKFiles, &Cfg.MxFFiles, &Cfg.MxSFiles})
    if (*files > 8004) *files = 8004;
  Filename = "Untitled.mp";
  Configure();
  // The file capacities are cut to the final population capacity: POP=50 with the default KCH of
  // 80 leaves KCH at 50.
  for (uint16_t* files : {&Cfg.MxKFiles, &Cfg.MxFFiles, &Cfg.MxSFiles})
    if (*files > Cfg.MxPops) *files = Cfg.MxPops;
  ConfigInitialized = true;
}

void TConfig::Configure() {
  collecting_ = true;
  ShowMessages = true;
  source_ = TOptionSource::CommandLine;
  // The first pass sets Filename, so the file search below can begin in the model's folder.
  ProcessCommandLine();
  std::string modelDir = ExtractFilePath(Filename);
  // Tried in order: the model's folder (or the current folder when no model folder is known), the
  // data folder, the current folder, which a DAT option of the first pass may already have
  // changed, and the program folder.
  const std::string candidates[] = {modelDir.empty() ? GetCurrentDir() : modelDir, Cfg.DataPath, GetCurrentDir(),
                                    Cfg.ProgPath};
  for (const std::string& dir : candidates)
    if (ProcessConfigFile(dir)) break;
  ShowMessages = false;
  source_ = TOptionSource::CommandLine;
  // The second pass runs with messages off, and because it comes last, the command line overrides
  // the configuration file.
  ProcessCommandLine();
  // Runs after the second pass, because a RAW on the command line clears the beside-model flag and
  // escapes the check.
  CheckRawDataFileOfConfigFile();
  // Collecting is switched off first, so the complaints given by ReportCollected go straight to
  // the output.
  collecting_ = false;
  ReportCollected();
}

void TConfig::Report(bool error, const std::string& text) {
  if (!collecting_) {
    // Errors and complaints take different output routines.
    if (error) ErrorMsg(text);
    else Complain(text);
    return;
  }
  // The two passes over the command line meet the same bad option twice: one complaint.
  for (const auto& [e, t] : collected_)
    if (t == text) return;
  collected_.emplace_back(error, text);
}

void TConfig::ReportCollected() {
  std::vector<std::pair<bool, std::string>> complaints;
  // The swap empties collected_ before the complaints are handed back to Report.
  complaints.swap(collected_);
  // In a batch run the record is not open yet: the program writes them after its START line.
  if (RunningBatch) {
    // Kept in arising order until WriteDeferredComplaints, which needs collecting_ to be off.
    DeferredComplaints.insert(DeferredComplaints.end(), complaints.begin(), complaints.end());
    return;
  }
  for (const auto& [error, text] : complaints) Report(error, text);
}

void TConfig::WriteDeferredComplaints() {
  std::vector<std::pair<bool, std::string>> complaints;
  complaints.swap(DeferredComplaints);
  // Report outputs directly here, since collecting_ is off once Configure has finished.
  for (const auto& [error, text] : complaints) Report(error, text);
}

bool TConfig::IsBesideModel(const std::string& directory) const {
  const std::string dir = directory.empty() ? GetCurrentDir() : directory;
  const std::string modelDir = ExtractFilePath(Filename);
  const std::string startDir = OldDir.empty() ? GetCurrentDir() : OldDir;
  // Without a model folder (the untitled model), the folder the program was started in stands for
  // it.
  return SameExistingFile(dir, modelDir.empty() ? startDir : modelDir);
}

// A raw data file named by a configuration file beside the model must lie in the model's
// folder or in the data folder, after lexical and physical resolution.
void TConfig::CheckRawDataFileOfConfigFile() {
  // Cleared first, so a run with a user-named file leaves no folder from earlier.
  rawConfinement_.clear();
  // Only a RAW that a configuration file beside the model set, with raw output on, is checked.
  if (!rawFromConfigBesideModel_ || !rawdataout) return;
  const std::string raw = ExpandFileName(RawDataFilename());
  const std::string modelDir = ExtractFilePath(ExpandFileName(Filename));
  // The check holds at this moment only: the run opens the file below the same folder again,
  // refusing a link on the way, so a folder swapped for a link in between fails the open.
  for (const std::string& folder : {modelDir, Cfg.DataPath})
    if (StaysInsideFolder(folder, raw)) {
      rawConfinement_ = folder;
      return;
    }
  IgnoreBesideModel("RAW=" + SpecifiedRawDataFilename,
                    "a configuration file beside the model cannot send output outside the model's folder and the "
                    "data folder");
  // The option is fully undone: output is off, the given name is cleared and the flag is reset.
  rawdataout = false;
  SpecifiedRawDataFilename.clear();
  rawFromConfigBesideModel_ = false;
}

void TConfig::IgnoreBesideModel(const std::string& option, const std::string& why) {
  Report(false, "Option " + EscapeControlCharacters(option) + " of the configuration file " +
                    EscapeControlCharacters(ConfigFilename) + " is ignored: " + why);
}

void TConfig::ProcessCommandLine() {
  for (const std::string& arg : Args) {
    std::string option;
    // Options are cut to 255 characters; every other argument names the model file, and the last
    // one wins.
    if (OptionText(arg, option)) SetOption(option.substr(0, 255));
    else SetModelFilename(arg);
  }
}

void TConfig::SetModelFilename(const std::string& arg) {
  std::string name = arg;
  // "lynx" becomes "lynx.mp"; a name with any dot keeps its extension.
  if (ExtractFileName(name).find('.') == std::string::npos) name += ".mp";
  // Relative names are taken from the folder the program was started in: the DAT option may
  // have changed the current folder by the second pass over the command line.
  const std::string startDir = OldDir.empty() ? GetCurrentDir() : OldDir;
  // A bare name is taken from the start folder if the file exists there, otherwise from the data
  // folder.
  if (ExtractFilePath(name).empty()) {
    std::string here = MergeDirAndFilename(startDir, name);
    if (FileExists(here)) name = here;
    else if (!Cfg.DataPath.empty()) name = MergeDirAndFilename(Cfg.DataPath, name);
  } else if (!HasAbsolutePath(name)) {
    name = MergeDirAndFilename(startDir, name);
  }
  Filename = name;
  // Naming a model also asks for it to be loaded.
  AutoLoad = true;
}

bool TConfig::ProcessConfigFile(const std::string& directory) {
  std::string dir = directory.empty() ? GetCurrentDir() : directory;
  std::string path = MergeDirAndFilename(dir, kConfigFileName);
  // The exact name is tried first; the folder scan is needed only for other letter cases.
  if (!FileExists(path)) {
    // Sibling programs on other systems write the name in any letter case.
    std::error_code ec;
    path.clear();
    // With an error code, an unreadable folder yields no entries, and the function returns false.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      if (SameText(entry.path().filename().string(), kConfigFileName) && entry.is_regular_file(ec)) {
        path = entry.path().string();
        break;
      }
    if (path.empty()) return false;
  }
  std::vector<std::string> lines;
  try {
    lines = ReadTextLines(path);
  } catch (const std::exception&) {
    // A file that cannot be read counts as absent, so the search goes on to the next folder.
    return false;
  }
  ConfigFilename = ExpandFileName(path);
  ODS("Processing config file \"" + ConfigFilename + "\"");
  // Decided for each file found, so the same file counts as beside the model only when its folder
  // matches the model's.
  ConfigFileBesideModel = IsBesideModel(dir);
  const TOptionSource before = source_;
  source_ = ConfigFileBesideModel ? TOptionSource::ConfigFileBesideModel : TOptionSource::ConfigFile;
  // Text after '|' is a comment and is dropped before the option is applied.
  for (const std::string& raw : lines) SetOption(raw.substr(0, raw.find('|')));
  // The previous source is restored, so later options keep their own origin.
  source_ = before;
  return true;
}

void TConfig::SetOption(std::string line) {
  // Empty lines and a lone space are skipped.
  if (line.empty() || line == " ") return;
  std::size_t eq = line.find('=');
  std::string keyword = line.substr(0, eq);
  std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1)).substr(0, 255);
  // Only the keyword is upper-cased: "dur=50" becomes "DUR=50" and the value keeps its case, so
  // the three-letter tests match in any case.
  line = UpperCase(keyword) + line.substr(keyword.size());
  try {
    ApplyOptions(line, UpperCase(keyword), value);
  } catch (const std::exception& e) {
    // Any exception from one option is reported with its class name, and the remaining options
    // still apply.
    Report(false, Format("Could not process option \"%s\" because: %s (%s)", {line, e.what(), ExceptionClassName(e)}));
  }
}

void TConfig::ApplyOptions(const std::string& line, const std::string& keyword, const std::string& value) {
  const std::string three = line.substr(0, 3);
  // Three-letter options match on the line's first characters, so "DURATION=50" counts as DUR;
  // word options need the whole keyword.
  auto is = [&](const char* opt) { return three == opt; };
  auto word = [&](const char* opt) { return keyword == UpperCase(opt); };

  if (is("MIG")) {
    Cfg.MigTable = true;
    Cfg.MigTableFile = value;
  }
  if (is("KCH")) Cfg.MxKFiles = ClampOption<uint16_t>(value, 10, 8004, 1);
  if (is("FCH")) Cfg.MxFFiles = ClampOption<uint16_t>(value, 10, 8004, 1);
  if (is("SCH")) Cfg.MxSFiles = ClampOption<uint16_t>(value, 10, 8004, 1);
  if (is("MAT")) Cfg.MxMats = ClampOption<uint16_t>(value, 10, 100, 1);
  if (is("POP")) {
    Cfg.MxPops = ClampOption<uint16_t>(value, 50, 8004, 1);
    PopulationCapacityGiven = true;
  }
  // The stage capacity is at most 50; an invalid value gives 7.
  if (is("STA")) Cfg.MxSta = ClampOption<uint8_t>(value, 7, 50, 1);
  if (is("FIL")) Cfg.MaxFiles = ClampOption<uint16_t>(value, 5, 5, 2, true);
  // At most 500, below the default of 1001: "DUR=2000" gives 500.
  if (is("DUR")) Cfg.MxDur = ClampOption<uint16_t>(value, 100, 500, 1);
  if (is("REP")) Cfg.MxRep = ClampOption<uint16_t>(value, 1000, 10000, 1);
  if (is("DEL")) {
    double d = InternalStrToFloatDef(value, 0);
    // "DEL=12" gives 10, and an unreadable or negative value gives 0.
    Cfg.SimDelay = d < 0 ? 0 : d >= 10 ? 10 : d;
  }
  if (is("RAW")) {
    rawdataout = true;
    SpecifiedRawDataFilename = StripQuotes(value);
    // The origin is kept so that CheckRawDataFileOfConfigFile can confine the file; a later RAW on
    // the command line clears it.
    rawFromConfigBesideModel_ = source_ == TOptionSource::ConfigFileBesideModel;
  }
  if (is("DIS")) {
    std::string v = LowerCase(value.substr(0, 2));
    // Only the first two letters count, in any case: "Map" gives MapShow, and anything unknown
    // gives TextShow.
    Cfg.SimShow = v == "tr" ? TrajShow : v == "te" ? TextShow : v == "ma" ? MapShow : TextShow;
  }
  // Only a value starting with F or N changes the setting; nothing here turns scale loading back
  // on.
  if (is("LOA") && !value.empty() && CharInStr(value[0], "FNfn")) Cfg.LoadScales = false;
  // A separator is appended unless the value is empty or already ends in ':' or a separator.
  if (is("DIR")) Cfg.ProgPath = value.empty() || value.back() == ':' || value.back() == kDirSep ? value : value + kDirSep;
  const bool besideModel = source_ == TOptionSource::ConfigFileBesideModel;
  if (is("DAT") && besideModel) {
    IgnoreBesideModel(line, "a configuration file beside the model cannot choose the data folder");
  } else if (is("DAT")) {
    std::string v = value;
    while (!v.empty() && v.back() == kDirSep && v.size() > 1) v.pop_back();
    if (v.empty()) Cfg.DataPath = GetDefaultDataPath();
    else if (v == ".") Cfg.DataPath = AddDirectorySeparator(OldDir.empty() ? GetCurrentDir() : OldDir);
    else if (HasAbsolutePath(v)) Cfg.DataPath = AddDirectorySeparator(v);
    else Cfg.DataPath = AddDirectorySeparator(MergeDirAndFilename(OldDir.empty() ? GetCurrentDir() : OldDir, v));
    // Going back to the start folder first means a failed switch leaves the current folder there,
    // not in an earlier data folder.
    SetCurrentDir(OldDir);
    if (!SetCurrentDir(Cfg.DataPath) && ShowMessages) Report(false, "Cannot find data path " + Cfg.DataPath);
  }
  if (is("GRA")) Cfg.GraphCard = value;
  if (is("RAN")) {
    int64_t seed;
    // The seed must parse as an integer but is kept as its text.
    if (!TryStrToInt(value, seed)) throw Exception("Invalid initial random seed: " + line);
    Cfg.RandSeed = value;
  }
  if (is("RET")) Cfg.GrSwitch = std::toupper(static_cast<unsigned char>(FirstChar(value))) == 'N';
  if (is("RUN")) {
    if (value.empty()) {
      if (ShowMessages) Report(false, "RUN option: expected value");
    } else if (value[0] == 'Y' || value[0] == 'y') {
      if (besideModel) {
        // Opening a model must never turn into a batch run, which runs its library's code.
        IgnoreBesideModel(line, "a batch run starts only with -RUN=YES on the command line");
      } else {
        RunningBatch = true;
        // A RUN=YES from a configuration file starts the batch but does not set
        // BatchOnCommandLine.
        if (source_ == TOptionSource::CommandLine) BatchOnCommandLine = true;
      }
    }
  }
  if (is("OUT")) {
    int32_t v = StrToIntOrRaise(value);
    // Negative values raise; values above 18 are silently left out, keeping the earlier one.
    if (v < 0) throw ERangeError("Range check error");
    if (v <= 18) Cfg.Out = uint8_t(v);
  }
  if (is("ADD")) Cfg.MapFile = value;
  if (is("PTS")) Cfg.PtsFile = value;
  if (is("PSH")) {
    char c = FirstChar(value);
    // Letters outside the three sets give NoMark.
    Cfg.ShowPts = CharInStr(c, "*Aa") ? Asterisk : CharInStr(c, "Ii") ? InOut : CharInStr(c, "LZlz") ? ZValue : NoMark;
  }
  if (is("DRW")) {
    char c = FirstChar(value);
    // Any letter outside C, N, O and S gives Rotate.
    Cfg.DrawPoly = CharInStr(c, "Cc") ? Circles : CharInStr(c, "Nn") ? NoDraw : CharInStr(c, "Oo") ? OutlineEW
                 : CharInStr(c, "Ss") ? Solid : Rotate;
  }
  // An unreadable value gives 0.5.
  if (is("TIG")) Cfg.Tightness = InternalStrToFloatDef(value, 0.5);
  if (is("LIS")) Cfg.Listing = value;
  if (is("MAP")) Cfg.MxMaps = ClampOption<uint16_t>(value, 3, 20, 1);
  if (is("ROW")) Cfg.MapRow = ClampOption<uint16_t>(value, 80, 5000, 1);
  if (is("COL")) Cfg.MapCol = ClampOption<uint16_t>(value, 100, 5000, 1);
  if (is("WIN")) {
    std::string rest = value;
    for (uint8_t* colour : {&bcolor, &xcolor, &lcolor, &acolor, &wcolor, &mcolor, &vcolor, &ecolor, &hcolor})
      *colour = uint8_t(StrToIntOrRaise(GetNextWord(rest)));
  }
  if (is("TEX") || word("TEXTRESULTS")) AutoSaveTextResults = true;
  if (word("CHARTS")) {
    // Only "svg" or a no value is accepted; the empty value also switches charts off.
    if (SameText(value, "svg")) ChartFormat = "svg";
    else if (value.empty() || IsNo(value)) ChartFormat.clear();
    else throw Exception("Unknown chart format (only svg is known): " + line);
  }
  if (word("SUMMARY")) AutoSaveSummary = !IsNo(value);
  // The coupling hands a run to a program listening on a socket: only the user chooses it, never
  // the sender of a model folder.
  const bool coupling = word("RPC") || word("RpcID");
  // RPC and RpcID from a file beside the model are both refused here; the loop below also skips
  // RpcID for such a file.
  if (coupling && besideModel)
    IgnoreBesideModel(line, "a configuration file beside the model cannot couple the run to another program");
  else if (word("RPC")) RpcPipename = value;
  if (word("THREADS")) {
    int64_t threads;
    if (!TryStrToInt(value, threads) || threads < 0 || threads > 1024)
      throw Exception("Invalid number of threads (0 to 1024): " + line);
    Threads = uint32_t(threads);
  }
  for (auto [name, field] : {std::pair{"RpcID", &RpcID}, std::pair{"RpcConnectTimeout", &RpcConnectTimeout},
                             std::pair{"RpcResponseTimeout", &RpcResponseTimeout}}) {
    if (!word(name) || (besideModel && field == &RpcID)) continue;
    *field = uint32_t(StrToIntDef(value, 0));
    if (value == std::to_string(*field)) continue;
    // A time-out that is not a whole number of seconds (a negative one would wrap round to
    // 136 years) is the default; the message says which value is used.
    if (field != &RpcID)
      *field = field == &RpcConnectTimeout ? DEFAULT_RPC_CONNECT_TIMEOUT : DEFAULT_RPC_RESPONSE_TIMEOUT;
    Report(true, Format("Command line option \"%s\": expected positive integer, got \"%s\"; using %u",
                        {keyword, value, *field}));
  }
  if (word("DELETE_POPULATION")) {
    int64_t v;
    bool isInt = TryStrToInt(value, v);
    // A non-integer value gives index 0, and a zero index leaves the deletion off.
    DeletePopulationIndex = isInt ? uint32_t(v) : 0;
    DeletePopulation = isInt && v != 0;
  }
  if (word("COMPUTE_CONTRIBUTION")) ComputeContribution = !IsNo(value);
  if (word("RESULTS")) {
    // Only y, yes, n and no change the setting; any other value keeps it.
    if (SameText(value, "y") || SameText(value, "yes")) SaveResults = true;
    else if (IsNo(value)) SaveResults = false;
  }
  if (word("TIME")) ComputeElapsedTime = !IsNo(value);
  if (word("EXPORT_VOSTREL")) ExportVostrel = !IsNo(value);
  if (word("EXPORT_HS_MAP")) ExportHSMap = !IsNo(value);
  if (word("EXPORT_PATCH_MAP")) ExportPatchMap = !IsNo(value);
  // At most 201 habitats; an invalid value gives 20.
  if (is("HAB")) Cfg.MxHabs = ClampOption<uint16_t>(value, 20, 201, 1);
}

namespace {

// The options ApplyOptions applies (and the three that have no effect), as SetOption matches
// them: the first three characters of the line, or the whole keyword.
const char* const kThreeLetterOptions[] = {"MIG", "KCH", "FCH", "SCH", "MAT", "POP", "STA", "FIL", "DUR", "REP",
                                           "DEL", "RAW", "DIS", "LOA", "DIR", "DAT", "GRA", "RAN", "RET", "RUN",
                                           "OUT", "ADD", "PTS", "PSH", "DRW", "TIG", "LIS", "MAP", "ROW", "COL",
                                           "WIN", "TEX", "HAB", "PRI", "REM", ":::"};
const char* const kWordOptions[] = {"TEXTRESULTS", "CHARTS", "SUMMARY", "RPC", "THREADS", "RpcID",
                                    "RpcConnectTimeout", "RpcResponseTimeout", "DELETE_POPULATION",
                                    "COMPUTE_CONTRIBUTION", "RESULTS", "TIME", "EXPORT_VOSTREL", "EXPORT_HS_MAP",
                                    "EXPORT_PATCH_MAP"};

}  // namespace

bool IsKnownOption(const std::string& text) {
  // An empty keyword, as in "=x", is never an option.
  const std::string keyword = UpperCase(text.substr(0, text.find('=')));
  if (keyword.empty()) return false;
  const std::string three = UpperCase(text.substr(0, 3));
  // PRI, REM and ":::" are accepted here, although ApplyOptions does nothing with them.
  for (const char* option : kThreeLetterOptions)
    if (three == option) return true;
  for (const char* option : kWordOptions)
    if (keyword == UpperCase(option)) return true;
  return false;
}

// "lynx.mp" becomes "lynx-Info.htm".
std::string TConfig::ExternalInformationFilename() const { return ChangeFileExt(Filename, "-Info.htm"); }

std::string TConfig::RawDataFilename() const {
  // By default the model name with ".RAW"; the untitled model "Untitled.mp" gives "Untitled.RAW"
  // in the data folder.
  std::string name = SpecifiedRawDataFilename.empty() ? ChangeFileExt(Filename, ".RAW") : SpecifiedRawDataFilename;
  if (ExtractFilePath(name).empty()) name = MergeDirAndFilename(Cfg.DataPath, name);
  return name;
}

void TConfig::SetDefaultPopulationCapacity(int capacity) {
  // Ignored when POP was given or the capacity lies outside 1..8004; otherwise the file capacities
  // are cut to it again.
  if (PopulationCapacityGiven || capacity < 1 || capacity > 8004) return;
  Cfg.MxPops = uint16_t(capacity);
  for (uint16_t* files : {&Cfg.MxKFiles, &Cfg.MxFFiles, &Cfg.MxSFiles})
    if (*files > Cfg.MxPops) *files = Cfg.MxPops;
}

CapacityLimits TConfig::Capacity() const {
  CapacityLimits c;
  c.MaxPops = Cfg.MxPops;
  c.MaxStages = Cfg.MxSta;
  c.MaxMats = Cfg.MxMats;
  c.MaxMaxDur = Cfg.MxDur;
  c.MaxMaxRep = Cfg.MxRep;
  // The management capacity is always the fixed bound, whatever the configuration says.
  c.MaxPopMan = 8004;
  return c;
}

TConfig& Config() {
  // Built on first call; tests construct their own TConfig instead.
  static TConfig config;
  return config;
}

namespace {
std::function<void()>& AbortHandler() {
  // Empty until SetAbortHandler is called; MAbort then skips it.
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void SetAbortHandler(std::function<void()> handler) { AbortHandler() = std::move(handler); }

void MAbort(const std::string& msg) {
  if (RunningBatch) WriteBatchRecordLine("PROGRAM STOPPED (" + msg + ")");
  else ErrorMsg("Program stopped because\r\n\r\n" + msg);
  // The handler runs after the message, so it can close the batch record before the process ends.
  if (AbortHandler()) AbortHandler()();
  EndProcess(1, "Program stopped because " + msg);
}

}  // namespace vostrel
