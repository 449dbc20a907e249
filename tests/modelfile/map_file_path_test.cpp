// Where a document's landscape map file lies: beside the model when named without a folder,
// as named otherwise, nowhere when there is none.

#include <gtest/gtest.h>

#include "model/vostrel.h"
#include "modelfile/document.h"
#include "modelfile/header.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

TEST(MapFilePath, BesideTheModelUnlessNamedWithAFolder) {
  TVostrel model(test::TestCapacity(2, 2, 1, 10, 10));
  TDocument document(model);
  const struct {
    std::string map, want;
  } cases[] = {{"land.map", "/data/study/land.map"},
               {"/maps/land.map", "/maps/land.map"},
               {"maps/land.map", "maps/land.map"},
               {"", ""},
               {kNoMapFile, ""}};
  for (const auto& c : cases) {
    document.SetMapFile(c.map);
    EXPECT_EQ(MapFilePath(document, "/data/study/heath.mp"), c.want) << c.map;
  }
}

}  // namespace
}  // namespace vostrel
