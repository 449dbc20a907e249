#include "landscape/formula.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "landscape/landscape_error.h"

namespace vostrel {

namespace {

using TOp = TFormula::TOp;
using TStep = TFormula::TStep;

struct TFunction {
  const char* name;
  TOp op;
  int arguments;
};

constexpr TFunction kFunctions[] = {{"exp", TOp::Exp, 1}, {"log", TOp::Log, 1}, {"sqrt", TOp::Sqrt, 1},
                                    {"min", TOp::Min, 2}, {"max", TOp::Max, 2}, {"pow", TOp::Power, 2}};

[[noreturn]] void Fail(const std::string& text, std::size_t position, const std::string& what) {
  throw EFormulaError("formula \"" + text + "\", position " + std::to_string(position) + ": " + what);
}

// Recursive descent over the text, writing the postfix program:
//   sum     = product { ("+" | "-") product }
//   product = unary { ("*" | "/") unary }
//   unary   = ("-" | "+") unary | power
//   power   = primary [ "^" unary ]
//   primary = number | name | name "(" sum { "," sum } ")" | "(" sum ")"
class TParser {
 public:
  TParser(const std::string& text, const std::vector<std::string>& variables, std::vector<TStep>& program)
      : text_(text), variables_(variables), program_(program) {}

  void Parse() {
    Skip();
    if (at_ == text_.size()) Fail(text_, 1, "the formula is empty");
    Sum();
    if (at_ != text_.size()) Fail(text_, at_ + 1, "\"" + std::string(1, text_[at_]) + "\" is not expected here");
  }

 private:
  const std::string& text_;
  const std::vector<std::string>& variables_;
  std::vector<TStep>& program_;
  std::size_t at_ = 0;
  std::size_t nesting_ = 0;
  std::size_t stack_ = 0;  // values the program holds at this point

  void Skip() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      Skip();
      return true;
    }
    return false;
  }
  void Emit(TOp op, std::size_t position, double number = 0, std::size_t index = 0) {
    program_.push_back({op, number, index, position + 1});
    if (op == TOp::Number || op == TOp::Variable) {
      if (++stack_ > TFormula::kMaxDepth) Fail(text_, position + 1, "the formula is nested too deeply");
    } else if (op != TOp::Negate && op != TOp::Exp && op != TOp::Log && op != TOp::Sqrt) {
      --stack_;
    }
  }
  // Guards the recursion: a text of a thousand "(" must not exhaust the stack.
  void Enter(std::size_t position) {
    if (++nesting_ > TFormula::kMaxDepth) Fail(text_, position + 1, "the formula is nested too deeply");
  }

  void Sum() {
    Product();
    for (;;) {
      const std::size_t position = at_;
      if (Take('+')) Product(), Emit(TOp::Add, position);
      else if (Take('-')) Product(), Emit(TOp::Subtract, position);
      else return;
    }
  }
  void Product() {
    Unary();
    for (;;) {
      const std::size_t position = at_;
      if (Take('*')) Unary(), Emit(TOp::Multiply, position);
      else if (Take('/')) Unary(), Emit(TOp::Divide, position);
      else return;
    }
  }
  void Unary() {
    const std::size_t position = at_;
    if (Take('-')) {
      Enter(position);
      Unary();
      --nesting_;
      Emit(TOp::Negate, position);
    } else if (Take('+')) {
      Enter(position);
      Unary();
      --nesting_;
    } else {
      Power();
    }
  }
  void Power() {
    Primary();
    const std::size_t position = at_;
    if (Take('^')) {
      Enter(position);
      Unary();
      --nesting_;
      Emit(TOp::Power, position);
    }
  }
  void Primary() {
    const std::size_t start = at_;
    if (at_ == text_.size()) Fail(text_, at_ + 1, "a number, a name or \"(\" is expected at the end");
    const char c = text_[at_];
    if (Take('(')) {
      Enter(start);
      Sum();
      --nesting_;
      if (!Take(')')) Fail(text_, at_ + 1, "\")\" is expected to close the \"(\" at position " + std::to_string(start + 1));
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Name();
    Fail(text_, at_ + 1, "a number, a name or \"(\" is expected, not \"" + std::string(1, c) + "\"");
  }
  void Number() {
    const std::size_t start = at_;
    auto digits = [&] {
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    };
    digits();
    if (at_ < text_.size() && text_[at_] == '.') ++at_, digits();
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      std::size_t exponent = at_ + 1;
      if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
      if (exponent < text_.size() && std::isdigit(static_cast<unsigned char>(text_[exponent]))) at_ = exponent, digits();
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, value);
    if (error != std::errc() || end != text_.data() + at_ || !std::isfinite(value))
      Fail(text_, start + 1, "\"" + text_.substr(start, at_ - start) + "\" is not a number");
    Skip();
    Emit(TOp::Number, start, value);
  }
  void Name() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
    const std::string name = text_.substr(start, at_ - start);
    Skip();
    if (at_ < text_.size() && text_[at_] == '(') return Call(name, start);
    for (std::size_t i = 0; i < variables_.size(); ++i)
      if (variables_[i] == name) return Emit(TOp::Variable, start, 0, i);
    std::string known;
    for (const std::string& v : variables_) known += (known.empty() ? "" : ", ") + v;
    for (const TFunction& f : kFunctions)
      if (name == f.name) Fail(text_, start + 1, "the function " + name + " needs its arguments in parentheses");
    Fail(text_, start + 1, "unknown name \"" + name + "\"" + (known.empty() ? "" : " (the names are " + known + ")"));
  }
  void Call(const std::string& name, std::size_t start) {
    const TFunction* function = nullptr;
    for (const TFunction& f : kFunctions)
      if (name == f.name) function = &f;
    if (!function) Fail(text_, start + 1, "unknown function \"" + name + "\" (the functions are exp, log, sqrt, min, max, pow)");
    Take('(');
    Enter(start);
    int arguments = 0;
    do {
      Sum();
      ++arguments;
    } while (Take(','));
    --nesting_;
    if (!Take(')')) Fail(text_, at_ + 1, "\")\" is expected to close the arguments of " + name);
    if (arguments != function->arguments)
      Fail(text_, start + 1, name + " takes " + std::to_string(function->arguments) + " argument" +
                                 (function->arguments == 1 ? "" : "s") + ", not " + std::to_string(arguments));
    Emit(function->op, start);
  }
};

}  // namespace

TFormula::TFormula(const std::string& text, const std::vector<std::string>& variables) : text_(text) {
  TParser(text_, variables, program_).Parse();
}

double TFormula::Evaluate(const double* values) const {
  std::array<double, kMaxDepth> stack;
  std::size_t n = 0;
  for (const TStep& s : program_) {
    switch (s.op) {
      case TOp::Number: stack[n++] = s.number; continue;
      case TOp::Variable: stack[n++] = values[s.index]; continue;
      case TOp::Negate: stack[n - 1] = -stack[n - 1]; continue;
      case TOp::Exp: stack[n - 1] = std::exp(stack[n - 1]); break;
      case TOp::Log:
        if (!(stack[n - 1] > 0)) Fail(text_, s.position, "log of " + LandscapeNumber(stack[n - 1]) + ", which is not above 0");
        stack[n - 1] = std::log(stack[n - 1]);
        break;
      case TOp::Sqrt:
        if (stack[n - 1] < 0) Fail(text_, s.position, "sqrt of " + LandscapeNumber(stack[n - 1]) + ", which is below 0");
        stack[n - 1] = std::sqrt(stack[n - 1]);
        break;
      default: {
        const double b = stack[--n];
        double& a = stack[n - 1];
        switch (s.op) {
          case TOp::Add: a += b; break;
          case TOp::Subtract: a -= b; break;
          case TOp::Multiply: a *= b; break;
          case TOp::Divide:
            if (b == 0) Fail(text_, s.position, "division by zero");
            a /= b;
            break;
          case TOp::Power: a = std::pow(a, b); break;
          case TOp::Min: a = std::min(a, b); break;
          case TOp::Max: a = std::max(a, b); break;
          default: break;
        }
      }
    }
    if (!std::isfinite(stack[n - 1]))
      Fail(text_, s.position, "the value is not a finite number here (too large, or a power without a real value)");
  }
  return stack[0];
}

}  // namespace vostrel
