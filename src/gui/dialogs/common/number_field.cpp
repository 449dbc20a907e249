/*
 * A line edit whose number is parsed from its regional text only when asked for. SetNumber
 * remembers the exact value shown, so an untouched field gives it back unrounded. Check adds the
 * optional range, checking whole numbers or any numbers.
 */
#include "gui/dialogs/common/number_field.h"

#include <QValidator>

#include "util/strutil.h"

namespace vostrel {

namespace {

// Refuses a minus that is not the sign of an exponent; everything else is checked on OK,
// so that a half-typed number is never in the way.
class TNoMinusValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    for (int i = 0; i < input.size(); ++i)
      if (input[i] == '-' && (i == 0 || (input[i - 1] != 'e' && input[i - 1] != 'E'))) return Invalid;
    return Acceptable;
  }
};

}  // namespace

TNumberField::TNumberField(QWidget* parent) : QLineEdit(parent) { SetAllowNegative(false); }

void TNumberField::SetAllowNegative(bool allow) {
  FAllowNegative = allow;
  // A null validator drops the minus check entirely; the new validator is parented to the field.
  setValidator(allow ? nullptr : new TNoMinusValidator(this));
}

void TNumberField::SetRange(double min, double max, const std::string& message) {
  FHasRange = true;
  FMin = min;
  FMax = max;
  FMessage = message;
}

TTypedNumber TNumberField::Number() const {
  // The shown text may be a shorter form of the value, so the stored value is returned while the
  // text is unchanged; once the text is edited it is parsed instead.
  if (FHasShown && text() == FShownText) return FShownValue;
  return ParseRegionalNumber(text().toStdString());
}

std::string TNumberField::Check() const {
  if (!FHasRange) return Number() ? std::string() : NotANumberMessage(text().toStdString());
  return FWhole ? CheckWholeRange(Number(), FMin, FMax, FMessage) : CheckRange(Number(), FMin, FMax, FMessage);
}

void TNumberField::SetNumber(double value) {
  FShownText = QString::fromStdString(StdFloatToStr(value));
  FShownValue = value;
  FHasShown = true;
  setText(FShownText);
}

void TNumberField::SetInternalText(const std::string& text) {
  setText(QString::fromStdString(InternalFloatStrToRegionalStr(Trim(text))));
}

std::string TNumberField::InternalText() const {
  const std::string t = Trim(text().toStdString());
  return IsRegionalNumber(t) ? RegionalStrToInternalStr(t) : t;
}

}  // namespace vostrel
