#include "modelfile/results_block.h"

#include "modelfile/result_codes.h"

namespace vostrel {

bool ReadResultsBlock(TModelFileLines& /*in*/, TVostrel& /*model*/) { return false; }

int WriteResultsBlock(TextFileWriter& /*out*/, TVostrel& /*model*/, TYesNoPrompt /*saveResults*/,
                      const std::string& /*filename*/) {
  return kWriteOk;
}

}  // namespace vostrel
