// The chart scale file reader on any bytes, followed by saving what it read (the save of
// a model writes these settings back) and reading that again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "results/scale_file.h"
#include "results/scale_info.h"
#include "util/errors.h"

using namespace vostrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FuzzInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("model.SCL", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    TPlotSettings settings;
    LoadScaleFile(settings, path);
    const std::string again = fuzz::FuzzInit() + "again.SCL";
    SaveScaleFile(settings, again);
    TPlotSettings reread;
    LoadScaleFile(reread, again);
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const std::exception&) {
  }
  return 0;
}
