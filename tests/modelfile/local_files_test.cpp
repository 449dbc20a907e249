// Files a model references, and the question a save into another folder asks.

#include <gtest/gtest.h>

#include "model/vostrel.h"
#include "modelfile/local_files.h"
#include "modelfile/modelfile_test_support.h"

namespace vostrel::test {
namespace {

TEST(LocalFiles, TextsThatNameFiles) {
  struct Case {
    const char* what;
    void (*set)(TPopulation&, const std::string&);
  } cases[] = {
      {"K trend", [](TPopulation& p, const std::string& t) { p.KChangeSt = t; }},
      {"fecundity", [](TPopulation& p, const std::string& t) { p.RelFecStr = t; }},
      {"survival", [](TPopulation& p, const std::string& t) { p.RelSurStr = t; }},
      {"fecundity variability", [](TPopulation& p, const std::string& t) { p.RelVarFecStr = t; }},
      {"survival variability", [](TPopulation& p, const std::string& t) { p.RelVarSurStr = t; }},
      {"catastrophe probability", [](TPopulation& p, const std::string& t) { p.Cat2().SetProbStr(t); }},
      {"catastrophe multiplier", [](TPopulation& p, const std::string& t) { p.Cat1().SetMultiplierStr(t); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = NewModel();
    model->Pops = 2;
    EXPECT_FALSE(AnyLocalFilesReferenced(*model));
    for (const char* number : {"0.5", "", "  ", "1e-3"}) {
      c.set(model->PopList.Items(2), number);
      EXPECT_FALSE(AnyLocalFilesReferenced(*model)) << number;
    }
    c.set(model->PopList.Items(2), "RATES.FCH");
    EXPECT_TRUE(AnyLocalFilesReferenced(*model));
    model->Pops = 1;  // only populations in use count
    EXPECT_FALSE(AnyLocalFilesReferenced(*model));
  }
  auto model = NewModel();
  model->Cat1().SetProbStr("REGIONAL.PCH");
  EXPECT_TRUE(AnyLocalFilesReferenced(*model));
}

TEST(LocalFiles, SaveIntoAnotherFolderAsks) {
  auto model = NewModel();
  model->PopList.Items(1).RelFecStr = "RATES.FCH";
  EXPECT_TRUE(SaveAsNeedsReferenceQuestion(*model, "/data/a/model.mp", "/data/b/model.mp"));
  EXPECT_FALSE(SaveAsNeedsReferenceQuestion(*model, "/data/a/model.mp", "/data/a/copy.mp"));
  EXPECT_FALSE(SaveAsNeedsReferenceQuestion(*model, "/data/a/model.mp", "/data/a/../a/copy.mp"));
  EXPECT_TRUE(SaveAsNeedsReferenceQuestion(*model, "Untitled.mp", "/nowhere/model.mp"));
  model->PopList.Items(1).RelFecStr = "1";
  EXPECT_FALSE(SaveAsNeedsReferenceQuestion(*model, "/data/a/model.mp", "/data/b/model.mp"));
}

TEST(LocalFiles, NamesLookedForBesideTheModel) {
  auto model = NewModel();
  model->Pops = 2;
  model->Cat2().SetProbStr("REGIONAL.PCH");
  TPopulation& first = model->PopList.Items(1);
  first.KChangeSt = "K.KCH";
  first.RelVarFecStr = "data/V.VCH";
  TPopulation& second = model->PopList.Items(2);
  second.RelFecStr = " K.KCH";                     // the same file again
  second.Cat1().SetMultiplierStr("/data/M.MCH");   // an absolute name is found from anywhere
  second.RelSurStr = "0.9";
  model->PopList.Items(3).RelSurStr = "UNUSED.SCH";  // beyond the populations in use
  model->SetUserDllFilename("ricker.so");
  EXPECT_EQ(LocalFilesReferenced(*model),
            (std::vector<std::string>{"REGIONAL.PCH", "K.KCH", "data/V.VCH", "ricker.so"}));
}

}  // namespace
}  // namespace vostrel::test
