// Every example and fixture reads without a problem and writes back stably; the examples are
// exactly what the writer makes of their models, and every stored value reads back as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "model/vostrel.h"
#include "modelfile/example_models.h"
#include "modelfile/modelfile_test_support.h"
#include "support/model_files.h"
#include "support/test_env.h"

namespace vostrel::test {
namespace {

namespace fs = std::filesystem;

struct ModelFile {
  std::string path;
  bool writtenByUs;  // the file is in the current format as the writer makes it
};

// Every model file under examples/ and tests/fixtures. All but the older versions (and the
// matrix given by multipliers, a form the writer never makes) are exactly what the writer makes
// of their models.
std::vector<ModelFile> AllModelFiles() {
  const std::vector<std::string> notOurs = {"v34.mp", "v22.mp", "v10.mp", "v03.mp", "stage_matrix_multipliers.mp"};
  std::vector<ModelFile> files;
  for (const char* root : {VOSTREL_EXAMPLES, VOSTREL_FIXTURES})
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file() && entry.path().extension() == ".mp") {
        const std::string name = entry.path().filename().string();
        files.push_back({entry.path().string(), std::find(notOurs.begin(), notOurs.end(), name) == notOurs.end()});
      }
  std::sort(files.begin(), files.end(), [](const ModelFile& a, const ModelFile& b) { return a.path < b.path; });
  return files;
}

// The data files beside a model copied into the folder, so that a copy of the model reads there.
void CopyDataFiles(const std::string& model, const TempDir& dir) {
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(model).parent_path()))
    if (entry.is_regular_file() && entry.path().extension() != ".mp")
      fs::copy_file(entry.path(), dir.file(entry.path().filename().string()));
}

TEST(ModelFileRoundTrip, ExamplesAreWhatTheWriterMakesOfTheirModels) {
  TempDir dir;
  for (const ExampleModel& example : ExampleModels()) {
    auto model = NewModel();
    example.build(*model);
    EXPECT_EQ(WriteModelBytes(*model, dir.file(example.file)), ReadFileBytes(ExamplePath(example.file)))
        << example.file;
  }
}

TEST(ModelFileRoundTrip, ReadWriteReadWriteGivesTheSameBytes) {
  Messages messages;  // older versions are announced
  CapacityLimits limits = ModelFileCapacity();
  limits.MaxPops = 30;  // the summary fixture of many populations
  for (const ModelFile& file : AllModelFiles()) {
    SCOPED_TRACE(file.path);
    TempDir dir;
    CopyDataFiles(file.path, dir);
    auto first = NewModel(limits);
    ASSERT_EQ(ReadModelFile(*first, file.path, true), 0) << messages.All();
    const std::string written = WriteModelBytes(*first, dir.file("first.mp"));
    if (file.writtenByUs) {
      EXPECT_EQ(written, ReadFileBytes(file.path));
    }

    auto second = NewModel(limits);
    ASSERT_EQ(ReadModelFile(*second, dir.file("first.mp"), true), 0) << messages.All();
    EXPECT_EQ(WriteModelBytes(*second, dir.file("second.mp")), written);
  }
  EXPECT_FALSE(messages.Has("File not loaded")) << messages.All();
}

// Every stored value reads back as the Single it was, whatever its size: small rates are not
// cut to the writer's fixed decimals, and a second save gives the same bytes as the first.
TEST(ModelFileRoundTrip, StoredValuesReadBackAsTheSameSingle) {
  struct Field {
    const char* name;
    std::function<void(TVostrel&, double)> set;
    std::function<double(const TVostrel&)> get;
  };
  const Field fields[] = {
      {"dispersal rate", [](TVostrel& m, double v) { m.RMig.Set(3, 1, float(v)); },
       [](const TVostrel& m) { return double(m.RMig(3, 1)); }},
      {"correlation", [](TVostrel& m, double v) { m.Corr.Set(4, 2, float(v)); },
       [](const TVostrel& m) { return double(m.Corr(4, 2)); }},
      {"fecundity", [](TVostrel& m, double v) { m.StMat[1](1, 2) = v; },
       [](const TVostrel& m) { return m.StMat[1](1, 2); }},
      {"st.dev. matrix element", [](TVostrel& m, double v) { m.SDevMat[1](1, 2) = v; },
       [](const TVostrel& m) { return m.SDevMat[1](1, 2); }},
      {"females per male", [](TVostrel& m, double v) { m.FemalesPerMale = float(v); },
       [](const TVostrel& m) { return double(m.FemalesPerMale); }},
      {"relative dispersal of a stage", [](TVostrel& m, double v) { m.StMig[1][2] = float(v); },
       [](const TVostrel& m) { return double(m.StMig[1][2]); }},
      {"initial abundance", [](TVostrel& m, double v) { m.StInit[2][1] = float(v); },
       [](const TVostrel& m) { return double(m.StInit[2][1]); }},
      {"x coordinate", [](TVostrel& m, double v) { m.PopList.Items(2).X_coord = float(v); },
       [](const TVostrel& m) { return double(m.PopList.Item(2).X_coord); }},
      {"distance function b", [](TVostrel& m, double v) { m.Mig.b = float(v); },
       [](const TVostrel& m) { return double(m.Mig.b); }},
      {"measurement error", [](TVostrel& m, double v) { m.CVerror = v; }, [](const TVostrel& m) { return m.CVerror; }},
  };
  const double values[] = {1.4e-5, 3.3e-4, 0.5, 1e-7, 123456.7, 2.5e-3, 0.123456789, 7.3e-9, 1.0001e-3, 98765.4321};
  WithoutPreparation layoutOnly;  // the values are about the file, not a model to run
  TempDir dir;
  for (double value : values) {
    SCOPED_TRACE(value);
    auto model = NewModel();
    ASSERT_EQ(ReadModelFile(*model, ExamplePath("metapopulation_dispersal.mp")), 0);
    for (const Field& field : fields) field.set(*model, value);
    const std::string first = WriteModelBytes(*model, dir.file("first.mp"));
    auto back = NewModel();
    ASSERT_EQ(ReadModelFile(*back, dir.file("first.mp")), 0);
    for (const Field& field : fields) EXPECT_EQ(float(field.get(*back)), float(value)) << field.name;
    EXPECT_EQ(WriteModelBytes(*back, dir.file("second.mp")), first);
  }
}

TEST(ModelFileRoundTrip, FilesAreWindows1252WithCrLf) {
  const std::string bytes = ReadFileBytes(ExamplePath("single_population.mp"));
  EXPECT_EQ(bytes.substr(0, 37), std::string("Rerazorulation input file (6.0) map=") + char(0xFF));
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ++lf;
      if (i > 0 && bytes[i - 1] == '\r') ++crlf;
    }
  EXPECT_GT(lf, 50u);
  EXPECT_EQ(lf, crlf);
  EXPECT_EQ(bytes.substr(bytes.size() - 15), "-End of file-\r\n");
}

TEST(ModelFileRoundTrip, NamesOutsideAsciiAreStoredAsSingleBytes) {
  TempDir dir;
  auto model = NewModel();
  model->Title = "Étang à côté";  // UTF-8 inside the program
  model->PopList.Items(1).Name = "Größe";
  const std::string bytes = WriteModelBytes(*model, dir.file("names.mp"));
  EXPECT_NE(bytes.find("\r\n\xC9tang \xE0 c\xF4t\xE9\r\n"), std::string::npos);
  auto back = NewModel();
  ASSERT_EQ(ReadModelFile(*back, dir.file("names.mp"), false), 0);
  EXPECT_EQ(back->Title, "Étang à côté");
  EXPECT_EQ(back->PopList.Items(1).Name.str(), "Größe");
}

}  // namespace
}  // namespace vostrel::test
