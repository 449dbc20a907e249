/*
 * Reads and writes the management-action section. ReadManagementActions reads the count line, then
 * hands each following line and the file's version to ParsePopManLine, which takes the fields in
 * file order through TWords and fills one TPopMan. Fields added in later versions are read only
 * when the version has them; older lines get defaults instead. WriteManagementActions writes the
 * count, then one PopManLine per action.
 */
#include "modelfile/management_section.h"

#include "model/pop_man.h"
#include "model/vostrel.h"
#include "modelfile/file_fields.h"

namespace vostrel {

namespace {

// The blank-separated words of one action line.
class TWords {
 public:
  explicit TWords(const std::string& line) : rest_(line) {}
  // Each call takes the word after those already taken from rest_; a missing or malformed word
  // makes it return false.
  bool Integer(int32_t& value) { return ReadInteger(GetNextWord(rest_), value); }
  bool Number(double& value) { return ReadNumber(GetNextWord(rest_), value); }
  bool More() const { return !Trim(rest_).empty(); }

 private:
  std::string rest_;
};

// An ordinal read from the file, or the first member when it names none.
template <class E>
E Ordinal(int32_t value, int32_t count) {
  // A value outside 0..count-1 becomes member 0: for example, a manage value of 7 with count 3
  // gives member 0, never an undefined enumerator.
  return value >= 0 && value < count ? E(value) : E(0);
}

std::string Padded(int64_t value, int width) { return StrWD(double(value), width, 0); }

}  // namespace

bool ParsePopManLine(const std::string& line, int version, TPopMan& action) {
  TWords words(line);
  int32_t active, manage, when, amount, condition;
  double prop = 0.0;
  // The fifteen fields that every version has must all be present and readable; if any one is
  // missing, the whole line fails.
  if (!words.Integer(active) || !words.Integer(manage) || !words.Integer(action.BegPop) ||
      !words.Integer(action.EndPop) || !words.Integer(action.BegTime) || !words.Integer(action.EndTime) ||
      !words.Integer(action.Period) || !words.Integer(when) || !words.Integer(amount) ||
      !words.Integer(action.Number) || !words.Number(prop) || !words.Integer(action.BegStage) ||
      !words.Integer(action.EndStage) || !words.Integer(condition) || !words.Integer(action.CondAbundL))
    return false;
  action.Active = active != 0;
  action.Manage = Ordinal<PopManageKind>(manage, 3);
  // Only the value 1 selects AfterMig (and, below, ManProp); any other number selects the other
  // kind.
  action.When = when == 1 ? PopManTimeKind::AfterMig : PopManTimeKind::BefMig;
  action.Amount = amount == 1 ? PopManAmountKind::ManProp : PopManAmountKind::ManNumb;
  action.Prop = float(prop);
  action.Condition = Ordinal<PopManCondKind>(condition, 5);
  // Files before 3.4 hold one abundance bound, so the high bound equals the low one unless a
  // version-3.4 line gives its own.
  action.CondAbundH = action.CondAbundL;
  if (version >= 34 && !words.Integer(action.CondAbundH)) return false;
  int32_t fromAllStages = 0;
  if (version >= 36 && !words.Integer(fromAllStages)) return false;
  action.FromAllStages = fromAllStages != 0;
  action.CondQuant2 = 0.0;
  action.CondFuncN1 = action.CondFuncN2 = 0;
  int32_t stageAbund = 0, popAbund = 0;
  // From 3.7 the five extra fields are optional as a group: a line that ends earlier keeps the
  // zero defaults, but a line that starts them must give all five.
  if (version >= 37 && words.More()) {
    if (!words.Number(action.CondQuant2) || !words.Integer(action.CondFuncN1) ||
        !words.Integer(action.CondFuncN2) || !words.Integer(stageAbund) || !words.Integer(popAbund))
      return false;
  }
  action.StageAbund = Ordinal<TStageAbund>(stageAbund, 3);
  action.PopAbund = Ordinal<TPopAbund>(popAbund, 3);
  return true;
}

// Always writes every field of the newest version, in the order ParsePopManLine reads them,
// whatever version the action was read from.
std::string PopManLine(const TPopMan& a) {
  std::string line = a.Active ? "1" : "0";
  auto add = [&line](const std::string& field) {
    line += ' ';
    line += field;
  };
  add(Padded(int(a.Manage), 1));
  for (int32_t value : {a.BegPop, a.EndPop, a.BegTime, a.EndTime, a.Period}) add(Padded(value, 3));
  add(Padded(int(a.When), 1));
  add(Padded(int(a.Amount), 1));
  add(Padded(a.Number, 1));
  add(StoredValueText(a.Prop, 6, 4));
  add(Padded(a.BegStage, 2));
  add(Padded(a.EndStage, 2));
  add(Padded(int(a.Condition), 1));
  add(IntStr(a.CondAbundL));
  add(IntStr(a.CondAbundH));
  add(IntStr(a.FromAllStages ? 1 : 0));
  add(StoredValueText(a.CondQuant2, 6, 4));
  add(IntStr(a.CondFuncN1));
  add(IntStr(a.CondFuncN2));
  add(IntStr(int(a.StageAbund)));
  add(IntStr(int(a.PopAbund)));
  return line;
}

void ReadManagementActions(TModelFileLines& in, TVostrel& model, bool stageOnly) {
  in.SetSection(kMsgStageData);
  // Files before 2.2 have no such section; the model's actions stay as they are.
  if (!in.From(22)) return;
  int32_t count = 0;
  if (!ReadLeadingInteger(in.Next(), count) || count < 0)
    in.Fail("the line does not start with the number of management actions");
  // Checked even with stageOnly, before any action line is read.
  if (count > model.MaxPopMan()) FailRead("Error: too many management actions");
  if (!stageOnly) model.SetNPopManage(count);
  for (int i = 1; i <= count; ++i) {
    // Each line is consumed even with stageOnly, so the next section starts on its own first line.
    std::string line = in.Next();
    if (!stageOnly && !ParsePopManLine(line, in.Version(), model.PopManList.Items(i)))
      in.Fail("management action " + std::to_string(i) + " cannot be read");
  }
}

void WriteManagementActions(TextFileWriter& out, const TVostrel& model) {
  out.WriteLine(IntStr(model.NPopManage()) + " (pop mgmnt)");
  for (int i = 1; i <= model.NPopManage(); ++i) out.WriteLine(PopManLine(model.PopManList.Item(i)));
}

}  // namespace vostrel
