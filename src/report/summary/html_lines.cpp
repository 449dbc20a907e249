/*
 * Builds an HTML page line by line into one string. The indent level moves with Open and Close, so
 * nested elements step in two blanks per level.
 */
#include "report/summary/html_lines.h"

namespace vostrel {

std::string THtmlLines::IndentPlus() {
  ++FIndentLevel;
  return Indent();
}

std::string THtmlLines::IndentMinus() {
  // The level stops at zero, so an extra closing line is written at column 0.
  if (FIndentLevel > 0) --FIndentLevel;
  return Indent();
}

void THtmlLines::Open(const std::string& text) {
  Line(text);
  ++FIndentLevel;
}

// The level drops before the line is written, so a closing tag lines up with its opening line.
void THtmlLines::Close(const std::string& text) { Raw(IndentMinus() + text); }

void THtmlLines::Raw(const std::string& text) {
  FText += text;
  FText += "\r\n";
}

std::string HtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace vostrel
