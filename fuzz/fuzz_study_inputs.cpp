// The inputs of studies and analyses that come from others, on any bytes. The first byte picks
// the reader: an ensemble study description (JSON), a file of observed counts, or a matrix in a
// CSV file, which is then analysed whole when it is small.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/matrix/matrix_analysis.h"
#include "engine/matrix/matrix_csv.h"
#include "ensemble/calibration.h"
#include "ensemble/study.h"
#include "fuzz_support.h"
#include "util/errors.h"

using namespace vostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FuzzInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    std::string error;
    switch (data[0] % 3) {
      case 0: {
        TStudy study;
        if (ReadStudy(fuzz::WriteInput("study.json", bytes), study, error)) (void)study.Runs();
        break;
      }
      case 1: {
        std::vector<TObservation> observations;
        // A model of 50 time steps and 8 populations: wider than most, so the limits are tried too.
        if (ReadObservations(fuzz::WriteInput("counts.csv", bytes), {50, 8}, observations, error))
          (void)TrajectoryDistance(observations, [](int population, int time) { return double(population + time); });
        break;
      }
      default: {
        TMatrixAnalysisInput input;
        if (ReadMatrixCsv(fuzz::WriteInput("matrix.csv", bytes), input.Matrix) && input.Matrix.n <= 12) {
          input.Split = SplitFirstRow(input.Matrix);
          (void)MatrixAnalysisReport(input, AnalyseMatrix(input), true);
        }
        break;
      }
    }
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const std::exception&) {
  }
  return 0;
}
