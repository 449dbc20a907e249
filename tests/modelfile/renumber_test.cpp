// Renumbering populations: everything indexed by population follows its population, and a
// renumbering undone gives the model back byte for byte; the save-as tool numbers populations
// along space and carries a map file's fills by population along.

#include "model/population_renumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "app/tool_save_as.h"
#include "config/capacity.h"
#include "model/vostrel.h"
#include "modelfile/example_models.h"
#include "report/map/landscape_map_renumber.h"
#include "support/message_capture.h"
#include "support/model_files.h"
#include "support/test_env.h"
#include "util/textfile.h"

namespace vostrel::test {
namespace {

// Reads into a model sized by the current capacity. A non-zero reader code fails the test, but the
// model is still returned so the caller can go on.
std::unique_ptr<TVostrel> Read(const std::string& path) {
  auto model = std::make_unique<TVostrel>(CurrentCapacity());
  EXPECT_EQ(ReadModelFile(*model, path), 0) << path;
  return model;
}

// Saves without a prompt and returns the saved bytes, so two states of a model are compared as
// plain strings.
std::string Saved(TVostrel& model, const TempDir& dir, const std::string& name) {
  EXPECT_EQ(SaveModelFile(model, dir.file(name), TYesNoPrompt::tyNo), 0);
  return ReadFileBytes(dir.file(name));
}

// order[k] is the old number of the population placed at position k+1, and the inverse maps each
// old number to its new position. For order {3,1,2} this gives {2,3,1}. Each entry must lie in
// 1..size.
std::vector<int> Inverse(const std::vector<int>& order) {
  std::vector<int> inverse(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) inverse[std::size_t(order[k] - 1)] = int(k) + 1;
  return inverse;
}

// Every example: renumbered by a shuffle, each population keeps its settings, rates,
// correlations, initial abundances and actions; renumbered back it is saved as before. A
// model whose dispersal comes from a file with a column per population is refused.
TEST(RenumberPopulations, EveryExampleKeepsEachValueWithItsPopulationAndComesBack) {
  BoxCapture boxes;
  for (const ExampleModel& example : ExampleModels()) {
    SCOPED_TRACE(example.file);
    TempDir dir;
    // The temporal data files are copied in so that original.mp, read back from this folder, finds
    // the files an example names.
    for (const std::string& name : TemporalDataFiles()) SafeWriteFile(dir.file(name), ReadFileBytes(ExamplePath(name)));
    auto model = Read(ExamplePath(example.file));
    const int n = model->Pops;
    // These bytes are the reference for the undone renumbering. The model read back from them is
    // an untouched copy to compare each population against.
    const std::string original = Saved(*model, dir, "original.mp");
    auto before = Read(dir.file("original.mp"));
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int p = 1; p <= n; ++p) order[std::size_t(p - 1)] = p;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    // Only dispersal from a file with a column per population is expected to block renumbering.
    // The refused call must leave the model saving exactly as before.
    if (!RenumberProblem(*model).empty()) {
      EXPECT_NE(RenumberProblem(*model).find("relative dispersal from the file"), std::string::npos);
      EXPECT_FALSE(RenumberPopulations(*model, order));
      EXPECT_EQ(Saved(*model, dir, "refused.mp"), original);
      continue;
    }
    ASSERT_TRUE(RenumberPopulations(*model, order));
    // newPos is indexed by old number, with slot 0 unused, and holds the new position. For order
    // {2,3,1}: newPos[2]=1, newPos[3]=2, newPos[1]=3.
    const std::vector<int> newPos = [&] {
      std::vector<int> v(std::size_t(n) + 1);
      for (int k = 1; k <= n; ++k) v[std::size_t(order[std::size_t(k - 1)])] = k;
      return v;
    }();
    for (int a = 1; a <= n; ++a) {
      const int was = order[std::size_t(a - 1)];
      const TPopulation &now = model->PopList.Items(a), &then = before->PopList.Items(was);
      EXPECT_EQ(now.Name.str(), then.Name.str());
      EXPECT_EQ(now.K, then.K);
      EXPECT_EQ(now.KChangeSt, then.KChangeSt);
      EXPECT_EQ(now.Cat1().ProbStr(), then.Cat1().ProbStr());
      EXPECT_EQ(now.UserDefinedValues(), then.UserDefinedValues());
      for (int s = 1; s <= model->Stages(); ++s) EXPECT_EQ(model->StInit(a, s), before->StInit(was, s));
      for (int b = 1; b <= n; ++b) {
        const int wasB = order[std::size_t(b - 1)];
        EXPECT_EQ(model->RMig(a, b), before->RMig(was, wasB)) << a << "," << b;
        // Correlations are read with the larger index first, so both sides are put in that order.
        EXPECT_EQ(model->Corr(std::max(a, b), std::min(a, b)), before->Corr(std::max(was, wasB), std::min(was, wasB)));
      }
    }
    // Management actions keep their own order; only a translocation's source and target are mapped
    // through newPos.
    for (int k = 1; k <= model->NPopManage(); ++k) {
      const TPopMan &now = model->PopManList.Items(k), &then = before->PopManList.Items(k);
      if (then.Manage == PopManageKind::Transl) {
        EXPECT_EQ(now.BegPop, newPos[std::size_t(then.BegPop)]);
        EXPECT_EQ(now.EndPop, newPos[std::size_t(then.EndPop)]);
      }
    }
    // Renumbering by the inverse must give back the original bytes, which also covers values not
    // checked above.
    ASSERT_TRUE(RenumberPopulations(*model, Inverse(order)));
    EXPECT_EQ(Saved(*model, dir, "back.mp"), original);
  }
}

TEST(RenumberPopulations, RefusesAnOrderThatIsNotAPermutation) {
  // Each list is refused: a shorter list, a repeated number, a zero, and a number above the
  // others. The name North staying in first place shows that a refused order changes nothing.
  auto model = Read(ExamplePath("metapopulation_dispersal.mp"));
  for (const std::vector<int>& order : std::vector<std::vector<int>>{{1, 2, 3}, {1, 2, 3, 3}, {0, 1, 2, 3}, {1, 2, 3, 5}})
    EXPECT_FALSE(RenumberPopulations(*model, order));
  EXPECT_EQ(model->PopList.Items(1).Name.str(), "North");
}

TEST(RenumberPolygonFills, RenumbersOnlyThePopulationsOfPolygons) {
  bool changed = false;
  // Old 1 becomes 3, 2 becomes 1 and 3 becomes 2. Only the fill line right after a POLY key, in
  // either case, is rewritten, keeping its spacing and line ending. The P 1 inside the TEXT block
  // stays.
  const std::vector<int> newPos = {0, 3, 1, 2};
  EXPECT_EQ(RenumberPolygonFills("POLY\r\nP 1\r\n0 0\r\nTEXT\r\n5\r\n1 1\r\nP 1\r\npoly\nP  2 \n", newPos, changed),
            "POLY\r\nP 3\r\n0 0\r\nTEXT\r\n5\r\n1 1\r\nP 1\r\npoly\nP  1 \n");
  EXPECT_TRUE(changed);
  // Colours, a number beyond the model and a polygon without a fill stay as they are.
  const std::string unchanged = "POLY\n2 14\n0 0\nPOLY\nP 9\n1 1\nLINE\n3\n";
  EXPECT_EQ(RenumberPolygonFills(unchanged, newPos, changed), unchanged);
  // changed is set to false here, not left true from the call before, so it is assigned on every
  // call.
  EXPECT_FALSE(changed);
}

// The five populations of the distance-function example with the first and the last swapped
// in space; a map filled by populations 1 and 5.
class SaveAsSpatialOrder : public ::testing::Test {
 protected:
  // Points map= at land.map (the span ends at the first carriage return), then swaps the
  // coordinates of A and E so that numbering along space differs from the file's order.
  void SetUp() override {
    std::string text = ReadFileBytes(ExamplePath("distance_functions.mp"));
    text.replace(text.find("map=") + 4, text.find('\r') - text.find("map=") - 4, "land.map");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\nA,0.000,0.000,", "\nA,70.000,10.000,"},
                                   {"\nE,70.000,10.000,", "\nE,0.000,0.000,"}}) {
      ASSERT_NE(text.find(from), std::string::npos) << from;
      text.replace(text.find(from), from.size(), to);
    }
    SafeWriteFile(dir_.file("m.mp"), text);
    SafeWriteFile(dir_.file("land.map"), "POLY\nP 1\n0 0\n1 0\n1 1\nPOLY\nP 5\n5 5\n6 5\n6 6\n");
  }
  TempDir dir_;
  BoxCapture boxes_;
};

TEST_F(SaveAsSpatialOrder, NumbersAlongSpaceAndTheMapFollows) {
  auto model = Read(dir_.file("m.mp"));
  // The order is taken from the input model; order[a-1] is the old number given position a.
  const std::vector<int> order = SpatialPopulationOrder(*model);
  ASSERT_EQ(SaveAsTool(dir_.file("m.mp"), dir_.file("out.mp"), false, true), 0) << boxes_.All();
  // An identity order would prove nothing, so the swap must have moved something.
  ASSERT_NE(order, std::vector<int>({1, 2, 3, 4, 5}));
  auto out = Read(dir_.file("out.mp"));
  for (int a = 1; a <= out->Pops; ++a)
    EXPECT_EQ(out->PopList.Items(a).Name.str(), model->PopList.Items(order[std::size_t(a - 1)]).Name.str());
  EXPECT_NE(ReadFileBytes(dir_.file("out.mp")).find("map=out.map"), std::string::npos);
  const std::vector<int> inverse = Inverse(order);
  // Old 1 becomes inverse[0] and old 5 becomes inverse[4]; the coordinates are untouched.
  EXPECT_EQ(ReadFileBytes(dir_.file("out.map")), "POLY\nP " + std::to_string(inverse[0]) + "\n0 0\n1 0\n1 1\nPOLY\nP " +
                                                     std::to_string(inverse[4]) + "\n5 5\n6 5\n6 6\n");
  EXPECT_EQ(ReadFileBytes(dir_.file("land.map")), "POLY\nP 1\n0 0\n1 0\n1 1\nPOLY\nP 5\n5 5\n6 5\n6 6\n");
}

TEST_F(SaveAsSpatialOrder, RefusesWhatCannotFollow) {
  // The renumbered map would replace the map the model reads.
  SafeWriteFile(dir_.file("land.mp"), ReadFileBytes(dir_.file("m.mp")));
  // Saving as land.mp would name the renumbered map land.map, which is the map the input reads, so
  // the tool returns non-zero.
  EXPECT_NE(SaveAsTool(dir_.file("m.mp"), dir_.file("land.mp"), false, true), 0);
  EXPECT_NE(boxes_.All().find("would replace"), std::string::npos) << boxes_.All();
  // Dispersal from a file with a column per target population.
  TempDir other;
  for (const std::string& name : TemporalDataFiles()) SafeWriteFile(other.file(name), ReadFileBytes(ExamplePath(name)));
  SafeWriteFile(other.file("t.mp"), ReadFileBytes(ExamplePath("temporal_data.mp")));
  // temporal_data.mp, copied with its data files into a separate folder, has dispersal from a file
  // with a column per target population.
  EXPECT_NE(SaveAsTool(other.file("t.mp"), other.file("out.mp"), false, true), 0);
  EXPECT_NE(boxes_.All().find("cannot be renumbered"), std::string::npos) << boxes_.All();
}

}  // namespace
}  // namespace vostrel::test
