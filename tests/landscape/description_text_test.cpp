// A landscape description given as JSON text (a script's keys): its paths from the folder
// given, its messages and default name from the label.

#include <gtest/gtest.h>

#include "landscape/landscape_description.h"

namespace vostrel {
namespace {

// ReadLandscapeDescriptionText joins relative paths to the folder argument, sets File to folder
// plus label, and takes the default name from the label without ".json".
TEST(LandscapeDescriptionText, PathsFromTheFolderAndMessagesByTheLabel) {
  TLandscapeDescription d;
  std::string error;
  ASSERT_TRUE(ReadLandscapeDescriptionText(
      R"({"template": "t.mp", "suitability": "/maps/s.tif", "threshold": 0.5,
          "carrying_capacity": {"density": 10}, "initial_abundance": {"fraction_of_K": 1}})",
      "heath.json", "/work/area", d, error))
      << error;
  EXPECT_EQ(d.Template, "/work/area/t.mp");
  EXPECT_EQ(d.Suitability, "/maps/s.tif");
  EXPECT_EQ(d.File, "/work/area/heath.json");
  EXPECT_EQ(d.Name, "heath");
  EXPECT_EQ(d.Threshold, 0.5);

  struct TCase {
    const char* text;
    const char* message;
  };
  for (const TCase& c : {
           // Messages begin with the label as if it were a file name; broken JSON text gets the
           // same "must be a JSON object" message as an array.
           TCase{R"({"template": "t.mp"})", "landscape(): \"suitability\" is missing"},
           TCase{R"({"template": "t.mp", "suitability": "s", "threshold": "x"})", "landscape().threshold: "},
           TCase{R"([1, 2])", "landscape(): the landscape must be a JSON object"},
           TCase{R"({"template": )", "landscape(): the landscape must be a JSON object"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(ReadLandscapeDescriptionText(c.text, "landscape()", "/work", d, error));
    // Only the start of each message is compared, so the threshold case need not spell out its
    // reason.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace vostrel
