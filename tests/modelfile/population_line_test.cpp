// The population line: fields by version, user-defined values, and what the writer stores.

#include <gtest/gtest.h>

#include "model/vostrel.h"
#include "modelfile/modelfile_test_support.h"
#include "modelfile/population_line.h"
#include "util/errors.h"

namespace vostrel::test {
namespace {

constexpr const char* kFields27 = "Bay,1.500,2.500,120,LA,1.5,300,20,5,BAY.KCH,0.1,0.5,0.02,TRUE,2,0.9,0.95,8,0.7,0.1,3,60,2,5,"
                                  "0.25,1.1,1.2,";

TEST(PopulationLine, AllFieldsOfTheCurrentVersion) {
  auto model = NewModel();
  TPopulation& p = model->PopList.Items(1);
  ParsePop(p, kFields27, 60);
  EXPECT_EQ(p.Name.str(), "Bay");
  EXPECT_FLOAT_EQ(p.X_coord, 1.5f);
  EXPECT_FLOAT_EQ(p.Y_coord, 2.5f);
  EXPECT_EQ(p.InitAbund, "120");
  EXPECT_EQ(p.DensDep, DDType::LogAllee);
  EXPECT_EQ(p.MaxR, "1.5");
  EXPECT_EQ(p.K, "300");
  EXPECT_EQ(p.KSDStr, "20");
  EXPECT_EQ(p.Allee, "5");
  EXPECT_EQ(p.KChangeSt, "BAY.KCH");
  EXPECT_EQ(p.DD_Migr, "0.1");
  EXPECT_EQ(p.Cat1().MultiplierStr(), "0.5");
  EXPECT_EQ(p.Cat1().ProbStr(), "0.02");
  EXPECT_TRUE(p.Sum);
  EXPECT_EQ(p.Matrix, 2);
  EXPECT_EQ(p.RelFecStr, "0.9");
  EXPECT_EQ(p.RelSurStr, "0.95");
  EXPECT_EQ(p.LocalThrStr, "8");
  EXPECT_EQ(p.Cat2().MultiplierStr(), "0.7");
  EXPECT_EQ(p.Cat2().ProbStr(), "0.1");
  EXPECT_EQ(p.SDMatrix, 3);
  EXPECT_EQ(p.TargetPopKStr, "60");
  EXPECT_EQ(p.Cat1().TimeSinceLast(), 2u);
  EXPECT_EQ(p.Cat2().TimeSinceLast(), 5u);
  EXPECT_EQ(p.RelDispStr(), "0.25");
  EXPECT_DOUBLE_EQ(p.RelDispValue(), 0.25);
  EXPECT_EQ(p.RelVarFecStr, "1.1");
  EXPECT_EQ(p.RelVarSurStr, "1.2");
  EXPECT_TRUE(p.UserDefinedValues().empty());
}

TEST(PopulationLine, UserDefinedValuesFollowTheSeparator) {
  auto model = NewModel();
  TPopulation& p = model->PopList.Items(1);
  ParsePop(p, std::string(kFields27) + "1.5,x,2.5", 60);
  EXPECT_EQ(p.UserDefinedValues(), (std::vector<double>{1.5, 0.0, 2.5}));
  ParsePop(model->PopList.Items(2), std::string(kFields27) + "4,", 60);
  EXPECT_EQ(model->PopList.Items(2).UserDefinedValues(), std::vector<double>{4.0});
}

TEST(PopulationLine, NameAndMatrixRules) {
  auto model = NewModel();
  TPopulation& p = model->PopList.Items(1);
  struct Case {
    const char* matrix;
    int32_t expected;
  } cases[] = {{"0", 1}, {"x", 1}, {"", 1}, {"-2", 1}, {"12345", 100}, {" 45", 45}};
  for (const Case& c : cases) {
    ParsePop(p, std::string("Northern valley wetland,0,0,1,EX,,1,,,,,1,0,TRUE,") + c.matrix + ",1,1,,1,0," + c.matrix +
                    ",,0,0,1,1,1,",
             60);
    EXPECT_EQ(p.Matrix, c.expected) << c.matrix;
    EXPECT_EQ(p.SDMatrix, c.expected) << c.matrix;
  }
  EXPECT_EQ(p.Name.str(), "Northern valley ");
}

TEST(PopulationLine, FieldsOfOlderVersions) {
  auto model = NewModel();
  TPopulation& p = model->PopList.Items(1);
  ParsePop(p, "Old,0,0,30,EX,,50,,,,,0.5,TRUE,7", 3);  // before 0.4: no probability
  EXPECT_EQ(p.Cat1().MultiplierStr(), "0.5");
  EXPECT_TRUE(p.Sum);
  EXPECT_EQ(p.Matrix, 1);
  EXPECT_EQ(p.LocalThrStr, "0");
  EXPECT_EQ(p.RelDispStr(), "1");
  ParsePop(p, "Mid,0,0,30,EX,,50,,,,,0.5,0.1,FALSE,2,4", 12);  // 1.2: matrix and local threshold
  EXPECT_EQ(p.Matrix, 2);
  EXPECT_EQ(p.RelFecStr, "1");
  EXPECT_EQ(p.LocalThrStr, "4");
  EXPECT_EQ(p.SDMatrix, 1);
}

TEST(PopulationLine, TimesSinceTheLastCatastropheMustBeWholeNumbers) {
  auto model = NewModel();
  for (const char* t : {"x", "1.5", "-1", ""})
    EXPECT_THROW(ParsePop(model->PopList.Items(1), std::string("A,0,0,1,EX,,1,,,,,1,0,TRUE,1,1,1,,1,0,1,,") + t + ",0,",
                          60),
                 EConvertError)
        << t;
}

TEST(PopulationLine, Writer) {
  auto model = NewModel();
  TPopulation& p = model->PopList.Items(1);
  ParsePop(p, kFields27, 60);
  EXPECT_EQ(PopulationLine(*model, p), kFields27);
  // Abundance and capacity are stored as whole numbers, halves to even.
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {{"12.5", "12"}, {"13.5", "14"}, {"abc", "0"}, {"", "0"}, {"1e3", "1000"}, {"1e300", "9000000000000000000"}};
  for (const Case& c : cases) {
    p.InitAbund = p.K = c.text;
    std::string line = PopulationLine(*model, p);
    EXPECT_EQ(line.substr(0, line.find(",LA,")), std::string("Bay,1.500,2.500,") + c.written) << c.text;
    EXPECT_NE(line.find(std::string(",1.5,") + c.written + ",20,"), std::string::npos) << line;
  }
}

TEST(PopulationLine, UserDefinedValuesAreWrittenOnlyForUserDefinedDensityDependence) {
  auto model = NewModel();
  TPopulation& p = model->PopList.Items(1);
  ParsePop(p, std::string(kFields27) + "1.5,2.25", 60);
  EXPECT_EQ(PopulationLine(*model, p), kFields27);
  model->SetPopSpecificDD(false);
  model->SetDDforAllPop(DDType::UserDefined);
  // Without a library's decimals, values keep the file's text; a changed one has 10 decimals.
  EXPECT_EQ(PopulationLine(*model, p), std::string(kFields27) + "1.5,2.25");
  p.SetUserDefined(1, 2.5);
  EXPECT_EQ(PopulationLine(*model, p), std::string(kFields27) + "1.5,2.5000000000");
}

}  // namespace
}  // namespace vostrel::test
