#pragma once
// The batch driver: the job of a batch run from its first record line to its last. It reads
// the model named on the command line, optionally deletes one population, runs the
// simulation headless (the driver is called directly, with the terminal progress display as
// its callback), saves the model with its results over its own file, writes the text result
// files and (option SUMMARY) the model summary beside the saved model, and with
// COMPUTE_CONTRIBUTION repeats the run once without each population, saving each to its own
// file. Every message of the run lands in the batch record.
//
// Charts of the results (the option CHARTS) are drawn by a writer the program hands in, so
// that the batch does not depend on the chart layer above it.
//
// The process exit code is the code of the last read or save (result_codes.h), with three
// additions so that a script never takes a failed batch for a good one: kBatchNoModelFile,
// kBatchIncomplete and kBatchNoRecordFile.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace vostrel {

class TVostrel;
class TDocument;
class TConfig;
class TBatchFile;
class TRpcControl;

// No model file was named on the command line (the record says "Error 0").
inline constexpr int kBatchNoModelFile = 1;
// The last model was saved but its simulation did not complete (preparation failed, the
// control channel refused), or an unexpected error ended the batch.
inline constexpr int kBatchIncomplete = 13;
// No record file could be claimed; nothing ran.
inline constexpr int kBatchNoRecordFile = 14;

// Writes the charts of the model's results into a folder; raises EInOutError for a file that
// cannot be written.
using TBatchChartWriter = std::function<void(TDocument& document, const std::string& folder)>;

// What one run of a batch simulates: the model file read and the population deleted first.
struct TBatchRunInput {
  std::string Model;
  uint32_t PopIndex = 0;
  bool DeletePop = false;
};
// Called before each run with its input and options, which it may change (a run spread over
// the processes of a job announces itself to the others and joins them).
struct TRunOptions;
using TBatchRunHook = std::function<void(const TBatchRunInput& input, TRunOptions& options)>;

class TBatchDriver {
 public:
  // `model`: the program's model record; `batch`: the claimed record file.
  TBatchDriver(TVostrel& model, TConfig& config, TBatchFile& batch);
  ~TBatchDriver();
  TBatchDriver(const TBatchDriver&) = delete;
  TBatchDriver& operator=(const TBatchDriver&) = delete;

  // All runs of the batch, then the closing lines; closes the record file. The exit code.
  int RunBatch();
  // Reads `inFilename`, optionally deletes population `popIndex`, runs the simulation and
  // saves the model with its results to `outFilename`.
  void RunBatchOnce(const std::string& inFilename, const std::string& outFilename, uint32_t popIndex, bool deletePop);

  int ExitCode() const { return exitCode_; }
  // Why the batch failed, in a sentence for the terminal: the first failure it met. Empty
  // when nothing failed.
  const std::string& Failure() const { return failure_; }
  // Called after the text result files when the configuration asks for charts.
  void SetChartWriter(TBatchChartWriter writer) { chartWriter_ = std::move(writer); }
  void SetRunHook(TBatchRunHook hook) { runHook_ = std::move(hook); }

 private:
  // The coupling to an external modifier program (control pipe configured): announced and
  // initialised before the runs, finalised after them. Without a pipe both do nothing and
  // InitializeCoupling answers true.
  bool InitializeCoupling();
  void FinalizeCoupling();
  // One headless run of the model as loaded; true when it completed with results.
  bool Simulate(const std::string& outFilename);
  // "User library PATH SHA-256 HEX" when the run uses a loaded user library.
  void RecordUserLibrary();
  void RecordExceptionLine(const std::exception& e);  // "Exception ..." alone
  void RecordException(const std::exception& e);      // ... and the empty line; a failure code
  // False after a record line when the model could not be saved to `outFilename`.
  bool CanSave(const std::string& outFilename);
  void NoteFailure(const std::string& reason);  // the first one is kept

  TVostrel& M;
  TConfig& C;
  TBatchFile& batch_;
  std::unique_ptr<TRpcControl> rpc_;  // the coupling's client, shared by all runs of the batch
  TBatchChartWriter chartWriter_;
  TBatchRunHook runHook_;
  TBatchRunInput runInput_;  // of the run in progress
  int exitCode_ = 0;
  std::string failure_;
};

// The batch of the program: runs it on the program's record file. The exit code; `failure`
// receives why a failed batch failed (TBatchDriver::Failure).
int RunBatch(TVostrel& model, TConfig& config, TBatchChartWriter charts = {}, TBatchRunHook runHook = {},
             std::string* failure = nullptr);

}  // namespace vostrel
