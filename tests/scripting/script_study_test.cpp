// The studies of the scripting surface: what the bindings rely on beyond the tables they
// compare with the tools' (a progress callback that ends a study, the kinds of refusal).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "scripting/script_error.h"
#include "scripting/script_run.h"
#include "scripting/script_study.h"
#include "support/test_env.h"

namespace vostrel {
namespace {

std::string Model() { return test::ExamplePath("single_population.mp"); }

TEST(ScriptStudy, ProgressRunsOnTheCallersThreadAndCanEndTheStudy) {
  TScriptStudyOptions options;
  options.Workers = 1;
  const std::thread::id caller = std::this_thread::get_id();
  int calls = 0;
  options.Progress = [&](int done, int total) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(done, ++calls);
    return done < 2;
  };
  const TScriptStudy study = ScriptSweep(Model(), {{"K@1", 100, 400, 4}}, options);
  EXPECT_TRUE(study.Interrupted);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(study.Table.RowCount(), 2u);
  EXPECT_EQ(study.Table.Columns.front().Name, "K@1");
  EXPECT_EQ(study.Table.Columns.front().Numbers, (std::vector<double>{100, 200}));
}

TEST(ScriptStudy, RefusalsRaiseTheirKindWithTheMessage) {
  struct Case {
    std::function<void()> Study;
    TScriptErrorKind Kind;
    std::string Message;
  };
  const TScriptStudyOptions options;
  TScriptStudyOptions badSeed;
  badSeed.Seed = kMaxScriptSeed + 1u;
  for (const Case& c : {
           Case{[&] { ScriptSweep(Model(), {{"K@2", 100, 400, 2}}, options); }, TScriptErrorKind::Value,
                "K@2: the model has no population 2"},
           Case{[&] { ScriptSweep(Model(), {{"K", 100, 400, 2}, {"K", 1, 2, 2}}, options); },
                TScriptErrorKind::Value, "K@all is swept twice"},
           Case{[&] { ScriptSweep(Model(), {}, options); }, TScriptErrorKind::Value, "at least one parameter"},
           Case{[&] { ScriptSweep(Model(), {{"K", 100, 400, 2}}, badSeed); }, TScriptErrorKind::Value, "seed"},
           Case{[&] { ScriptSensitivity(Model(), {"K"}, 0, options); }, TScriptErrorKind::Value, "change"},
           Case{[&] { ScriptSensitivity(Model() + ".missing", {}, 0.1, options); }, TScriptErrorKind::Read,
                "cannot read"},
       }) {
    try {
      c.Study();
      ADD_FAILURE() << "no error for " << c.Message;
    } catch (const EScriptError& e) {
      EXPECT_EQ(e.Kind(), c.Kind) << c.Message;
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace vostrel
