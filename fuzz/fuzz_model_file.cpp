// The model file reader on any bytes: a whole file, results block included, read into a
// model of small capacity. Every outcome but a crash, a hang or a leak is an answer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_reader.h"
#include "util/errors.h"

using namespace vostrel;

namespace {

CapacityLimits FuzzCapacity() {
  CapacityLimits c;
  c.MaxPops = 20;
  c.MaxStages = 8;
  c.MaxMats = 5;
  c.MaxMaxDur = 200;
  c.MaxMaxRep = 2000;
  c.MaxPopMan = 50;
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::FuzzInit();
  fuzz::CopyExampleDataFiles();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static TVostrel model(FuzzCapacity());
  const std::string path = fuzz::WriteInput("model.mp", std::string_view(reinterpret_cast<const char*>(data), size));
  TDocument document(model);
  try {
    Input_Data(document, path, false, std::string(), true);
  } catch (const EAssertionFailed&) {
    throw;  // a broken invariant is a finding
  } catch (const std::exception&) {
  } catch (const EAbort&) {
  }
  fuzz::RestoreProcessState();
  return 0;
}
