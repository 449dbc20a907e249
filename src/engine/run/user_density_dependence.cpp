#include "engine/run/user_density_dependence.h"

#include <algorithm>
#include <cstring>

#include "config/capacity.h"
#include "engine/run/sim_worker.h"
#include "model/user_dll_file.h"
#include "model/vostrel.h"
#include "util/errors.h"
#include "util/run_reporter.h"
#include "util/textfile.h"

namespace vostrel {

std::string UserDDErrorText(const char* buffer) {
  return Cp1252ToUtf8(std::string(buffer, strnlen(buffer, kUserDDMessageSize)));
}

void TSimWorker::UserDefinedDensityDependence(int m) {
  if (Replication == 1 && TimeStep == 1 && m == 1)
    Reporter.RunWarning("Using user-defined density dependence function");

  const TComputeDensityDependenceProc compute = M.ComputeDensityDependence();
  const TPopulation& pop = M.PopList.Item(m);
  if (!compute) throw EAssertionFailed("User-defined density dependence: the user library is not loaded");
  if (pop.UserDefinedValues().size() != std::size_t(M.UserParameterCount()))
    throw EAssertionFailed("User-defined density dependence: population " + std::to_string(m) + " has " +
                           std::to_string(pop.UserDefinedValues().size()) + " user parameters, the user library " +
                           std::to_string(M.UserParameterCount()));

  // The library addresses rows and columns from its first element: stage 1.
  const int St = S.Stages;
  double* matrixRows[MaxMaxStages];
  const double* constraintRows[MaxMaxStages];
  for (int i = 1; i <= St; ++i) {
    matrixRows[i - 1] = TMatr[i] + 1;
    constraintRows[i - 1] = M.ConstraintsMatrix.Row(uint32_t(i)) + 1;
  }

  compute(uint32_t(Replication), uint32_t(std::max(S.MaxRep, 0)), uint32_t(TimeStep), uint32_t(S.MaxDur),
          uint32_t(m), uint32_t(St), int32_t(M.SexStructure), M.FemaleStages, int32_t(M.MatingSystem),
          S.averageMates, M.StWeight.data() + 1, S.StageExclude.data() + 1, S.StageBasisForDD.data() + 1,
          S.StageBreeding.data() + 1, int32_t(M.DDacting), int32_t(M.DDBasis), double(pop.R), double(KcapT[m]),
          Nwhat[m], Nst[m] + 1, constraintRows, pop.UserDefinedValues().data(), matrixRows, &Diag.userDDErrorCode,
          Diag.userDDErrorMsg);
  ResetFloatingPointAfterLibrary();

  // A negative code is a warning, shown once; 1 is kept for the end of the run; 2 or more also
  // lets no further replication start.
  if (Diag.userDDErrorCode < 0) {
    Reporter.RunWarning(UserDDErrorText(Diag.userDDErrorMsg));
    Diag.userDDErrorCode = 0;
    std::memset(Diag.userDDErrorMsg, 0, sizeof Diag.userDDErrorMsg);
  } else if (Diag.userDDErrorCode >= 2) {
    interrupted = true;
  }
}

}  // namespace vostrel
