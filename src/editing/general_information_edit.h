#pragma once
// TGeneralInformationEdit: the logic of the general information dialog: the title, the four
// comment lines, the map features file of the document, replications, duration, the time
// step and "Ignore constraints". Apply sets InputChanged for each changed value and marks
// every stage matrix changed when "Ignore constraints" changed.

#include <string>
#include <vector>

#include "editing/field_check.h"

namespace vostrel {

class TVostrel;
class TDocument;

inline constexpr int kMaxCommentLines = 4;

struct TGeneralInformationEdit {
  std::string Title;
  std::string Comment;  // the comment lines joined by "\n"
  std::string MapFile;
  int32_t MaxRep = 1;
  int32_t MaxDur = 1;
  std::string TimeStepSize;  // internal number format, may be empty
  std::string TimeStepUnits;
  bool Override = false;

  static TGeneralInformationEdit Load(const TDocument& document);
  // True when anything changed. A different map file resets the map's circle scale to 1.
  bool Apply(TDocument& document) const;
};

// The units a time step may have.
const std::vector<std::string>& TimeStepUnitNames();
// The comment lines of a text ("\n", "\r\n" or "\r" ends a line).
std::vector<std::string> CommentLines(const std::string& text);
// A comment text of at most four lines.
bool CommentFits(const std::string& text);

// "This value must be between 0 and MAX" (replications), "... between 1 and MAX" (duration),
// both whole numbers; the time step "This value must be between 0 and 99999" or empty.
std::string CheckReplications(TTypedNumber value, int maxRep);
std::string CheckDuration(TTypedNumber value, int maxDur);
std::string CheckTimeStepSize(const std::string& text);

}  // namespace vostrel
