#pragma once
// TControlChannel: the engine's side of the coupling to an external modifier program. A run
// with a control pipe holds one channel; the driver and its worker call it at fixed places:
//
//   StartSimulation               once, before the model is prepared
//   ReportInitialState            time 0 of every replication
//   StartTimeStep                 first thing in every time step (fetches the modifier)
//   CarryingCapacity              each population's capacity of the step, before the driver
//                                 corrects negative and very large values
//   MatrixAfterDensityDependence  each population's matrix after density dependence
//   MatrixAfterEnvStoch           ... and after environmental stochasticity
//   ReportEndOfStep               after the step's results and progress report
//   StopSimulation                once, however the run ended
//
// The channel keeps the run's global state, per-population state and modifier records. A
// refusal by the modifier program is reported here (to the run's reporter) and returned as
// false; the
// worker then throws EControlStop, which the driver catches to end the run without results.
// Errors of the transport are raised (TJsonRpc errors) and end the run as exceptions do.

#include <cstdint>
#include <memory>
#include <string>

#include "control/rpc.h"
#include "util/indexed_arrays.h"
#include "util/run_reporter.h"

namespace vostrel {

class TVostrel;

// Thrown by the engine when the modifier program refused to go on; the refusal has already
// been reported. Deliberately not a std::exception, so that only the driver's own handler
// takes it.
struct EControlStop {};

class TControlChannel {
 public:
  // Messages go to `reporter` (not owned, the run's).
  TControlChannel(TRpcControl& rpc, TRunReporter& reporter);  // rpc not owned (the program's long-lived client)
  TControlChannel(std::unique_ptr<TRpcControl> rpc, TRunReporter& reporter);

  // The channel a run's options ask for: through `rpc` when given (not owned), else through
  // a client of its own when `pipeName` is not empty; null without a control pipe. Raises
  // TJsonRpc::EInvalidPipeName for a refused name.
  static std::unique_ptr<TControlChannel> ForRun(TRpcControl* rpc, const std::string& pipeName, uint32_t clientId,
                                                 uint32_t responseTimeout, uint32_t connectTimeout,
                                                 TRunReporter& reporter);

  // Fills the global state from the model, sizes the per-population state and announces the
  // run.
  bool StartSimulation(TVostrel& model);
  // Reports time 0: abundances, capacities (KcapT) and, for every population, TMatr as both
  // of its matrices.
  bool ReportInitialState(const MatrixI& Nst, const ArrayPtrI& Nwhat, const ArrayPtrR& KcapT, const MatrixX& TMatr);
  // Clears the modifier and fetches the one of this step.
  bool StartTimeStep();
  // Population m's capacity of the step: replaced by the modifier's (ChangeK), then kept for
  // the report. A K list of the wrong length is reported and ignored.
  void CarryingCapacity(int m, double& kcap);
  // Replaces TMatr by the modifier's matrix of population m (ChangeVital), then keeps it for
  // the report as the matrix after density dependence.
  void MatrixAfterDensityDependence(int m, MatrixX& TMatr);
  void MatrixAfterEnvStoch(int m, const MatrixX& TMatr);
  // Reports the state after time step `timeStep`.
  bool ReportEndOfStep(int timeStep, const MatrixI& Nst, const ArrayPtrI& Nwhat);
  // Announces the end of the run. Never raises: a false result or an error is reported.
  bool StopSimulation();

  const TRpcVostrelStateVarsGlobal& Global() const { return global_; }
  const TRpcVostrelStateVarsPop& PopState() const { return pop_; }
  const TRpcVostrelModifier& Modifier() const { return modifier_; }

 private:
  void FillAbundances(const MatrixI& Nst, const ArrayPtrI& Nwhat);
  static void StoreMatrix(const MatrixX& TMatr, std::vector<std::vector<double>>& to);

  std::unique_ptr<TRpcControl> owned_;
  TRpcControl& rpc_;
  TRunReporter& reporter_;
  TRpcVostrelStateVarsGlobal global_;
  TRpcVostrelStateVarsPop pop_;
  TRpcVostrelModifier modifier_;
  bool twoSexes_ = false;
  uint32_t femaleStages_ = 0;
};

}  // namespace vostrel
