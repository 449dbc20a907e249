#pragma once
// TNumberField: a one-line field for a number typed and shown in the user's regional format.
// It refuses a typed minus sign where negative values are not allowed (a minus in an exponent
// is still accepted), knows its limits and the message that refuses a value beyond them, and
// gives the value in the internal format for the model's texts.

#include <QLineEdit>
#include <string>

#include "editing/field_check.h"

namespace vostrel {

class TNumberField : public QLineEdit {
  Q_OBJECT

 public:
  explicit TNumberField(QWidget* parent = nullptr);

  // Negative numbers can be typed only after this; off by default.
  void SetAllowNegative(bool allow);
  bool AllowNegative() const { return FAllowNegative; }
  // Limits and the refusal; without them any number is accepted.
  void SetRange(double min, double max, const std::string& message);
  void SetWholeNumbers(bool whole) { FWhole = whole; }

  // The typed value; empty when the text is not a number.
  TTypedNumber Number() const;
  // Empty when the text is an accepted value, else the refusal.
  std::string Check() const;

  // Shows the value in the regional format; while the text stays as shown, Number gives the
  // value itself (not the shorter number the text reads as).
  void SetNumber(double value);
  // Shows a model text: a number in the internal format becomes regional, other texts stay.
  void SetInternalText(const std::string& text);
  // The typed text for the model: a regional number in the internal format, other texts as typed.
  std::string InternalText() const;

 private:
  bool FAllowNegative = false;
  bool FWhole = false;
  bool FHasRange = false;
  double FMin = 0.0, FMax = 0.0;
  std::string FMessage;
  double FShownValue = 0.0;
  QString FShownText;
  bool FHasShown = false;
};

}  // namespace vostrel
