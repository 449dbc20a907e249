// Formulas of a landscape description: a table of expressions with their values worked out by
// hand, the errors of parsing and of evaluation, each naming the text and the position.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "landscape/formula.h"

namespace vostrel {
namespace {

// Evaluation pairs values with names by index, so here area is 200, cells 2, total 1.5 and mean
// 0.75.
const std::vector<std::string> kNames{"area", "cells", "total", "mean"};
const std::vector<double> kValues{200, 2, 1.5, 0.75};

struct TValueCase {
  const char* text;
  double value;
};

// Some expected values pin down precedence: "2^3^2" is 512, so ^ groups from the right, and "-2^2"
// is -4, so unary minus binds looser than ^. For "25 * sqrt(area / 8) * mean", sqrt(200 / 8) is 5,
// and 25 * 5 * 0.75 gives 93.75.
TEST(LandscapeFormula, ValuesWorkedOutByHand) {
  for (const TValueCase& c : {TValueCase{"1+2*3", 7}, {"(1+2)*3", 9}, {"7-2-1", 4}, {"8/2/2", 2}, {"10/4", 2.5},
                              {"2^3^2", 512}, {"-2^2", -4}, {"2^-1", 0.5}, {"--3", 3}, {"+4", 4}, {".5", 0.5},
                              {"1.5e2", 150}, {"2E-1", 0.2}, {"exp(0)", 1}, {"log(exp(2))", 2}, {"sqrt(16)", 4},
                              {"min(3, 4)", 3}, {"max(3,4)", 4}, {"pow(2,10)", 1024}, {"total * 100", 150},
                              {"area / cells", 100}, {"mean * -2", -1.5}, {" 2 *  ( cells + 1 ) ", 6},
                              {"25 * sqrt(area / 8) * mean", 93.75}, {"max(1, min(2, total)) ^ 2", 2.25},
                              {"cells - 3 * (total - mean) / mean", -1}}) {
    SCOPED_TRACE(c.text);
    const TFormula f(c.text, kNames);
    EXPECT_EQ(f.Text(), c.text);
    // The tolerance scales with the size of the value, so 1024 is allowed about 1e-9 of error
    // while 0.5 is allowed 1e-12.
    EXPECT_NEAR(f.Evaluate(kValues), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
  }
}

TEST(LandscapeFormula, EvaluatesAgainForOtherValues) {
  // One parsed formula is evaluated twice against two value vectors. The first gives 1.5 * 10 + 2
  // = 17, the second 2 * 10 + 5 = 25.
  const TFormula f("total * 10 + cells", kNames);
  EXPECT_DOUBLE_EQ(f.Evaluate(kValues), 17);
  EXPECT_DOUBLE_EQ(f.Evaluate(std::vector<double>{0, 5, 2, 0}), 25);
}

struct TErrorCase {
  std::string text;
  const char* message;  // after "formula "TEXT", "
};

TEST(LandscapeFormula, ParseErrorsNameTheTextAndThePosition) {
  // 100 nested "(" around a 1. The expected error points at the 65th "(", where the nesting limit
  // is reached.
  const std::string deep = std::string(100, '(') + "1" + std::string(100, ')');
  for (const TErrorCase& c :
       {TErrorCase{"", "position 1: the formula is empty"},
        {"area +", "position 7: a number, a name or \"(\" is expected at the end"},
        {"aera * 2", "position 1: unknown name \"aera\" (the names are area, cells, total, mean)"},
        {"2 * (3 + 4", "position 11: \")\" is expected to close the \"(\" at position 5"},
        {"2 3", "position 3: \"3\" is not expected here"},
        {"1 $ 2", "position 3: \"$\" is not expected here"},
        {"2 * $", "position 5: a number, a name or \"(\" is expected, not \"$\""},
        {"foo(2)", "position 1: unknown function \"foo\" (the functions are exp, log, sqrt, min, max, pow)"},
        {"1 + min(2)", "position 5: min takes 2 arguments, not 1"},
        {"sqrt(1, 2)", "position 1: sqrt takes 1 argument, not 2"},
        {"exp + 1", "position 1: the function exp needs its arguments in parentheses"},
        {"max(1, 2", "position 9: \")\" is expected to close the arguments of max"},
        {deep, "position 65: the formula is nested too deeply"}}) {
    SCOPED_TRACE(c.text);
    try {
      // The constructor alone must throw for these texts, before anything is evaluated.
      TFormula(c.text, kNames);
      ADD_FAILURE() << "accepted";
    } catch (const EFormulaError& e) {
      // e.what() is the quoted formula, a comma, then the case's message.
      EXPECT_EQ(std::string(e.what()), "formula \"" + c.text + "\", " + c.message);
    }
  }
}

// Positions count from 1 and point at the failing operator or function name. In "total / (cells -
// 2)" the "/" is at 7, and in "(-8) ^ mean" the "^" is at 6.
TEST(LandscapeFormula, EvaluationErrorsNameTheOperator) {
  for (const TErrorCase& c : {TErrorCase{"total / (cells - 2)", "position 7: division by zero"},
                              {"1 + log(mean - 1)", "position 5: log of -0.25, which is not above 0"},
                              {"log(0)", "position 1: log of 0, which is not above 0"},
                              {"2 * sqrt(-area)", "position 5: sqrt of -200, which is below 0"},
                              {"exp(1000)", "position 1: the value is not a finite number here (too large, or a "
                                            "power without a real value)"},
                              {"(-8) ^ mean", "position 6: the value is not a finite number here (too large, or a "
                                              "power without a real value)"}}) {
    SCOPED_TRACE(c.text);
    // These texts parse without error. Each fails only in Evaluate, once the values make the
    // operation impossible, as with log(0.75 - 1).
    const TFormula f(c.text, kNames);
    try {
      f.Evaluate(kValues);
      ADD_FAILURE() << "evaluated";
    } catch (const EFormulaError& e) {
      EXPECT_EQ(std::string(e.what()), "formula \"" + c.text + "\", " + c.message);
    }
  }
}

}  // namespace
}  // namespace vostrel
