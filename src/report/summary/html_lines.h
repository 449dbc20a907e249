#pragma once
// THtmlLines: the lines of an HTML page being assembled in memory, one element per line, each
// line indented by two blanks per nesting level. The page writers keep the level themselves
// (IndentPlus before the content of an element, IndentMinus before its closing tag), so the
// level always shows the nesting of what is written; Open and Close pair the two for the
// common case. HtmlText makes a model's own text (a name, a title, a comment) safe to place
// into a page.

#include <string>

namespace vostrel {

class THtmlLines {
 public:
  // The current nesting level (never below 0).
  int IndentLevel() const { return FIndentLevel; }
  void SetIndentLevel(int level) { FIndentLevel = level < 0 ? 0 : level; }
  // The blanks of the current level; IndentPlus and IndentMinus first change the level by one.
  std::string Indent() const { return std::string(std::size_t(2 * FIndentLevel), ' '); }
  std::string IndentPlus();
  std::string IndentMinus();

  // One line at the current level.
  void Line(const std::string& text) { Raw(Indent() + text); }
  // A line that opens an element: the lines after it are one level deeper.
  void Open(const std::string& text);
  // A line that closes an element: it and the lines after it are one level less deep.
  void Close(const std::string& text);
  // A line exactly as given, without indentation.
  void Raw(const std::string& text);

  // The page so far, every line ended by CR LF.
  const std::string& Text() const { return FText; }

 private:
  std::string FText;
  int FIndentLevel = 0;
};

// The text with "&", "<" and ">" written as character references, so that a browser shows it
// as it is instead of reading it as markup.
std::string HtmlText(const std::string& text);

}  // namespace vostrel
