#pragma once
// A run reporter for tests: it keeps every status text, run warning, message (with its kind)
// and question it receives, and answers questions with a preset answer.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/run_reporter.h"

namespace vostrel::test {

class ReporterCapture : public TRunReporter {
 public:
  void Status(const std::string& text) override { statuses.push_back(text); }
  void RunWarning(const std::string& text) override {
    warnings.push_back(text);
    all.push_back(text);
  }
  void Message(TRunMessage kind, const std::string& text) override {
    messages.emplace_back(kind, text);
    all.push_back(text);
  }
  TAnswer Ask(const std::string& text, TAnswer def) override {
    questions.push_back(text);
    all.push_back(text);
    return answer.value_or(def);
  }

  // True when a warning or message contains the text.
  bool Has(const std::string& text) const {
    for (const std::string& t : all)
      if (t.find(text) != std::string::npos) return true;
    return false;
  }
  std::string All() const {
    std::string text;
    for (const std::string& t : all) text += t + "\n";
    return text;
  }

  std::vector<std::string> statuses, warnings, questions;
  std::vector<std::pair<TRunMessage, std::string>> messages;
  std::vector<std::string> all;  // warnings, messages and questions in order
  std::optional<TAnswer> answer;  // none: the default of each question
};

}  // namespace vostrel::test
