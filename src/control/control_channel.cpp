/*
 * Carries the engine's run state to the modifier program and applies the modifier it sends back,
 * through a TRpcControl that is either borrowed or owned. StartSimulation builds the global record
 * and sizes the per-population record. ReportInitialState and ReportEndOfStep fill abundances into
 * that record and send it. StartTimeStep fetches the step's modifier, which CarryingCapacity and
 * MatrixAfterDensityDependence apply before storing their values for the next report. When the
 * modifier program refuses a call, the refusal is reported through the run's reporter and the call
 * returns false. The engine numbers populations, stages and matrix cells from 1, while the records
 * number them from 0.
 */
#include "control/control_channel.h"

#include <algorithm>
#include <cmath>

#include "model/vostrel.h"
#include "util/output.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

// A capacity or abundance as the unsigned whole number the records hold: rounded (halves to
// even), negatives as 0, and at most the largest 32-bit value.
uint32_t ToCardinal(double v) {
  // Written as !(v > 0) so that NaN maps to 0, as zero and negative values do.
  if (!(v > 0)) return 0;
  // The clamp comes before the cast because a double beyond the uint32_t range cannot be
  // converted; for example, 5e9 gives UINT32_MAX.
  if (v >= 4294967295.0) return UINT32_MAX;
  return uint32_t(RoundHalfEven(v));
}

}  // namespace

TControlChannel::TControlChannel(TRpcControl& rpc, TRunReporter& reporter) : rpc_(rpc), reporter_(reporter) {}

// owned_ is declared before rpc_, so it is initialized first and *owned_ already exists when rpc_
// binds to it.
TControlChannel::TControlChannel(std::unique_ptr<TRpcControl> rpc, TRunReporter& reporter)
    : owned_(std::move(rpc)), rpc_(*owned_), reporter_(reporter) {}

std::unique_ptr<TControlChannel> TControlChannel::ForRun(TRpcControl* rpc, const std::string& pipeName,
                                                         uint32_t clientId, uint32_t responseTimeout,
                                                         uint32_t connectTimeout, TRunReporter& reporter) {
  // A given client is used even when a pipe name is also set, and the channel only borrows it.
  if (rpc) return std::make_unique<TControlChannel>(*rpc, reporter);
  // With no client and no pipe name the run has no control channel, and the caller gets null.
  if (pipeName.empty()) return nullptr;
  // The new client resolves the pipe name when it is built, so a refused name raises
  // EInvalidPipeName from here.
  return std::make_unique<TControlChannel>(CreateRpcControl(pipeName, clientId, responseTimeout, connectTimeout),
                                           reporter);
}

bool TControlChannel::StartSimulation(TVostrel& model) {
  // Negative counts from the model are clamped to 0 so that the unsigned casts cannot wrap.
  const uint32_t P = uint32_t(std::max(model.Pops, 0));
  const uint32_t St = uint32_t(std::max(model.Stages(), 0));
  // The whole global record is reset so that nothing from a previous run survives, including a
  // constraints matrix that the size checks below leave unfilled.
  global_ = TRpcVostrelStateVarsGlobal{};
  global_.nPopulations = P;
  global_.nStages = St;
  global_.nYears = uint32_t(std::max(model.MaxDur, 0));
  const TCDoubleMatrix& constraints = model.ConstraintsMatrix;
  // The constraints matrix is copied only when it is St by St. Otherwise a warning is given and
  // constraintsMat stays as reset above.
  if (constraints.Rows() != St) {
    reporter_.Warning(
        "Cannot fill GlobalStateVars.ConstraintsMatrix because Model.ConstraintsMatrix.Rows <> Model.Stages");
  } else if (constraints.Columns() != St) {
    reporter_.Warning(
        "Cannot fill GlobalStateVars.ConstraintsMatrix because Model.ConstraintsMatrix.Columns <> Model.Stages");
  } else {
    global_.constraintsMat.assign(St, std::vector<double>(St, 0.0));
    // RCCells counts rows and columns from 1, and the record counts them from 0.
    for (uint32_t i = 0; i < St; ++i)
      for (uint32_t j = 0; j < St; ++j) global_.constraintsMat[i][j] = constraints.RCCells(i + 1, j + 1);
  }
  // The stage mass, breeding, relative dispersal and density-dependence lists are sent as St zeros
  // each.
  for (auto* v : {&global_.stageMass, &global_.stageBreed, &global_.stageRelDisp, &global_.stageDD}) v->assign(St, 0.0);
  global_.nCatastrophes = uint32_t(model.CatastrophesUsed());
  // The sex structure and female stage count are kept for FillAbundances, which splits each
  // population's stage counts into females and males.
  twoSexes_ = model.SexStructure == SexStructureType::TwoSexes;
  femaleStages_ = model.FemaleStages;
  pop_.Resize(P, St);
  // Clears the modifier left from a previous run; the first StartTimeStep then fetches a new one.
  modifier_.Clear();

  if (rpc_.RpcStartSimulation(global_)) return true;
  reporter_.Error("Stopping simulation early because RpcStartSimulation returned False");
  return false;
}

void TControlChannel::FillAbundances(const MatrixI& Nst, const ArrayPtrI& Nwhat) {
  // Only as many populations and stages as both the record and Nst hold are copied, so an engine
  // matrix of a different size is cut to the overlap.
  const std::size_t n = std::min<std::size_t>(pop_.Populations(), Nst.rows());
  const std::size_t s = std::min<std::size_t>(pop_.Stages(), Nst.cols());
  for (std::size_t p = 0; p < n; ++p) {
    const int32_t* row = Nst[p + 1];
    // The sums are kept in 64 bits so that many large stage counts cannot wrap, and they are
    // clamped to UINT32_MAX when stored.
    uint64_t females = 0, males = 0;
    for (std::size_t i = 0; i < s; ++i) {
      const uint32_t count = uint32_t(std::max(row[i + 1], 0));
      pop_.popAbundSt[p][i] = count;
      // With one sex, every stage counts as female. With two sexes and femaleStages_ 3, stages 0
      // to 2 are female and stage 3 onward is male.
      if (!twoSexes_ || i < femaleStages_) females += count;
      else males += count;
    }
    // The total is taken from Nwhat rather than from the stage sum, and a negative total becomes
    // 0.
    pop_.popAbundTot[p] = uint32_t(std::max(Nwhat[p + 1], 0));
    pop_.popAbundFem[p] = uint32_t(std::min<uint64_t>(females, UINT32_MAX));
    pop_.popAbundMale[p] = uint32_t(std::min<uint64_t>(males, UINT32_MAX));
  }
}

// Copies the overlap of TMatr (counted from 1) and the target; cells of `to` beyond TMatr's size
// keep their old values.
void TControlChannel::StoreMatrix(const MatrixX& TMatr, std::vector<std::vector<double>>& to) {
  const std::size_t s = std::min(to.size(), TMatr.rows());
  for (std::size_t i = 0; i < s; ++i) {
    const double* row = TMatr[i + 1];
    const std::size_t cols = std::min(to[i].size(), TMatr.cols());
    for (std::size_t j = 0; j < cols; ++j) to[i][j] = row[j + 1];
  }
}

bool TControlChannel::ReportInitialState(const MatrixI& Nst, const ArrayPtrI& Nwhat, const ArrayPtrR& KcapT,
                                         const MatrixX& TMatr) {
  // Year 0 marks the record sent below as the initial state.
  pop_.currentYear = 0;
  FillAbundances(Nst, Nwhat);
  // The loop is bounded by both the record's population count and KcapT's size.
  const std::size_t n = std::min<std::size_t>(pop_.Populations(), KcapT.size());
  for (std::size_t p = 0; p < n; ++p) {
    pop_.popK[p] = ToCardinal(KcapT[p + 1]);
    // Both stored matrices start as the same TMatr; the step callbacks later overwrite each one
    // separately.
    StoreMatrix(TMatr, pop_.popStMat[p]);
    StoreMatrix(TMatr, pop_.popStMat2[p]);
  }
  // The initial state goes through RpcStopTimeStep, the same call as the end of each step.
  if (rpc_.RpcStopTimeStep(pop_)) return true;
  reporter_.Error("Stopping simulation early because initial RpcStopTimestep returned False");
  return false;
}

bool TControlChannel::StartTimeStep() {
  // RpcStartTimeStep clears modifier_ and then fills it from the reply, so one step's changes do
  // not carry over into the next.
  if (rpc_.RpcStartTimeStep(modifier_)) return true;
  reporter_.Error("Stopping simulation early because RpcStartTimestep returned False");
  return false;
}

void TControlChannel::CarryingCapacity(int m, double& kcap) {
  // m counts from 1. An m of 0 wraps to a huge p and, like any m beyond the populations, is caught
  // by the bound check below.
  const std::size_t p = std::size_t(m - 1);
  if (p >= pop_.popK.size()) return;
  if (modifier_.ChangeK) {
    // The K list must hold one value per population. On a mismatch, kcap stays as the engine's
    // value and popK is not updated, because of the early return.
    if (modifier_.K.size() != pop_.popK.size()) {
      reporter_.RunWarning(
          Format("RPC Error: can't change K because modifier.K has %d elements, but model has %d populations",
                 {modifier_.K.size(), pop_.popK.size()}));
      return;
    }
    kcap = double(modifier_.K[p]);
  }
  // The capacity is held as a Single from here on; the report shows that value.
  pop_.popK[p] = ToCardinal(double(float(kcap)));
}

void TControlChannel::MatrixAfterDensityDependence(int m, MatrixX& TMatr) {
  const std::size_t p = std::size_t(m - 1);
  if (p >= pop_.popStMat.size()) return;
  if (modifier_.ChangeVital) {
    const std::size_t s = pop_.Stages();
    const auto& vital = modifier_.Vital;
    // Every population needs an St by St modifier matrix, and TMatr must be at least that large;
    // any mismatch leaves TMatr as the engine computed it.
    bool fits = vital.size() == pop_.popStMat.size() && vital[p].size() == s && TMatr.rows() >= s && TMatr.cols() >= s;
    // Checks each row's length, stopping at the first one that does not fit.
    for (std::size_t i = 0; fits && i < s; ++i) fits = vital[p][i].size() == s;
    if (fits) {
      // The engine's matrix is overwritten in place, so the engine goes on with the modifier's
      // vital rates.
      for (std::size_t i = 0; i < s; ++i)
        for (std::size_t j = 0; j < s; ++j) TMatr[i + 1][j + 1] = vital[p][i][j];
    } else {
      reporter_.RunWarning(Format("RPC Error: can't change vital rates because modifier.Vital is not %d x %d x %d",
                                  {pop_.popStMat.size(), s, s}));
    }
  }
  // The matrix is stored whether or not the modifier changed it, so the report holds the matrix
  // the engine goes on with.
  StoreMatrix(TMatr, pop_.popStMat[p]);
}

void TControlChannel::MatrixAfterEnvStoch(int m, const MatrixX& TMatr) {
  const std::size_t p = std::size_t(m - 1);
  // The matrix after environmental stochasticity is only stored for the report and is never
  // changed here.
  if (p < pop_.popStMat2.size()) StoreMatrix(TMatr, pop_.popStMat2[p]);
}

bool TControlChannel::ReportEndOfStep(int timeStep, const MatrixI& Nst, const ArrayPtrI& Nwhat) {
  // A negative step number is reported as year 0.
  pop_.currentYear = uint32_t(std::max(timeStep, 0));
  FillAbundances(Nst, Nwhat);
  // Only the year and abundances are refreshed here; K and both matrices in the record are the
  // values stored during the step.
  if (rpc_.RpcStopTimeStep(pop_)) return true;
  reporter_.Error("Stopping simulation early because RpcStopTimestep returned False");
  return false;
}

bool TControlChannel::StopSimulation() {
  // Errors derived from std::exception are reported here and turned into a false result.
  try {
    if (rpc_.RpcStopSimulation()) return true;
    // A batch records the refusal in its own words.
    reporter_.Error(RunningBatch ? "Simulation cancelled after simulation completed"
                                 : "Internal error: the modifier program refused the end of the simulation "
                                   "(RpcStopSimulation returned False)");
  } catch (const std::exception& e) {
    reporter_.Error(std::string("Simulation: ") + e.what());
  }
  return false;
}

}  // namespace vostrel
