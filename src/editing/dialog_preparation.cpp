/*
 * Calls Convert with the model's own file name; any std::exception marks the model NoData, shows
 * its text through ErrorMsg and gives false.
 */
#include "editing/dialog_preparation.h"

#include <exception>

#include "engine/preparation/preparation.h"
#include "model/vostrel.h"
#include "util/output.h"

namespace vostrel {

bool PrepareAfterEdit(TVostrel& model) {
  try {
    Convert(model, model.Filename());
    return true;
  } catch (const std::exception& e) {
    model.State = StateType::NoData;
    ErrorMsg(e.what());
    return false;
  }
}

}  // namespace vostrel
