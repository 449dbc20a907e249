/*
 * Load copies the document's general fields into the edit struct, turning the comment into
 * "\n"-joined lines and the no-map placeholder into an empty text. Apply writes back only the
 * fields that differ and sets InputChanged once if any did. Comments are compared as lists of
 * lines, so a change of line endings or of trailing empty lines alone is no change. The free
 * functions split and count comment lines and check the typed replications, duration and time
 * step.
 */
#include "editing/general_information_edit.h"

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/header.h"
#include "util/strutil.h"

namespace vostrel {

TGeneralInformationEdit TGeneralInformationEdit::Load(const TDocument& document) {
  const TVostrel& m = document.Model();
  TGeneralInformationEdit e;
  e.Title = m.Title;
  std::string comment;
  // Lines are joined with "\n", with none before the first.
  for (const std::string& line : CommentLines(m.Comment())) comment += (comment.empty() ? "" : "\n") + line;
  e.Comment = comment;
  // The file's placeholder for "no map" is shown as nothing.
  e.MapFile = document.MapFile() == kNoMapFile ? std::string() : document.MapFile();
  e.MaxRep = m.MaxRep;
  e.MaxDur = m.MaxDur;
  e.TimeStepSize = m.TimeStepSize;
  e.TimeStepUnits = m.TimeStepUnits;
  e.Override = m.Override;
  return e;
}

bool TGeneralInformationEdit::Apply(TDocument& document) const {
  TVostrel& m = document.Model();
  bool changed = false;
  auto set = [&changed](auto& field, const auto& value) {
    if (field == value) return;
    field = value;
    changed = true;
  };
  set(m.Title, Title);
  const std::vector<std::string> lines = CommentLines(Comment);
  std::string crlf;
  // The model keeps "\r\n" between lines; lines after kMaxCommentLines are dropped.
  for (std::size_t i = 0; i < lines.size() && i < std::size_t(kMaxCommentLines); ++i)
    crlf += (i ? "\r\n" : "") + lines[i];
  // Comparing line lists makes "a\nb" equal to "a\r\nb", so only a real change of text calls
  // SetComment.
  if (CommentLines(m.Comment()) != CommentLines(crlf)) {
    m.SetComment(crlf);
    changed = true;
  }
  set(m.MaxRep, MaxRep);
  set(m.MaxDur, MaxDur);
  set(m.TimeStepSize, TimeStepSize);
  set(m.TimeStepUnits, TimeStepUnits);
  if (m.Override != Override) {
    m.Override = Override;
    m.SetAllMatrixChanged(true);
    changed = true;
  }
  // Load turns the stored placeholder into an empty text, so an empty field left as it was does
  // not count as a new map file.
  if (Load(document).MapFile != MapFile) {
    document.SetMapFile(MapFile);
    document.SetMapScale(1.0f);
    changed = true;
  }
  if (changed) m.InputChanged = true;
  return changed;
}

const std::vector<std::string>& TimeStepUnitNames() {
  static const std::vector<std::string> names{"years", "months", "days"};
  return names;
}

std::vector<std::string> CommentLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // A "\r\n" pair ends one line, not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool CommentFits(const std::string& text) {
  int breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Breaks are counted the way CommentLines splits, so four lines need three breaks; a trailing
    // break also counts, so four lines ending in a newline do not fit.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++breaks;
  }
  return breaks < kMaxCommentLines;
}

std::string CheckReplications(TTypedNumber value, int maxRep) {
  return CheckWholeRange(value, 0, maxRep, RangeMessage("This value must be ", 0, maxRep));
}

std::string CheckDuration(TTypedNumber value, int maxDur) {
  return CheckWholeRange(value, 1, maxDur, RangeMessage("This value must be ", 1, maxDur));
}

std::string CheckTimeStepSize(const std::string& text) {
  // A blank or all-whitespace time step is accepted.
  if (Trim(text).empty()) return {};
  return CheckRange(ParseRegionalNumber(text), 0, 99999, "This value must be between 0 and 99999");
}

}  // namespace vostrel
