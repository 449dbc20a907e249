// Tokenizers, string helpers, the message formatter and Windows-1252 text files.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_env.h"
#include "util/errors.h"
#include "util/filenames.h"
#include "util/output.h"
#include "util/strutil.h"
#include "util/textfile.h"

namespace vostrel {
namespace {

// GetNextWord skips leading blanks, tabs and line ends, returns the word and leaves the text
// starting at the separator after it, which is why " second\r\nthird" keeps its space; at the end
// of the text it returns an empty string.
TEST(Tokenizers, WordsAndDelimitedTokens) {
  std::string text = " \tfirst second\r\nthird";
  EXPECT_EQ(GetNextWord(text), "first");
  EXPECT_EQ(text, " second\r\nthird");
  EXPECT_EQ(GetNextToken(text), "second");
  EXPECT_EQ(GetNextWord(text), "third");
  EXPECT_EQ(GetNextWord(text), "");

  // With the third argument true the leading spaces of "  a b" are dropped; with false " c" keeps
  // its space; GetNextToken returns an empty field between two adjacent commas and consumes the
  // text down to nothing.
  std::string csv = "  a b, c,,d";
  EXPECT_EQ(GetNextWord(csv, ',', true), "a b");
  EXPECT_EQ(GetNextWord(csv, ',', false), " c");
  EXPECT_EQ(GetNextToken(csv, ','), "");
  EXPECT_EQ(GetNextToken(csv, ','), "d");
  EXPECT_EQ(csv, "");

  std::string keyword, value;
  // Both parts are trimmed; text without the separator becomes the keyword with an empty value.
  SplitKeywordAndValue(" DUR = 50 ", '=', keyword, value);
  EXPECT_EQ(keyword, "DUR");
  EXPECT_EQ(value, "50");
  SplitKeywordAndValue("TEX", '=', keyword, value);
  EXPECT_EQ(keyword, "TEX");
  EXPECT_EQ(value, "");
}

// One matching pair of single or double quotes is removed; unquoted and empty text come back
// unchanged, while a lone quote or a mismatched pair raises EConvertError.
TEST(Tokenizers, StripQuotes) {
  EXPECT_EQ(StripQuotes("'abc'"), "abc");
  EXPECT_EQ(StripQuotes("\"a b\""), "a b");
  EXPECT_EQ(StripQuotes("plain"), "plain");
  EXPECT_EQ(StripQuotes(""), "");
  struct Case {
    const char* text;
    const char* message;
  } errors[] = {{"\"", "StripQuotes: mismatched quotes (1 character string)"},
                {"'abc\"", "StripQuotes: mismatched quotes (\"'\" and \"\"\")"}};
  for (const Case& c : errors) {
    try {
      StripQuotes(c.text);
      // Reached only when StripQuotes returns instead of throwing.
      FAIL() << c.text;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Strings, Helpers) {
  EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
  EXPECT_EQ(LeftTrim("  x "), "x ");
  EXPECT_EQ(RightTrim("  x "), "  x");
  EXPECT_EQ(FillStr('-', 3), "---");
  EXPECT_EQ(Spaces(0), "");
  // RPos gives the 1-based start of the last match: "ab" last starts at index 3 of "abcab", so 4;
  // 0 means no match.
  EXPECT_EQ(RPos("ab", "abcab"), 4u);
  EXPECT_EQ(RPos("z", "abc"), 0u);
  // PartialCompare is a case-sensitive prefix test, SameText a case-insensitive equality.
  EXPECT_TRUE(PartialCompare("Stage 1", "Stage"));
  EXPECT_FALSE(PartialCompare("stage 1", "Stage"));
  EXPECT_TRUE(SameText("Regional", "rEGIONAL"));
}

TEST(Formatter, SpecifiersAndFailures) {
  EXPECT_EQ(Format("%d time steps (%3.1f %s)", {50, 25.0, "years"}), "50 time steps (25.0 years)");
  EXPECT_EQ(Format("%1.3g%% of the individuals", {25.0}), "25% of the individuals");
  EXPECT_EQ(Format("%12.4f|", {1.5}), "      1.5000|");
  EXPECT_EQ(Format("%-4s|%4d|%.3d", {"ab", 7, 5}), "ab  |   7|005");
  // %g writes a capital E with no exponent padding, %e fifteen significant digits and a
  // three-digit exponent, %n thousands separators and two decimals.
  EXPECT_EQ(Format("%g %g %g", {1e20, 0.000015, 0.0000015}), "1E20 0.000015 1.5E-6");
  EXPECT_EQ(Format("%e", {1234.5}), "1.23450000000000E+003");
  EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
  // A float for %d, too few arguments or a string for %d all raise EConvertError.
  EXPECT_THROW(Format("%d", {1.5}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
  EXPECT_THROW(Format("%d", {"x"}), EConvertError);

  std::string shown;
  // The presenter captures the local shown by reference, so it is cleared right after SafeFormat
  // to leave nothing pointing at this test's stack.
  SetMessagePresenter([&](MessageKind, const std::string& t) { shown = t; });
  // SafeFormat raises nothing; it turns the failure into a message, returns it and also passes it
  // to the presenter.
  std::string text = SafeFormat("Row %d", {"x"});
  SetMessagePresenter(nullptr);
  EXPECT_EQ(text, "Could not create message from format \"Row %d\" because: Format 'Row %d' invalid or "
                  "incompatible with argument (EConvertError)");
  EXPECT_EQ(shown, text);
}

TEST(TextFiles, Windows1252AndLineEnds) {
  test::TempDir dir;
  std::string path = dir.file("t.txt");
  TextFileWriter w;
  // Commit writes Windows-1252 with CRLF: é becomes 0xE9, € 0x80, and a character outside the code
  // page becomes '?'.
  w.WriteLine("Caf\xC3\xA9 \xE2\x82\xAC");  // "Café €" in UTF-8
  w.WriteLine("\xC3\xBF");                     // the map placeholder byte 0xFF
  w.WriteLine("\xE4\xB8\xAD");                 // a character Windows-1252 cannot hold
  w.Commit(path);
  EXPECT_EQ(test::ReadFileBytes(path), "Caf\xE9 \x80\r\n\xFF\r\n?\r\n");
  std::vector<std::string> lines = ReadTextLines(path);
  // Only the first two lines are compared, since the '?' cannot be read back as the original
  // character.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(lines[1], "\xC3\xBF");

  test::WriteFileBytes(path, "a\nb\r\n\r\nc");
  // LF and CRLF may be mixed, an empty line is kept and a last line without an ending is still
  // returned.
  EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_THROW(ReadTextLines(dir.file("missing")), EInOutError);
}

TEST(TextFiles, FailedSaveKeepsTheOldFile) {
  test::TempDir dir;
  std::string path = dir.file("model.mp");
  test::WriteFileBytes(path, "old contents");
  TextFileWriter w;
  w.WriteLine("new");
  EXPECT_THROW(w.Commit(dir.file("no-such-folder/model.mp")), EInOutError);
  // A target that is a folder cannot be replaced; the old file next to it is untouched.
  std::filesystem::create_directory(dir.file("folder.mp"));
  std::filesystem::create_directory(dir.file("folder.mp/x"));
  EXPECT_THROW(w.Commit(dir.file("folder.mp")), EInOutError);
  EXPECT_EQ(test::ReadFileBytes(path), "old contents");
  // Two entries, model.mp and folder.mp, show that neither failed commit left a temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(FileNames, Routines) {
  EXPECT_EQ(MergeDirAndFilename("/data", "a.mp"), "/data/a.mp");
  EXPECT_EQ(MergeDirAndFilename("/data/", "a.mp"), "/data/a.mp");
  EXPECT_EQ(MergeDirAndFilename("", "a.mp"), "a.mp");
  EXPECT_EQ(MergePath("", "/data", "a", "mp"), "/data/a.mp");
  EXPECT_EQ(MergePath("", "", "a", ".mp"), "a.mp");
  EXPECT_EQ(AddDirectorySeparator(""), "/");
  EXPECT_EQ(AddDirectorySeparator("/x/"), "/x/");
  // The extension starts at the last dot, and Dir keeps its trailing separator.
  SplitPathResult p = SplitPath("/home/me/model.v2.mp");
  EXPECT_EQ(p.Dir, "/home/me/");
  EXPECT_EQ(p.Name, "model.v2");
  EXPECT_EQ(p.Ext, ".mp");
  // The new suffix replaces ".mp" whole, so it need not look like an extension.
  EXPECT_EQ(ChangeFileExt("/a/b.mp", "-Info.htm"), "/a/b-Info.htm");
  EXPECT_TRUE(HasAbsolutePath("/tmp/x"));
  EXPECT_TRUE(HasRelativePath("data/x.kch"));
  EXPECT_THROW(MyFileAge("/no/such/file"), EInOutError);
}

}  // namespace
}  // namespace vostrel
