#include "batch/batch_driver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

#include "batch/batch_file.h"
#include "batch/batch_progress.h"
#include "batch/batch_reporter.h"
#include "config/config.h"
#include "control/batch_rpc.h"
#include "control/json_rpc_errors.h"
#include "control/rpc.h"
#include "engine/random/random_seed.h"
#include "engine/run/simulation.h"
#include "model/population_list_edit.h"
#include "model/user_dll_file.h"
#include "model/user_library_consent.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "modelfile/model_writer.h"
#include "modelfile/result_codes.h"
#include "report/summary/model_summary.h"
#include "results/text_result_files.h"
#include "util/date_time.h"
#include "util/errors.h"
#include "util/file_safety.h"
#include "util/filenames.h"
#include "util/output.h"

namespace vostrel {

TBatchDriver::TBatchDriver(TVostrel& model, TConfig& config, TBatchFile& batch)
    : M(model), C(config), batch_(batch) {}

TBatchDriver::~TBatchDriver() = default;

bool TBatchDriver::InitializeCoupling() {
  rpc_ = CreateRpcControl(C);
  if (!rpc_) return true;
  // A modifier program that does not answer, or answers nonsense, cannot be initialised: the
  // batch ends as when it refuses, after the error's exception line.
  return BatchRpcInitialize(*rpc_, [this](const std::exception& e) { RecordExceptionLine(e); });
}

void TBatchDriver::FinalizeCoupling() {
  if (rpc_) BatchRpcFinalize(*rpc_);
}

void TBatchDriver::RecordExceptionLine(const std::exception& e) {
  const std::string className = ExceptionClassName(e);
  if (className == "Exception") batch_.Record("Exception: %s", {e.what()});
  else batch_.Record("Exception %s: %s", {className, e.what()});
}

void TBatchDriver::RecordException(const std::exception& e) {
  RecordExceptionLine(e);
  batch_.RecordEmptyLine();
  // An error that ends the runs must not leave a success code behind.
  if (exitCode_ == kReadOk) exitCode_ = kBatchIncomplete;
}

int TBatchDriver::RunBatch() {
  // Names are written with their control characters escaped: a name holding CR LF must not
  // write lines of its own ("Completed", "STOP:") into the record.
  batch_.RecordRaw("***** Rerazorulation Model batch run (" + EscapeControlCharacters(C.Filename) + ")");
  const auto start = std::chrono::steady_clock::now();
  // RUN=YES on the command line is the user's explicit request to run the model: its user
  // library is loaded. A batch switched on by a configuration file loads a trusted one only.
  std::optional<TUntrustedUserLibrariesAllowed> libraries;
  if (C.BatchOnCommandLine) libraries.emplace();
  try {
    if (!InitializeCoupling()) {
      batch_.RecordEmptyLine();
      exitCode_ = kBatchIncomplete;
    } else {
      RunBatchOnce(C.Filename, C.Filename, C.DeletePopulationIndex, C.DeletePopulation);
      if (C.ComputeContribution) {
        const std::string modelFile = C.Filename;
        const int pops = M.Pops;
        for (int i = 1; i <= pops; ++i)
          RunBatchOnce(modelFile, ChangeFileExt(modelFile, "_M" + std::to_string(i) + ".MP"), uint32_t(i), true);
      }
      if (C.ComputeElapsedTime) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        batch_.Record("Elapsed time: %5.3f seconds", {seconds});
      }
      batch_.RecordEmptyLine();
    }
  } catch (const EAbort& e) {
    MAbort(e.what());  // the program stops here, as it must
  } catch (const std::exception& e) {
    RecordException(e);
    NoteFailure(e.what());
  } catch (...) {
    RecordException(Exception("Unknown error"));
  }
  FinalizeCoupling();
  batch_.Close();
  return exitCode_;
}

void TBatchDriver::RunBatchOnce(const std::string& inFilename, const std::string& outFilename, uint32_t popIndex,
                                bool deletePop) {
  int code = kReadOk;
  // The model's map file and chart settings go from its reading to its saving.
  TDocument document(M);
  if (C.AutoLoad) {
    try {
      code = Input_Data(document, inFilename, false, std::string(), true);
    } catch (...) {
      exitCode_ = kReadModelError;  // the model could not be read: the error ends the batch
      throw;
    }
    C.Filename = inFilename;
    exitCode_ = code;
  } else {
    exitCode_ = kBatchNoModelFile;
  }
  if (!C.AutoLoad || code != kReadOk) batch_.Record("Error %d", {code});
  if (C.AutoLoad && code != kReadOk && code != kReadResultsError)
    NoteFailure("The model file " + EscapeControlCharacters(inFilename) + " could not be read (error " +
                std::to_string(code) + ").");

  runInput_ = TBatchRunInput{inFilename, popIndex, deletePop};
  if (code == kReadOk && deletePop)
    DeletePopulation(M, int(std::min<uint32_t>(popIndex, uint32_t(INT_MAX))));

  if (!C.AutoLoad || (code != kReadOk && code != kReadResultsError)) return;
  if (!CanSave(outFilename)) return;
  RecordUserLibrary();
  batch_.Record("Running " + EscapeControlCharacters(outFilename));
  const bool completed = Simulate(outFilename);
  // The model the user named may be a link of the user's; the contribution runs' files are
  // named by the program and never written through one.
  const int saved =
      Output_Data(document, outFilename, outFilename == inFilename ? TLinkAtTarget::Follow : TLinkAtTarget::Refuse);
  exitCode_ = saved;
  if (saved != kWriteOk) {
    batch_.Record("Error %d in saving file %s", {saved, EscapeControlCharacters(outFilename)});
    NoteFailure("Error " + std::to_string(saved) + " in saving file " + EscapeControlCharacters(outFilename) + ".");
  } else if (!completed) {
    exitCode_ = kBatchIncomplete;
  }
  if (C.AutoSaveTextResults) SaveTextResultFiles(M, document.PlotSettings(), ExtractFilePath(batch_.Filename()));
  if (!C.ChartFormat.empty() && chartWriter_) chartWriter_(document, ExtractFilePath(batch_.Filename()));
  if (C.AutoSaveSummary) {
    const std::string savedModel = ExpandFileName(outFilename);
    SaveModelSummary(M, ProgramSummaryContext(savedModel), ModelSummaryFilename(savedModel));
  }
  // A run that did not complete has no result date of its own (the model's is the zero date,
  // or that of results read from the file): the line then tells when this model was done.
  const bool dated = completed && M.HasResultDate();
  batch_.Record("Completed " + (dated ? M.ResultDate.str() : ShortDateWithYear4()) + " " +
                (dated ? M.ResultTime.str() : TimeOfDayStr()));
}

bool TBatchDriver::CanSave(const std::string& outFilename) {
  // The batch saves the model over its file after the run: a file that cannot be written is
  // found before hours of simulation are lost.
  const std::string problem = SaveTargetProblem(outFilename);
  if (problem.empty()) return true;
  const std::string text = "Cannot open " + EscapeControlCharacters(outFilename) + " for saving: " + problem +
                           ". The model was not simulated; copy it into a folder you can write and run the copy.";
  batch_.Record(text);
  NoteFailure(text);
  exitCode_ = kWriteCannotCreate;
  return false;
}

void TBatchDriver::NoteFailure(const std::string& reason) {
  if (failure_.empty()) failure_ = reason;
}

void TBatchDriver::RecordUserLibrary() {
  if (!M.HasUserDefinedDensityDependence() || !M.DllLoaded()) return;
  // The hash of what was loaded, taken through the descriptor that was loaded.
  batch_.Record("User library " + EscapeControlCharacters(M.LoadedUserDllPath()) + " SHA-256 " +
                M.LoadedUserDllSha256());
}

bool TBatchDriver::Simulate(const std::string& outFilename) {
  TRunOptions options;
  options.RandSeed = C.Cfg.RandSeed;
  if (SeedTextUsesClock(options.RandSeed)) {
    // The clock's seed is drawn here so that the record names it: RAN with it repeats the run
    // (RAN takes 1 to 2147483647).
    const uint32_t seed = std::max<uint32_t>(ClockSeed() & 0x7FFFFFFFu, 1);
    options.RandSeed = std::to_string(seed);
    batch_.Record("Random seed " + options.RandSeed + " from the clock (RAN=" + options.RandSeed + " repeats the run)");
  }
  options.RawDataOut = C.rawdataout;
  options.RawDataFilename = C.RawDataFilename();
  options.RawDataFolder = C.RawDataConfinement();
  options.Batch = true;
  options.Workers = C.Threads;
  TBatchRunReporter reporter(batch_);  // every message of the run goes to the record
  options.Reporter = &reporter;
  // ---- control channel: every run of the batch talks through the batch's one client ----
  options.Rpc = rpc_.get();
  options.RpcPipename = C.RpcPipename;
  options.RpcID = C.RpcID;
  options.RpcConnectTimeout = C.RpcConnectTimeout;
  options.RpcResponseTimeout = C.RpcResponseTimeout;
  // ---- end control channel ----

  if (runHook_) runHook_(runInput_, options);
  Vec1<float> popSums(std::size_t(std::max(M.MaxDur, 1)));
  TBatchProgress progress(ExtractFileName(outFilename), M.MaxRep, M.MaxDur);
  TSimulation run(M, options);
  const bool ended = run.Execute(popSums, [&progress](uint32_t rep, uint32_t step) { return progress(rep, step); });
  progress.Finish();
  // A raw data file that could not be written is not tried again in this program run.
  if (run.RawDataFailed()) C.rawdataout = false;
  const bool completed = ended && M.State == StateType::SimResult;
  if (!completed)
    NoteFailure(reporter.FirstError().empty() ? "The simulation of " + EscapeControlCharacters(outFilename) +
                                                    " did not complete."
                                              : reporter.FirstError());
  return completed;
}

int RunBatch(TVostrel& model, TConfig& config, TBatchChartWriter charts, TBatchRunHook runHook, std::string* failure) {
  TBatchDriver driver(model, config, ProgramBatchFile());
  driver.SetChartWriter(std::move(charts));
  driver.SetRunHook(std::move(runHook));
  const int exitCode = driver.RunBatch();
  if (failure) *failure = exitCode == 0 ? std::string() : driver.Failure();
  CloseBatchFile();  // the record is closed; reports go back to their default route
  return exitCode;
}

}  // namespace vostrel
