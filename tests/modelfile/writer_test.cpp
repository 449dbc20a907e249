// The writer: number forms that depend on the values, the result codes, and saves that fail
// without harming the previous file.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "config/config.h"
#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/model_writer.h"
#include "modelfile/modelfile_test_support.h"
#include "modelfile/preparation_seam.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

// The lines of the tail: the two thresholds, the bin size and the closing line.
std::vector<std::string> Tail(const std::string& bytes) {
  std::vector<std::string> lines = SplitLines(bytes);
  return std::vector<std::string>(lines.end() - 4, lines.end());
}

TEST(ModelWriter, InitialAbundancesShareTheDecimalsTheyNeed) {
  TempDir dir;
  auto model = NewModel();
  model->SetStages(3);
  model->Pops = 2;
  double values[2][3] = {{10, 12.5, 3.25}, {1, 2, 3}};
  for (int p = 1; p <= 2; ++p)
    for (int s = 1; s <= 3; ++s) model->StInit(std::size_t(p), std::size_t(s)) = values[p - 1][s - 1];
  std::string bytes = WriteModelBytes(*model, dir.file("a.mp"));
  EXPECT_NE(bytes.find("\r\n10.00 12.50 3.25 \r\n1.00 2.00 3.00 \r\n"), std::string::npos);
  model->StInit(1, 2) = 12;
  model->StInit(1, 3) = 3;
  bytes = WriteModelBytes(*model, dir.file("b.mp"));
  EXPECT_NE(bytes.find("\r\n10 12 3 \r\n1 2 3 \r\n"), std::string::npos);
}

TEST(ModelWriter, ThresholdsWithoutResults) {
  TempDir dir;
  auto model = NewModel();
  struct Case {
    double extinct, explode;
    std::vector<std::string> tail;
  } cases[] = {
      {20, 0, {"20.0", "0.0", "1", "-End of file-"}},
      {0.25, 100, {"0.25", "100.00", "1", "-End of file-"}},
      {0.1234, 2, {" 1.234E-0001", "2.000", "1", "-End of file-"}},  // three decimals would change it
  };
  for (const Case& c : cases) {
    model->ExtinctThr = c.extinct;
    model->ExplodeThr = c.explode;
    EXPECT_EQ(Tail(WriteModelBytes(*model, dir.file("t.mp"))), c.tail);
  }
}

TEST(ModelWriter, LevelsOfAModelWithResults) {
  TempDir dir;
  WithoutPreparation layoutOnly;  // the default model's zero matrix would lose the results
  auto model = NewModel();
  model->ExtinctThr = 7;
  model->State = StateType::SimResult;
  model->DnLevel = 0.25f;
  model->UpLevel = 1500;
  model->StepSize = 2;
  EXPECT_EQ(Tail(WriteModelBytes(*model, dir.file("r.mp"))),
            (std::vector<std::string>{" 2.5E-0001", "1500.0", "2", "-End of file-"}));
  model->InputChanged = true;  // results no longer belong to the input
  EXPECT_EQ(Tail(WriteModelBytes(*model, dir.file("r.mp"))),
            (std::vector<std::string>{"7.0", "0.0", "2", "-End of file-"}));
}

TEST(ModelWriter, NamesThatCannotBeWritten) {
  TempDir dir;
  Messages messages;
  auto model = NewModel();
  EXPECT_EQ(SaveModelFile(*model, "  ", TYesNoPrompt::tyNo, true), 1);
  EXPECT_TRUE(messages.texts.empty());
  const std::string inMissingFolder = dir.file("missing/model.mp");
  EXPECT_EQ(SaveModelFile(*model, inMissingFolder, TYesNoPrompt::tyNo, true), 2);
  EXPECT_EQ(SaveModelFile(*model, dir.path(), TYesNoPrompt::tyNo, true), 2);
  EXPECT_EQ(messages.texts.front(), "Cannot open " + inMissingFolder);
  EXPECT_EQ(messages.texts.size(), 2u);
  EXPECT_FALSE(fs::exists(inMissingFolder));
}

// A save that fails leaves the previous file as it was and no other file beside it.
TEST(ModelWriter, FailedSaveKeepsTheOldFile) {
  TempDir dir;
  const std::string target = dir.file("model.mp");
  WriteFileBytes(target, "previous contents");
  auto model = NewModel();
  Messages messages;

  SetModelPreparation([](TVostrel&, const std::string&) { throw EInOutError("Data file unreadable"); });
  EXPECT_EQ(SaveModelFile(*model, target, TYesNoPrompt::tyNo, true), 7);
  SetModelPreparation(nullptr);
  EXPECT_EQ(messages.texts.back(), "Error in saving to file: " + target + "\r\n(Data file unreadable)");
  EXPECT_EQ(ReadFileBytes(target), "previous contents");

  // The temporary file cannot be created: no file descriptor is left. (Its name cannot be
  // guessed, so nothing else can stand in its way; issue 34.)
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const int lowestFree = ::dup(0);
  ::close(lowestFree);
  struct rlimit none = limit;
  none.rlim_cur = rlim_t(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  const int code = SaveModelFile(*model, target, TYesNoPrompt::tyNo, true);
  ::setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(messages.texts.back().rfind("Error in saving to file: " + target + "\r\n(", 0), 0u);
  EXPECT_EQ(ReadFileBytes(target), "previous contents");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);  // the old file alone
}

TEST(ModelWriter, PreparationRunsBeforeTheModelPart) {
  TempDir dir;
  auto model = NewModel();
  model->SetFilename("/data/models/source.mp");
  std::vector<std::string> calls;
  SetModelPreparation([&calls](TVostrel& m, const std::string& filename) {
    calls.push_back(filename);
    m.Title = "prepared";
  });
  const std::string bytes = WriteModelBytes(*model, dir.file("p.mp"));
  SetModelPreparation(nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"/data/models/source.mp"});
  EXPECT_EQ(SplitLines(bytes)[1], "prepared");
}

TEST(ModelWriter, SavingWithTheDefaultResultsQuestion) {
  TempDir dir;
  auto model = NewModel();
  TDocument document(*model);
  EXPECT_EQ(Output_Data(document, dir.file("d.mp")), 0);
  auto back = NewModel();
  EXPECT_EQ(ReadModelFile(*back, dir.file("d.mp"), false), 0);
}

}  // namespace
}  // namespace vostrel::test
