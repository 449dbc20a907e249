#pragma once
// A small arithmetic formula over named variables, as a landscape description writes a
// patch's carrying capacity or growth rate: numbers, + - * / ^ (right-associative, above unary
// minus: -2^2 is -4), parentheses, the functions exp, log (natural), sqrt, min, max and pow,
// and the variables the caller names. It is parsed once into a postfix program and evaluated
// many times without allocating. Every error names the text and the position (from 1).

#include <cstddef>
#include <string>
#include <vector>

#include "util/errors.h"

namespace vostrel {

class EFormulaError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EFormulaError"; }
};

class TFormula {
 public:
  // Parses `text` whose variables are `variables` (in the order Evaluate takes their values).
  // Throws EFormulaError: "formula "TEXT", position P: WHAT".
  TFormula(const std::string& text, const std::vector<std::string>& variables);

  const std::string& Text() const { return text_; }
  // The value for the variables' values, given in the order of the constructor's names (at
  // least as many). Throws EFormulaError naming the text and the operator's position for a
  // division by zero, the log or sqrt of a number outside its domain, or a result that is not
  // finite.
  double Evaluate(const double* values) const;
  double Evaluate(const std::vector<double>& values) const { return Evaluate(values.data()); }

  // The deepest a formula may nest; its postfix program then needs at most this many values at once.
  static constexpr std::size_t kMaxDepth = 64;

  enum class TOp : unsigned char { Number, Variable, Negate, Add, Subtract, Multiply, Divide, Power, Exp, Log, Sqrt, Min, Max };
  struct TStep {
    TOp op;
    double number;    // of Number
    std::size_t index;  // the variable's
    std::size_t position;  // in the text, from 1, for messages
  };

 private:
  std::string text_;
  std::vector<TStep> program_;
};

}  // namespace vostrel
