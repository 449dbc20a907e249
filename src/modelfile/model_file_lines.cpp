/*
 * Implements the line source and failure reporting of TModelFileLines. Next returns a given-back
 * line before reading on; Fail builds an EModelFileError from the current section's message and
 * code, the location from Where, and the reason.
 */
#include "modelfile/model_file_lines.h"

#include "util/file_safety.h"

namespace vostrel {

std::string TModelFileLines::Next() {
  if (pending_) {
    std::string line = std::move(*pending_);
    pending_.reset();
    return line;
  }
  // Running out of lines fails rather than returning an empty line; a line number of 0 means
  // nothing has been read yet.
  if (file_.Eof()) Fail(file_.LineNumber() == 0 ? "the file is empty" : "the file ends before the section does");
  return file_.ReadLine();
}

std::string TModelFileLines::Where() const {
  const std::string line = file_.LineNumber() == 0 ? std::string() : "line " + std::to_string(file_.LineNumber());
  if (file_.Path().empty()) return line;
  const std::string file = "file \"" + EscapeControlCharacters(file_.Path()) + "\"";
  return line.empty() ? file : file + ", " + line;
}

void TModelFileLines::Fail(const std::string& why) const {
  const std::string where = Where();
  // The error counts as located only when Where found a file or a line number.
  throw EModelFileError(section_ + (where.empty() ? std::string() : " (" + where + ")") +
                            (why.empty() ? std::string() : ": " + why),
                        sectionCode_, !where.empty());
}

}  // namespace vostrel
