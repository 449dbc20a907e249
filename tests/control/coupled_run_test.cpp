// Whole runs coupled to a modifier program of the tests' own: the order of the calls, the
// state reports, the modifier's carrying capacities and matrices, and every way the modifier
// program can end a run.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <memory>

#include "control/rpc_test_server.h"
#include "engine_run/run_test_support.h"
#include "util/output.h"

namespace vostrel {
namespace {

using json = nlohmann::json;
using test::MakeModel;
using test::RunCapture;
using test::TTestRpcServer;

// What the test modifier does: the modifier of time step t (of every replication), and an
// answer of its own at one call: `method` at `step` (StartTimeStep: the step about to run;
// StopTimeStep: the year reported; others: 0). The default own answer is a false result.
struct TScript {
  // Keyed by time step. Each StartTimeStep of that step, in every replication, sends the entry;
  // steps without one send an empty object.
  std::map<int, json> modifiers;
  std::string method;
  int step = 0;
  std::function<std::string(const json& request)> answer;
  // In place of `answer`: the raw messages of the own answer.
  std::function<std::vector<std::string>(const json& request)> messages = nullptr;
};

// The handler is a non-mutable lambda, so the last reported year lives behind a shared_ptr. Each
// copy of the handler then updates the same counter.
TTestRpcServer::Handler ScriptHandler(TScript script) {
  auto lastYear = std::make_shared<int>(0);
  return [script, lastYear](const json& r) {
    const std::string method = r.at("method");
    int step = 0;
    // A StopTimeStep reporting year 2 sets lastYear to 2, and the next StartTimeStep counts as
    // step 3. A new replication reports year 0 again, which resets the count.
    if (method == "StopTimeStep") step = *lastYear = r.at("params").at("VostrelStateVarsPop").at("currentYear");
    if (method == "StartTimeStep") step = *lastYear + 1;
    // Methods other than the two time-step calls always have step 0, so a script picks them with
    // step 0.
    const bool own = method == script.method && step == script.step;
    // `messages` takes precedence over `answer`. With neither, the own call falls through to the
    // default reply, whose result is false.
    if (own && script.messages) return script.messages(r);
    if (own && script.answer) return std::vector<std::string>{script.answer(r)};
    if (method == "StartTimeStep") {
      auto it = script.modifiers.find(step);
      return std::vector<std::string>{
          TTestRpcServer::Reply(r, {{"modifier", it == script.modifiers.end() ? json::object() : it->second}, {"result", !own}})};
    }
    // StartSimulation, StopTimeStep and StopSimulation get a bare boolean result.
    return std::vector<std::string>{TTestRpcServer::Reply(r, !own)};
  };
}

// One population of one stage growing by 1.2 (a fecundity, so that it may pass 1).
std::unique_ptr<TVostrel> GrowingModel(int pops, int duration) {
  auto model = MakeModel({{1.2}}, pops, {1000}, duration, 0);
  // Together with the single 1.2 cell, this constraint cell of 0 sets up the fecundity-only model.
  // CeilingModel and several tests build on it.
  model->ConstraintsMatrix.SetRCCells(1, 1, 0.0);
  return model;
}

// The seed is fixed and the connect time-out is 5. The response time-out defaults to 5, and a test
// may lower it to 0. popSums holds one entry per year from 0 to MaxDur. The return value is
// Execute's.
bool RunCoupled(TVostrel& model, const TTestRpcServer& server, uint32_t clientId = 0, uint32_t responseTimeout = 5) {
  TRunOptions options;
  options.RandSeed = "12345";
  options.RpcPipename = server.Path();
  options.RpcID = clientId;
  options.RpcConnectTimeout = 5;
  options.RpcResponseTimeout = responseTimeout;
  Vec1<float> popSums(std::size_t(model.MaxDur) + 1);
  return Execute(model, options, popSums, nullptr);
}

// The per-population states the modifier received, in order.
std::vector<json> States(const TTestRpcServer& server) {
  std::vector<json> out;
  for (const json& r : server.Requests())
    if (r.at("method") == "StopTimeStep") out.push_back(r.at("params").at("VostrelStateVarsPop"));
  return out;
}

std::vector<std::string> Methods(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// One early-ending case: a trace name, the script, the message expected among the run's messages,
// and the exact sequence of methods the server must receive.
struct TEarlyEnd {
  const char* name;
  TScript script;
  std::string message;
  std::vector<std::string> methods;
};

// In every case Execute returns false, the expected message is presented, the server sees exactly
// the listed calls, and the model keeps no results. Each list ends with StopSimulation, so the end
// of the run is announced even after a refusal.
TEST(CoupledRun, EveryRefusalAndErrorEndsTheRunWithoutResults) {
  // A well-formed reply whose id is one more than the request's.
  const auto wrongId = [](const json& r) {
    return json{{"jsonrpc", "2.0"}, {"id", r.at("id").get<uint32_t>() + 1}, {"result", true}}.dump();
  };
  const std::vector<TEarlyEnd> cases = {
      {"StartSimulation false",
       {{}, "StartSimulation", 0, nullptr},
       "Stopping simulation early because RpcStartSimulation returned False",
       Methods({"StartSimulation", "StopSimulation"})},
      {"StopTimeStep false at time 0",
       {{}, "StopTimeStep", 0, nullptr},
       "Stopping simulation early because initial RpcStopTimestep returned False",
       Methods({"StartSimulation", "StopTimeStep", "StopSimulation"})},
      {"StartTimeStep false at step 2",
       {{}, "StartTimeStep", 2, nullptr},
       "Stopping simulation early because RpcStartTimestep returned False",
       Methods({"StartSimulation", "StopTimeStep", "StartTimeStep", "StopTimeStep", "StartTimeStep", "StopSimulation"})},
      {"StopTimeStep false after step 2",
       {{}, "StopTimeStep", 2, nullptr},
       "Stopping simulation early because RpcStopTimestep returned False",
       Methods({"StartSimulation", "StopTimeStep", "StartTimeStep", "StopTimeStep", "StartTimeStep", "StopTimeStep",
                "StopSimulation"})},
      {"StartSimulation answers an error",
       {{}, "StartSimulation", 0,
        [](const json& r) { return json{{"jsonrpc", "2.0"}, {"id", r.at("id")}, {"error", "refused"}}.dump(); }},
       "Simulation Prep: Response indicates error \"refused\"",
       Methods({"StartSimulation", "StopSimulation"})},
      {"StopTimeStep answers a wrong id",
       {{}, "StopTimeStep", 1, wrongId},
       "Simulation: Expected response id",
       Methods({"StartSimulation", "StopTimeStep", "StartTimeStep", "StopTimeStep", "StopSimulation"})},
      {"StartTimeStep sends a modifier that does not convert",
       {{}, "StartTimeStep", 1,
        [](const json& r) { return TTestRpcServer::Reply(r, {{"modifier", {{"K", "many"}}}, {"result", true}}); }},
       "Simulation: Can't convert modifier member \"K\"",
       Methods({"StartSimulation", "StopTimeStep", "StartTimeStep", "StopSimulation"})},
  };
  // Each case gets a fresh model and server, because a run changes the model and the server
  // records every request.
  for (const TEarlyEnd& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = GrowingModel(1, 5);
    TTestRpcServer server(ScriptHandler(c.script));
    RunCapture capture;
    EXPECT_FALSE(RunCoupled(*model, server));
    EXPECT_TRUE(capture.Has(c.message)) << (capture.messages.empty() ? "no message" : capture.messages[0]);
    EXPECT_EQ(server.Methods(), c.methods);
    EXPECT_NE(model->State, StateType::SimResult);
    EXPECT_EQ(model->Tot0Time[1], 0.0f);  // no results stored
  }
}

// A modifier program that misbehaves at one call of the protocol: the run ends at once with
// the client's error for what it received, never waits beyond the response time-out (0: one
// second) and keeps no results.
TEST(CoupledRun, AModifierProgramThatMisbehavesAtAnyCallEndsTheRunWithItsError) {
  // A fixed seed makes the random bytes the same in every run. char() keeps only the low byte of
  // each 32-bit draw.
  std::mt19937 random(99);
  std::string noise(300, ' ');
  for (char& c : noise) c = char(random());
  // A valid reply up to the id's value, with neither the id nor the closing brace.
  const std::string reply = R"({"jsonrpc":"2.0","result":true,"id":)";
  struct Fault {
    const char* name;
    std::function<std::vector<std::string>(const json& request)> answer;
    std::string error;
  };
  const std::vector<Fault> faults = {
      {"random bytes", [&](const json&) { return std::vector<std::string>{noise}; },
       "Expected a JSON object as response, got \""},
      {"an empty message", [](const json&) { return std::vector<std::string>{""}; },
       "Expected a JSON object as response, got \"<empty response>\""},
      {"a block cut short",
       [&](const json&) {
         // Framed as a whole block but holding only the first 20 characters, {"jsonrpc":"2.0","re,
         // which the expected error quotes in full.
         return std::vector<std::string>{TTestRpcServer::StartBlock(), reply.substr(0, 20), TTestRpcServer::EndBlock()};
       },
       "Expected a JSON object as response, got \"{\"jsonrpc\":\"2.0\",\"re\""},
      {"a message longer than a part",
       [](const json&) { return std::vector<std::string>{std::string(70000, '[')}; },
       "Expected a JSON object as response, got \"[[[["},
      {"a wrong id",
       [](const json& r) { return std::vector<std::string>{json{{"jsonrpc", "2.0"}, {"id", r.at("id").get<uint32_t>() + 7}, {"result", true}}.dump()}; },
       "Expected response id"},
      {"no id", [](const json&) { return std::vector<std::string>{R"({"jsonrpc":"2.0","result":true})"}; },
       "Expected response id"},
      {"closing in the middle of the answer",
       [&](const json&) {
         // The reply is sent without its end marker before the connection closes, so the client
         // never sees a complete message and times out.
         return std::vector<std::string>{TTestRpcServer::StartBlock(), reply, TTestRpcServer::kClose};
       },
       "Timed out waiting for response!"},
      {"closing without an answer", [](const json&) { return std::vector<std::string>{TTestRpcServer::kClose}; },
       "Timed out waiting for response!"},
      {"never answering", [](const json&) { return std::vector<std::string>{}; }, "Timed out waiting for response!"},
  };
  // Each fault is tried at each of these calls. Only a fault at StopSimulation leaves the run a
  // success with its results.
  struct Call {
    const char* method;
    int step;
    const char* prefix;
    bool completed;  // the run was over before the call: its results stay
  } calls[] = {{"StartSimulation", 0, "Simulation Prep: ", false},
               {"StopTimeStep", 0, "Simulation: ", false},
               {"StartTimeStep", 1, "Simulation: ", false},
               {"StopTimeStep", 1, "Simulation: ", false},
               {"StopSimulation", 0, "Simulation: ", true}};
  for (const Fault& fault : faults) {
    for (const Call& call : calls) {
      SCOPED_TRACE(std::string(fault.name) + " at " + call.method + " " + std::to_string(call.step));
      auto model = GrowingModel(1, 2);
      TTestRpcServer server(ScriptHandler({{}, call.method, call.step, nullptr, fault.answer}));
      RunCapture capture;
      const auto start = std::chrono::steady_clock::now();
      // A response time-out of 0 (one second, per the comment above) must end every case well
      // within the 3 seconds checked next.
      EXPECT_EQ(RunCoupled(*model, server, 0, 0), call.completed);
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
      ASSERT_FALSE(capture.messages.empty());
      // The message names the stage: "Simulation Prep: " for StartSimulation, "Simulation: " for
      // every later call.
      EXPECT_EQ(capture.messages[0].rfind(call.prefix + fault.error, 0), 0u) << capture.messages[0];
      // StopSimulation is still sent after a fault, including when it is the faulting call itself.
      EXPECT_EQ(server.Methods().back(), "StopSimulation");
      EXPECT_EQ(model->State == StateType::SimResult, call.completed);
    }
  }
}

// A socket path in an empty temporary folder, with a connect time-out of 0: nothing answers.
TEST(CoupledRun, NoModifierProgramRunning) {
  test::TempDir dir;
  auto model = GrowingModel(1, 5);
  TRunOptions options;
  options.RpcPipename = dir.file("nobody.sock");
  options.RpcConnectTimeout = 0;
  Vec1<float> popSums(6);
  RunCapture capture;
  EXPECT_FALSE(Execute(*model, options, popSums, nullptr));
  // The announcement fails, and so does the end of the run, which is announced all the same.
  EXPECT_EQ(capture.messages, (std::vector<std::string>{"Simulation Prep: Could not connect to server",
                                                        "Simulation: Could not connect to server"}));
  EXPECT_NE(model->State, StateType::SimResult);
  EXPECT_EQ(model->Tot0Time[1], 0.0f);
}

TEST(CoupledRun, StatesReportedAtTimeZeroAndAfterEveryStep) {
  // Two populations, each starting at 10, 20 and 30 in three stages, over two years. Only the
  // first stage is female, so the male count at year 0 is 20 + 30 = 50.
  auto model = MakeModel({{0.0, 0.5, 1.0}, {0.4, 0.0, 0.0}, {0.0, 0.6, 0.8}}, 2, {10, 20, 30}, 2, 0);
  model->SexStructure = SexStructureType::TwoSexes;
  model->FemaleStages = 1;
  TTestRpcServer server(ScriptHandler({}));
  RunCapture capture;
  // Client id 9 must appear in every request, not only the first.
  ASSERT_TRUE(RunCoupled(*model, server, 9));
  for (const json& r : server.Requests()) EXPECT_EQ(r.at("params").at("ClientID"), 9);

  // The first request, StartSimulation, carries the model-wide values. The constraint matrix is
  // read back from the model itself.
  const json global = server.Requests().at(0).at("params").at("VostrelStateVarsGlobal");
  json constraints = json::array();
  for (uint32_t i = 1; i <= 3; ++i) {
    constraints.push_back(json::array());
    for (uint32_t j = 1; j <= 3; ++j) constraints.back().push_back(model->ConstraintsMatrix.RCCells(i, j));
  }
  EXPECT_EQ(global, (json{{"nPopulations", 2}, {"nStages", 3}, {"nYears", 2}, {"constraintsMat", constraints},
                          {"stageMass", {0.0, 0.0, 0.0}}, {"stageBreed", {0.0, 0.0, 0.0}},
                          {"stageRelDisp", {0.0, 0.0, 0.0}}, {"stageDD", {0.0, 0.0, 0.0}}, {"nCatastrophes", 0},
                          {"catType", json::array()}, {"catStages", json::array()}}));

  const std::vector<json> states = States(server);
  // Years 0, 1 and 2 of the single replication.
  ASSERT_EQ(states.size(), 3u);
  const json& t0 = states[0];
  EXPECT_EQ(t0.at("currentYear"), 0);
  EXPECT_EQ(t0.at("popAbundTot"), json({60, 60}));
  EXPECT_EQ(t0.at("popAbundSt"), json({{10, 20, 30}, {10, 20, 30}}));
  EXPECT_EQ(t0.at("popAbundFem"), json({10, 10}));
  EXPECT_EQ(t0.at("popAbundMale"), json({50, 50}));
  EXPECT_EQ(t0.at("popK"), json({60, 60}));  // exponential growth: K is the initial abundance
  const json matrix = json::parse("[[0.0,0.5,1.0],[0.4,0.0,0.0],[0.0,0.6,0.8]]");
  EXPECT_EQ(t0.at("popStMat"), json({matrix, matrix}));
  EXPECT_EQ(t0.at("disperserMat"), json::parse("[[[0,0,0],[0,0,0]],[[0,0,0],[0,0,0]]]"));
  for (std::size_t t = 0; t < states.size(); ++t) {
    EXPECT_EQ(states[t].at("currentYear"), t);
    // A deterministic run: the same matrix before and after environmental stochasticity.
    EXPECT_EQ(states[t].at("popStMat2"), states[t].at("popStMat"));
    EXPECT_EQ(states[t].at("popStMat"), json({matrix, matrix}));
  }
  // After step 1: 10, 20, 30 become 0.5*20 + 30 = 40, 0.4*10 = 4, 0.6*20 + 0.8*30 = 36.
  EXPECT_EQ(states[1].at("popAbundSt"), json({{40, 4, 36}, {40, 4, 36}}));
  // Females are the first stage, 40. Males are 4 + 36 = 40.
  EXPECT_EQ(states[1].at("popAbundFem"), json({40, 40}));
  EXPECT_EQ(states[1].at("popAbundMale"), json({40, 40}));
}

TEST(CoupledRun, CallOrderOverStochasticReplications) {
  // Two populations, duration 4, and three replications, as the years below show. Demographic
  // stochasticity and two standard deviations let the matrices vary.
  auto model = MakeModel({{0.0, 1.5}, {0.4, 0.8}}, 2, {60, 40}, 4, 3);
  model->Demog_Stoch = true;
  model->SDevMat[1][1][2] = 0.3;
  model->SDevMat[1][2][1] = 0.05;
  TTestRpcServer server(ScriptHandler({}));
  RunCapture capture;
  ASSERT_TRUE(RunCoupled(*model, server));
  const std::vector<std::string> methods = server.Methods();
  // One StartSimulation, then per replication a year-0 StopTimeStep plus a StartTimeStep and a
  // StopTimeStep for each of 4 steps, then one StopSimulation: 1 + 3 × 9 + 1 = 29.
  ASSERT_EQ(methods.size(), 1u + 3 * (1 + 4 * 2) + 1);
  EXPECT_EQ(methods.front(), "StartSimulation");
  EXPECT_EQ(methods.back(), "StopSimulation");
  std::vector<int> years;
  bool stochasticMatrices = false;
  for (const json& s : States(server)) {
    years.push_back(s.at("currentYear"));
    // At least one report must show a matrix changed by environmental stochasticity.
    stochasticMatrices = stochasticMatrices || s.at("popStMat") != s.at("popStMat2");
  }
  EXPECT_EQ(years, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
  EXPECT_TRUE(stochasticMatrices);
  EXPECT_EQ(model->State, StateType::SimResult);
}

// Ceiling populations, K 1000 (the second 600), growing by 1.2 from 1000.
std::unique_ptr<TVostrel> CeilingModel(int pops, int duration) {
  auto model = GrowingModel(pops, duration);
  for (int m = 1; m <= pops; ++m) {
    model->PopList.Items(m).DensDep = DDType::Ceiling;
    model->PopList.Items(m).K = m == 2 ? "600" : "1000";
  }
  return model;
}

TEST(CoupledRun, TheModifiersCarryingCapacitiesHoldForTheirStepOnly) {
  // Trace with growth 1.2. Year 1: 1200 is capped to 1000 and 600. Year 2 under K 800 and 300: 800
  // and 300. Year 3 under the huge K: 960 and 360. Year 4, back to the model's K: 1152 is capped
  // to 1000, while 432 stays below 600.
  auto model = CeilingModel(2, 4);
  TScript script;
  script.modifiers[2] = {{"ChangeK", true}, {"K", {800, 300}}};
  // Out of range for the driver: capped, with the overflow warning at the end.
  script.modifiers[3] = {{"ChangeK", true}, {"K", {4294967295u, 4294967295u}}, {"Vital", {{{5.0}}, {{5.0}}}}};
  TTestRpcServer server(ScriptHandler(script));
  RunCapture capture;
  ASSERT_TRUE(RunCoupled(*model, server));
  const std::vector<json> states = States(server);
  ASSERT_EQ(states.size(), 5u);
  const std::vector<json> popK = {{1000, 600}, {1000, 600}, {800, 300}, {4294967295u, 4294967295u}, {1000, 600}};
  const std::vector<json> popN = {{1000, 1000}, {1000, 600}, {800, 300}, {960, 360}, {1000, 432}};
  for (std::size_t t = 0; t < states.size(); ++t) {
    EXPECT_EQ(states[t].at("popK"), popK[t]) << t;
    EXPECT_EQ(states[t].at("popAbundTot"), popN[t]) << t;
  }
  // ChangeVital was not set: the matrix of step 3 is the engine's own.
  EXPECT_EQ(states[3].at("popStMat"), json::parse("[[[1.2]],[[1.2]]]"));
  for (int t = 1; t <= 4; ++t) {
    // The stored results for steps 1 to 4 match the abundances the modifier saw.
    EXPECT_EQ(model->TotTime(1, t), float(popN[std::size_t(t)][0].get<int>())) << t;
    EXPECT_EQ(model->TotTime(2, t), float(popN[std::size_t(t)][1].get<int>())) << t;
  }
  EXPECT_TRUE(capture.Has("Overflow error.  See the user guide, page Warnings and messages (warnings.html)."));
}

TEST(CoupledRun, AKListOfTheWrongLengthIsReportedForEveryPopulationAndIgnored) {
  // Growth 1.2 from 1000 is capped each year: step 1 at K 1000, step 2 at the model's own 1100,
  // because the 3-element list is ignored.
  auto model = GrowingModel(4, 2);
  for (int m = 1; m <= 4; ++m) {
    model->PopList.Items(m).DensDep = DDType::Ceiling;
    model->PopList.Items(m).K = "1000";
    model->PopList.Items(m).KChangeSt = "100";  // the engine's own K: 1000, then 1100
  }
  TScript script;
  script.modifiers[2] = {{"ChangeK", true}, {"K", {1, 2, 3}}};
  TTestRpcServer server(ScriptHandler(script));
  RunCapture capture;
  ASSERT_TRUE(RunCoupled(*model, server));
  int errors = 0;
  for (const std::string& m : capture.messages)
    errors += m == "RPC Error: can't change K because modifier.K has 3 elements, but model has 4 populations";
  EXPECT_EQ(errors, 4);
  const std::vector<json> states = States(server);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[2].at("popAbundTot"), json({1100, 1100, 1100, 1100}));
  EXPECT_EQ(states[2].at("popK"), json({1000, 1000, 1000, 1000}));  // the previous report's
}

TEST(CoupledRun, TheModifiersMatricesReplaceTheStepsMatrices) {
  const json vital = json::parse("[[[0.0,2.0],[0.5,0.0]]]");
  // Trace: step 1 with the own matrix, [0×100 + 1.2×50, 0.5×100 + 0.7×50] = [60, 85]. Step 2 with
  // Vital gives [2×85, 0.5×60] = [170, 30]. Step 3, with ChangeVital false, uses the own matrix
  // again: [1.2×30, 0.5×170 + 0.7×30] = [36, 106].
  auto model = MakeModel({{0.0, 1.2}, {0.5, 0.7}}, 1, {100, 50}, 3, 0);
  TScript script;
  script.modifiers[2] = {{"ChangeVital", true}, {"Vital", vital}};
  script.modifiers[3] = {{"ChangeVital", false}, {"Vital", vital}};
  TTestRpcServer server(ScriptHandler(script));
  RunCapture capture;
  ASSERT_TRUE(RunCoupled(*model, server));
  const std::vector<json> states = States(server);
  ASSERT_EQ(states.size(), 4u);
  const json own = json::parse("[[[0.0,1.2],[0.5,0.7]]]");
  const std::vector<json> matrices = {own, own, vital, own};
  // Step 1 with the own matrix, step 2 with the modifier's, step 3 with the own again.
  const std::vector<json> stages = {{{100, 50}}, {{60, 85}}, {{170, 30}}, {{36, 106}}};
  for (std::size_t t = 0; t < states.size(); ++t) {
    EXPECT_EQ(states[t].at("popStMat"), matrices[t]) << t;
    // No stochasticity, so the matrix after environmental stochasticity equals the one before.
    EXPECT_EQ(states[t].at("popStMat2"), matrices[t]) << t;
    EXPECT_EQ(states[t].at("popAbundSt"), stages[t]) << t;
  }

  // A Vital array of the wrong shape leaves the matrix alone, with a run error.
  auto again = MakeModel({{0.0, 1.2}, {0.5, 0.7}}, 1, {100, 50}, 1, 0);
  TScript wrong;
  // A 1 × 1 × 1 array against a 1 × 2 × 2 model. The run still succeeds, and step 1 uses the own
  // matrix, giving 60 and 85.
  wrong.modifiers[1] = {{"ChangeVital", true}, {"Vital", {{{2.0}}}}};
  TTestRpcServer server2(ScriptHandler(wrong));
  ASSERT_TRUE(RunCoupled(*again, server2));
  // The first test's capture object is still alive, so it also collects this second run's
  // messages.
  EXPECT_TRUE(capture.Has("RPC Error: can't change vital rates because modifier.Vital is not 1 x 2 x 2"));
  EXPECT_EQ(States(server2).at(1).at("popAbundSt"), json({{60, 85}}));
}

TEST(CoupledRun, AFalseEndOfRunIsRecordedInABatch) {
  auto model = GrowingModel(1, 2);
  TScript script;
  // Only StopSimulation is answered false. The run is over by then, so it still succeeds and keeps
  // its results.
  script.method = "StopSimulation";
  TTestRpcServer server(ScriptHandler(script));
  RunCapture capture;
  std::vector<std::string> record;
  RunningBatch = true;
  SetBatchRecordWriter([&](const std::string& line) { record.push_back(line); });
  const bool ok = RunCoupled(*model, server);
  // Both globals are restored right after the run, before any check, so later tests start outside
  // batch mode.
  RunningBatch = false;
  SetBatchRecordWriter(nullptr);
  EXPECT_TRUE(ok);
  EXPECT_EQ(model->State, StateType::SimResult);
  EXPECT_EQ(record, std::vector<std::string>{"      Simulation cancelled after simulation completed"});
}

}  // namespace
}  // namespace vostrel
