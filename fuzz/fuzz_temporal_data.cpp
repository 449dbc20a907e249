// The temporal data file readers on any bytes. The first byte picks the reader: a table of
// reals (vital rates, dispersal and the like), a table of whole numbers (carrying
// capacities) or a catastrophe probability file; the rest is the file. Lookups past the
// table's ends follow a successful read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "model/temporal_data_table.h"
#include "model/temporal_probability_data.h"
#include "util/errors.h"

using namespace vostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FuzzInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string path =
      fuzz::WriteInput("data.KCH", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  bool corrected = false;
  try {
    switch (data[0] % 3) {
      case 0: {
        TTemporalChangeData table;
        table.LoadFromFile(path, corrected);
        const uint32_t last = table.GetLastTimestep(), cols = table.GetLastStage();
        (void)table.GetTimeStageValue(last + 1, cols + 1);
        (void)table.AllZero();
        (void)table.AllNotEqualTo(1.0f);
        break;
      }
      case 1: {
        TTemporalChangeDataI table;
        table.LoadFromFile(path, corrected);
        (void)table.GetTimeStageValue(table.GetLastTimestep() + 1, table.GetLastStage() + 1);
        break;
      }
      default: {
        TTemporalProbabilityData table;
        table.LoadFromFile(path, corrected);
        const uint32_t last = table.LastIndex();
        (void)table.GetProbSinceLast(last + 1);
        (void)table.GetProbSinceTime0(last + 1);
        (void)table.AllZero();
        break;
      }
    }
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const std::exception&) {
  }
  return 0;
}
