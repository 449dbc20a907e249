#pragma once
// The configuration: built-in defaults, the configuration file "QUARNGIS.CFG" (shared with
// sibling programs) and the command line, applied in that fixed order through one option
// dispatcher (SetOption). It fixes the capacity limits of the model record, the folders,
// the random seed, the batch options and the control-channel options before any model
// exists. The program keeps one instance (Config()); tests create their own.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/capacity.h"

namespace vostrel {

enum SimShowKind { MapShow, TrajShow, TextShow, NullShow };
enum DrawType { NoDraw, OutlineEW, Circles, Solid, Rotate, Non };
enum PtMarkType { NoMark, InOut, Asterisk, ZValue, NullMark };
extern const char* const NameSimShowKind[4];
extern const char* const NameDrawType[6];
extern const char* const NamePtMarkType[5];

inline constexpr uint32_t DEFAULT_RPC_CONNECT_TIMEOUT = 10;
inline constexpr uint32_t DEFAULT_RPC_RESPONSE_TIMEOUT = 10;
inline constexpr const char* kConfigFileName = "QUARNGIS.CFG";

// The configuration record. Fields marked "no effect" belong to sibling programs that share
// the configuration file: they are parsed and kept, nothing here reads them.
struct ConfigType {
  std::string ProgPath;                 // DIR: program folder
  std::string DataPath;                 // DAT: data folder
  std::string Listing = "DEFAULT.LST";  // LIS (no effect)
  double SimDelay = 0;                  // DEL: delay of the simulation display, 0..10
  uint16_t MxMaps = 4;                  // MAP (no effect)
  uint16_t MapRow = 400;                // ROW (no effect)
  uint16_t MapCol = 500;                // COL (no effect)
  uint16_t MxHabs = 20;                 // HAB (no effect)
  uint16_t MxPops = 500;                // POP: population capacity
  uint16_t MxMats = 20;                 // MAT: matrix capacity
  uint16_t MxRep = 10000;               // REP: replication capacity
  uint16_t MxDur = 1001;                // DUR: time-step capacity
  uint8_t MxSta = 20;                   // STA: stage capacity
  uint16_t MaxFiles = 5;                // FIL (no effect)
  uint16_t MxKFiles = 80;               // KCH
  uint16_t MxFFiles = 80;               // FCH
  uint16_t MxSFiles = 80;               // SCH
  bool GrSwitch = false;                // RET (no effect)
  SimShowKind SimShow = TextShow;       // DIS: initial display of the simulation window
  std::string MapFile;                  // ADD: landscape map file
  std::string HorSh = "0", HorMul = "1", VerSh = "0", VerMul = "1";  // (no effect)
  float Scale = 1.0f;                   // scale of the landscape map
  bool ShowTitle = true;                // (no effect)
  std::string GraphCard = "?";          // GRA (no effect)
  std::string RandSeed = "0";           // RAN: initial random seed
  bool LoadScales = true;               // LOA: load the chart scale file with a model
  uint8_t Out = 0;                      // OUT (no effect)
  PtMarkType ShowPts = NoMark;          // PSH (no effect)
  std::string PtsFile;                  // PTS (no effect)
  DrawType DrawPoly = OutlineEW;        // DRW (no effect)
  double Tightness = 0.5;               // TIG (no effect)
  bool MigTable = false;                // MIG (no effect)
  std::string MigTableFile;             // MIG (no effect)
};

// Where the option being applied comes from. A configuration file in the model's folder (when
// no model is named, in the folder the program was started in: the untitled model's folder)
// is the model sender's, not the user's: its options may set what any configuration file may
// set, with three exceptions. They never start a batch run (RUN), never choose the data folder
// (DAT) and never send the raw data file (RAW) outside the model's folder and the data folder;
// such an option is ignored with a complaint. And only the command line's RUN=YES counts as
// the user's consent to load the model's user library (BatchOnCommandLine).
enum class TOptionSource { CommandLine, ConfigFile, ConfigFileBesideModel };

class TConfig {
 public:
  // `args` are the command-line arguments that are options or the model file (tool options
  // such as --help are taken out by the program before).
  explicit TConfig(std::vector<std::string> args = {});

  // Runs once: defaults, command line, configuration file, command line again.
  void Initialize();
  void Configure();
  void ProcessCommandLine();
  bool ProcessConfigFile(const std::string& directory);
  void SetOption(std::string line);
  std::string GetDefaultDataPath() const;
  void Reinitialize() { Cfg.MapFile.clear(); }
  std::string ExternalInformationFilename() const;
  std::string RawDataFilename() const;
  // The folder the raw data file must be opened below, without following a link on the way,
  // when a configuration file beside the model named it (the model's folder or the data
  // folder); empty when the user named it.
  const std::string& RawDataConfinement() const { return rawConfinement_; }
  // The capacity limits the configuration fixes.
  CapacityLimits Capacity() const;
  // The desktop program's own population capacity (its Options setting): taken unless the
  // command line or the configuration file gave POP; 1..8004, anything else is ignored.
  void SetDefaultPopulationCapacity(int capacity);

  ConfigType Cfg;
  ConfigType DefaultConfig;
  std::vector<std::string> Args;

  std::string ConfigFilename;
  std::string Filename = "Untitled.mp";
  bool AutoLoad = false;
  bool AutoSaveTextResults = false;
  std::string ChartFormat;  // CHARTS: "svg" saves the charts of a batch run; empty: none
  bool AutoSaveSummary = false;  // SUMMARY: a batch also saves the model summary
  std::string OldDir;
  bool DeletePopulation = false;
  uint32_t DeletePopulationIndex = 0;
  bool ComputeContribution = false;
  bool rawdataout = false;
  bool ExportVostrel = false, ExportHSMap = false, ExportPatchMap = false;
  bool SaveResults = true;
  bool ComputeElapsedTime = false;
  std::string RpcPipename;
  uint32_t Threads = 0;  // THREADS: worker threads of a batch run; 0: one per core
  uint32_t RpcID = 0;
  uint32_t RpcConnectTimeout = DEFAULT_RPC_CONNECT_TIMEOUT;
  uint32_t RpcResponseTimeout = DEFAULT_RPC_RESPONSE_TIMEOUT;
  uint8_t bcolor = 10, xcolor = 5, lcolor = 4, acolor = 1, wcolor = 0, mcolor = 9, vcolor = 3, ecolor = 12, hcolor = 8;
  bool ConfigInitialized = false;
  // POP stood on the command line or in the configuration file.
  bool PopulationCapacityGiven = false;
  bool ShowMessages = false;
  std::string SpecifiedRawDataFilename;
  // RUN=YES stood on the command line: the user's own request to run the model, which counts
  // as consent to load its user library. A batch switched on by a configuration file loads
  // only a trusted library.
  bool BatchOnCommandLine = false;
  // The configuration file that was read lies beside the model (see TOptionSource).
  bool ConfigFileBesideModel = false;
  // Complaints of the configuration in a batch run, kept until the batch record is open (the
  // program writes them after its START line; WriteDeferredComplaints). Each is (error, text).
  std::vector<std::pair<bool, std::string>> DeferredComplaints;
  // Gives the deferred complaints through the reporting routines and forgets them.
  void WriteDeferredComplaints();

 private:
  void ApplyOptions(const std::string& line, const std::string& keyword, const std::string& value);
  void SetModelFilename(const std::string& arg);
  // Complaints of the configuration are collected while it is read and given once each, in
  // the order they arose, when it is complete (so that in a batch run they reach the record).
  void Report(bool error, const std::string& text);
  void ReportCollected();
  bool IsBesideModel(const std::string& directory) const;
  void CheckRawDataFileOfConfigFile();
  // Complains that `option` of a configuration file beside the model is ignored, and why.
  void IgnoreBesideModel(const std::string& option, const std::string& why);

  TOptionSource source_ = TOptionSource::CommandLine;
  bool rawFromConfigBesideModel_ = false;
  std::string rawConfinement_;
  bool collecting_ = false;
  std::vector<std::pair<bool, std::string>> collected_;  // (error, text)
};

// True when `text` (an option without its "-", "--" or "/") is an option SetOption knows: its
// keyword's first three letters are those of a three-letter option (DURATION=50 is DUR), or
// its keyword is a word option (TEXTRESULTS, RPC, ...), letter case aside. The command line
// refuses any other argument that starts with "-".
bool IsKnownOption(const std::string& text);

// The program's configuration.
TConfig& Config();

// Stops the program: a batch record line "PROGRAM STOPPED (msg)" in a batch run, otherwise the
// error "Program stopped because" and the message; then the program ends with exit code 1
// (EndProcess: a host such as R gets an exception instead). Never returns.
[[noreturn]] void MAbort(const std::string& msg);
// What MAbort does after reporting, before the end (the batch unit closes its record first).
void SetAbortHandler(std::function<void()> handler);

}  // namespace vostrel
