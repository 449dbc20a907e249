/*
 * Builds the model summary page. TSummaryRun writes its sections in a fixed order into one
 * THtmlLines and returns the text; ModelSummaryHtml returns that page, and SaveModelSummary writes
 * it to a file. ProgramSummaryContext supplies the version, a clock and the regional number
 * format. The header leaves BODY open, and the footer closes it together with HTML.
 */
#include "report/summary/model_summary.h"

#include "report/summary/model_summary_run.h"
#include "util/date_time.h"
#include "util/filenames.h"
#include "util/textfile.h"
#include "util/version.h"

namespace vostrel {

using summary_detail::TSummaryRun;

TSummaryContext ProgramSummaryContext(const std::string& modelFilename) {
  // The clock is called only when the date line is written.
  return {modelFilename, kVersion, [] { return std::time(nullptr); }, RegionalNumberFormat::Current()};
}

std::string ModelSummaryFilename(const std::string& modelFilename) {
  return ChangeFileExt(modelFilename, "-Summary.htm");
}

std::string ModelSummaryHtml(const TVostrel& model, const TSummaryContext& context) {
  return TSummaryRun(model, context).Page();
}

void SaveModelSummary(const TVostrel& model, const TSummaryContext& context, const std::string& filename) {
  TextFileWriter writer;
  writer.Write(ModelSummaryHtml(model, context));
  writer.Commit(filename);
}

namespace summary_detail {

namespace {

// The pieces of the text between the separators.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  // An empty text gives one empty piece, and a trailing separator gives a trailing empty piece:
  // "a\r\nb\r\n" gives {"a", "b", ""}.
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return pieces;
    start = end + separator.size();
  }
}

}  // namespace

// The header must come first because it resets the level and opens BODY. The footer must come last
// because it closes BODY and HTML.
std::string TSummaryRun::Page() {
  WriteHtmlHeader();
  WriteGeneralInformation();
  WriteStageStructure();
  WriteStochasticity();
  WriteInitialAbundances();
  WriteSpacialStructure();
  WritePopulations();
  WritePopulationManagement();
  WriteHtmlFooter();
  return html.Text();
}

void TSummaryRun::WriteHtmlHeader() {
  html.SetIndentLevel(0);
  html.Line("<HTML>");
  html.Open("<HEAD>");
  html.Line("<TITLE>Model Summary and Assumptions for " + HtmlText(ExtractFileName(ctx.ModelFilename)) + "</TITLE>");
  html.Open("<STYLE TYPE=\"text/css\">");
  const std::vector<std::pair<std::string, std::vector<std::string>>> rules = {
      {"H2 {", {"font-style: italic;", "padding-bottom: 0pt;", "margin-bottom: 0pt;"}},
      {"H1 {", {"padding-top: 12pt;", "padding-bottom: 0pt;", "margin-bottom: 0pt;"}},
      {"P {", {"margin-top: 0pt;", "margin-bottom: 0pt;"}}};
  for (std::size_t r = 0; r < rules.size(); ++r) {
    html.Open(rules[r].first);
    for (const std::string& property : rules[r].second) html.Line(property);
    html.Close("}");
    // A blank line goes between style rules but not after the last one.
    if (r + 1 < rules.size()) html.Raw("");
  }
  html.Close("</STYLE>");
  html.Close("</HEAD>");
  html.Open("<BODY>");
}

void TSummaryRun::WriteGeneralInformation() {
  const std::string name = HtmlText(ExtractFileName(ctx.ModelFilename));
  html.Line("<P><FONT SIZE=\"+3\"><B><I>Model Summary and Assumptions for " + name + "</I></B></FONT></P>");
  html.Line("<P><B>Filename:</B> " + HtmlText(ctx.ModelFilename) + "</P>");
  const std::time_t now = ctx.Clock();
  html.Line("<P><B>Date:</B> " + ShortDateWithYear4(now) + " " + TimeOfDayStr(now) + "</P>");
  html.Line("<P><B>Program:</B> QUARN Vostrel version " + HtmlText(ctx.Version) + "</P>");
  if (!Trim(m.Title).empty()) html.Line("<P><B>Title:</B> " + HtmlText(m.Title) + "</P>");
  const std::string comment = m.Comment();
  if (!Trim(comment).empty()) {
    // Every line except the last ends in <BR>, so a comment ending in CR LF leaves an empty final
    // line.
    const std::vector<std::string> lines = Split(comment, "\r\n");
    html.Open("<TABLE CELLPADDING=\"0\" CELLSPACING=\"0\">");
    html.Open("<TR>");
    html.Line("<TD VALIGN=\"TOP\"><B>Comments:</B></TD>");
    html.Open("<TD>");
    for (std::size_t i = 0; i < lines.size(); ++i) html.Line(HtmlText(lines[i]) + (i + 1 < lines.size() ? "<BR>" : ""));
    html.Close("</TD>");
    html.Close("</TR>");
    html.Close("</TABLE>");
  }
  const std::string info = ChangeFileExt(ctx.ModelFilename, "-Info.htm");
  if (FileExists(info))
    html.Line("<A HREF=\"file://" + HtmlText(info) + "\">Click here for additional information</A>");
  html.Line("<P><B>Replications:</B> " + std::to_string(m.MaxRep) + "<BR></P>");
  html.Line("<P><B>Duration:</B> " + HtmlText(m.DurationMsg()) + "</P>");
}

// Content goes in the second cell of a one-row table, after kIndentCell. EndIndentedBlock must
// follow to close all three elements.
void TSummaryRun::BeginIndentedBlock() {
  html.Open("<TABLE>");
  html.Open("<TR>");
  html.Line(kIndentCell);
  html.Open("<TD>");
}

void TSummaryRun::EndIndentedBlock() {
  html.Close("</TD>");
  html.Close("</TR>");
  html.Close("</TABLE>");
}

void TSummaryRun::WritePopulationManagement() {
  html.Line("<H1>Population management</H1>");
  std::vector<const TPopMan*> actions;
  for (int i = 1; i <= m.NPopManage(); ++i)
    if (!m.PopManList.Item(i).Ignored(m.MaxDur)) actions.push_back(&m.PopManList.Item(i));
  if (actions.empty()) {
    html.Line("<P>Population management is not used</P>");
    return;
  }
  // The preposition is picked by the action's Manage kind, and the first kind has none.
  static constexpr EnumTexts<PopManageKind, 3> kPreposition{{"", "to", "from"}};
  for (const TPopMan* a : actions) {
    html.Line("<P>" + std::string(PopManageCaption[a->Manage]) + "</P>");
    BeginIndentedBlock();
    html.Line("<P>" + std::string(kPreposition[a->Manage]) + " " + HtmlText(a->PopulationsStr(m.PopList)) + "</P>");
    html.Line("<P>" + HtmlText(a->QuantityStagesStr(m.Stages(), m.StProp)) + "</P>");
    html.Line("<P>" + HtmlText(a->TimeStepStr(m.MaxDur)) + "</P>");
    // The conditions text holds a line break of its own; the names around it are the model's.
    const std::vector<std::string> pieces = Split(a->ConditionalsStr(m.PopList), "<br>");
    std::string conditions;
    for (std::size_t i = 0; i < pieces.size(); ++i) conditions += (i > 0 ? "<br>" : "") + HtmlText(pieces[i]);
    html.Line("<P>" + conditions + "</P>");
    EndIndentedBlock();
  }
}

void TSummaryRun::WriteHtmlFooter() {
  // The level is reset to 0, so the closing tags start at column 0 whatever is still open.
  html.SetIndentLevel(0);
  html.Line("</BODY>");
  html.Line("</HTML>");
}

}  // namespace summary_detail

}  // namespace vostrel
