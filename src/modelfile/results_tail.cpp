#include "modelfile/results_tail.h"

#include <algorithm>

#include "model/vostrel.h"
#include "modelfile/file_fields.h"
#include "modelfile/results_block.h"
#include "util/file_safety.h"
#include "util/output.h"

namespace vostrel {

namespace {

constexpr const char* kResultsKey = "Simulation results";

// Removes at most `count` blanks from the end (or the start) of a text.
std::string StripBlanks(std::string text, int count, bool atEnd) {
  for (int i = 0; i < count && !text.empty(); ++i) {
    if (atEnd && text.back() == ' ') text.pop_back();
    else if (!atEnd && text.front() == ' ') text.erase(0, 1);
    else break;
  }
  return text;
}

// "DATE TIME" of the results line; a stamp shorter than 11 characters changes nothing.
void TakeResultStamp(const std::string& stamp, TVostrel& model) {
  if (stamp.size() < 11) return;
  std::size_t blank = stamp.find(' ');
  model.ResultDate = StripBlanks(stamp.substr(0, blank), 2, true);
  model.ResultTime = blank == std::string::npos ? std::string() : StripBlanks(stamp.substr(blank + 1), 2, false);
}

// The replication line and the checks that decide whether results can be held at all.
int ReadReplicationsAndCheck(TModelFileLines& in, TVostrel& model, bool& readOk) {
  int32_t replications = 0;
  readOk = ReadLeadingInteger(in.Next(), replications);
  if (!readOk) return kReadOk;
  model.Replication = replications;
  model.ResultSeed = 0;  // the file does not keep the seed
  int code = kReadOk;
  if (model.MaxRep < 0 || model.MaxRep > model.MaxMaxRep() || replications < 0 || replications > model.MaxMaxRep()) {
    WinComplain("Only input data can be loaded (too many replications)");
    code = kReadResultsTooManyReplications;
  }
  if (model.MaxDur < 1 || model.MaxDur > model.MaxMaxDur()) {
    WinComplain("Only input data can be loaded (duration too large)");
    code = kReadResultsDurationTooLarge;
  }
  return code;
}

}  // namespace

void ReadThresholds(TModelFileLines& in, TVostrel& model) {
  in.SetSection(kMsgInputData);
  model.ExtinctThr = InternalStrToFloatDef(in.Next(), 0.0);
  model.ExplodeThr = InternalStrToFloatDef(in.Next(), 0.0);
  int32_t stepSize = 0;
  if (!ReadInteger(in.Next(), stepSize) || stepSize < 0 || stepSize > 255)
    in.Fail("the bin size must be a whole number from 0 to 255");
  model.StepSize = uint8_t(stepSize == 0 ? 1 : stepSize);
  // Every file goes on with "-End of file-" or a results block.
  if (in.AtEnd()) in.Fail("the file ends before \"-End of file-\" or the results");
}

int ReadResultsTail(TModelFileLines& in, TVostrel& model, TPlotSettings& settings, const std::string& filename) {
  std::string line = in.Next();
  if (line.size() < 19 || line.substr(0, 18) != kResultsKey || model.State != StateType::InputD) return kReadOk;
  TakeResultStamp(line.substr(19), model);
  bool readOk = false;
  int code = kReadOk;
  try {
    code = ReadReplicationsAndCheck(in, model, readOk);
    if (code != kReadOk) return code;
    if (readOk) {
      Display("Loading results.  Please wait ... ");
      readOk = ReadResultsBlock(in, model, settings);
    }
  } catch (const EModelFileError&) {
    readOk = false;  // the file ended inside the results
  }
  if (!readOk) {
    WinComplain("Error in loading results from file: " + EscapeControlCharacters(filename));
    code = kReadResultsError;
  }
  model.DnLevelChanged = model.UpLevelChanged = false;
  if (code == kReadOk) {
    model.State = StateType::SimResult;
    model.InputChanged = false;
  }
  return code;
}

int WriteModelFileTail(TextFileWriter& out, const TVostrel& model, const TPlotSettings& settings,
                       TYesNoPrompt saveResults, const std::string& filename) {
  int code = kWriteOk;
  if (model.State == StateType::SimResult && !model.InputChanged) {
    out.WriteLine(StoredValueText(model.DnLevel, 3, 1));
    out.WriteLine(StoredValueText(model.UpLevel, 3, 1));
    out.WriteLine(IntStr(model.StepSize));
    code = WriteResultsBlock(out, model, settings, saveResults, filename);
  } else {
    int decimals = std::max({1, SignificantDecimalPlaces(3, model.ExtinctThr), SignificantDecimalPlaces(3, model.ExplodeThr)});
    out.WriteLine(StoredValueText(model.ExtinctThr, 1, decimals));
    out.WriteLine(StoredValueText(model.ExplodeThr, 1, decimals));
    out.WriteLine(IntStr(model.StepSize));
  }
  out.WriteLine(kEndOfFileLine);
  return code;
}

}  // namespace vostrel
