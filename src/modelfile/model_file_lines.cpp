#include "modelfile/model_file_lines.h"

namespace vostrel {

std::string TModelFileLines::Next() {
  if (pending_) {
    std::string line = std::move(*pending_);
    pending_.reset();
    return line;
  }
  if (file_.Eof()) Fail();
  return file_.ReadLine();
}

}  // namespace vostrel
