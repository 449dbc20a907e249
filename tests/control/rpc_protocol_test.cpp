// The six remote procedures against a real peer: methods, "ClientID", the records they carry,
// the notes for missing results, the modifier's conversion, and the batch's part.
#include <gtest/gtest.h>

#include <map>

#include "config/config.h"
#include "control/batch_rpc.h"
#include "control/rpc.h"
#include "control/rpc_test_server.h"
#include "util/logger.h"
#include "util/output.h"

namespace vostrel {
namespace {

using json = nlohmann::json;
using test::TTestRpcServer;

// A server whose answers are the JSON results in `results` by method (a method not listed
// answers true); `raw` overrides a method's whole answer.
TTestRpcServer::Handler ByMethod(std::map<std::string, json> results, std::map<std::string, std::string> raw = {}) {
  return [results, raw](const json& r) {
    const std::string method = r.value("method", "");
    if (auto it = raw.find(method); it != raw.end()) return std::vector<std::string>{it->second};
    auto it = results.find(method);
    return std::vector<std::string>{TTestRpcServer::Reply(r, it == results.end() ? json(true) : it->second)};
  };
}

// Routes messages as in a batch (record lines collected) or interactively (boxes collected),
// and collects the event log.
struct TRouting {
  explicit TRouting(bool batch) {
    RunningBatch = batch;
    SetBatchRecordWriter([this](const std::string& line) { record.push_back(line); });
    SetMessagePresenter([this](MessageKind, const std::string& text) { boxes.push_back(text); });
    Logger().SetLogHandler([this](const TLogger::TLogEvent& e, bool& handled) {
      if (e.RawMessage.rfind("REQUEST: ", 0) != 0 && e.RawMessage.rfind("RESPONSE: ", 0) != 0 &&
          e.RawMessage.rfind("SUCCESS: ", 0) != 0)
        log.push_back(e.RawMessage);
      handled = true;
    });
  }
  ~TRouting() {
    RunningBatch = false;
    SetBatchRecordWriter(nullptr);
    SetMessagePresenter(nullptr);
    Logger().SetLogHandler(nullptr);
  }
  std::vector<std::string> record, boxes, log;
};

std::unique_ptr<TRpcControl> Control(const TTestRpcServer& server, uint32_t id = 7) {
  return CreateRpcControl(server.Path(), id, 5, 5);
}

TEST(RpcProtocol, TheSixProceduresCarryClientIdAndTheirRecords) {
  TTestRpcServer server(ByMethod({{"StartTimeStep", {{"modifier", json::object()}, {"result", true}}}}));
  auto rpc = Control(server);
  TRpcVostrelStateVarsGlobal global;
  global.nPopulations = 2;
  TRpcVostrelStateVarsPop pop;
  pop.Resize(2, 3);
  pop.currentYear = 4;
  TRpcVostrelModifier modifier;

  EXPECT_TRUE(rpc->RpcInitialize());
  EXPECT_TRUE(rpc->RpcStartSimulation(global));
  EXPECT_TRUE(rpc->RpcStartTimeStep(modifier));
  EXPECT_TRUE(rpc->RpcStopTimeStep(pop));
  EXPECT_TRUE(rpc->RpcStopSimulation());
  rpc->RpcFinalize();

  EXPECT_EQ(server.Methods(), (std::vector<std::string>{"Initialize", "StartSimulation", "StartTimeStep", "StopTimeStep",
                                                        "StopSimulation", "Finalize"}));
  const std::vector<json> requests = server.Requests();
  for (const json& r : requests) EXPECT_EQ(r.at("params").at("ClientID"), 7) << r.at("method");
  const std::vector<std::size_t> paramCounts = {1, 2, 1, 2, 1, 1};
  for (std::size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i].at("params").size(), paramCounts[i]);
  EXPECT_EQ(requests[1].at("params").at("VostrelStateVarsGlobal").at("nPopulations"), 2);
  EXPECT_EQ(requests[3].at("params").at("VostrelStateVarsPop").at("currentYear"), 4);
}

TEST(RpcProtocol, ClientIdAndPipeComeFromTheConfiguration) {
  TTestRpcServer server(ByMethod({}));
  TConfig config;
  EXPECT_EQ(CreateRpcControl(config), nullptr);  // no pipe name: no coupling
  config.RpcPipename = server.Path();
  auto rpc = CreateRpcControl(config);
  ASSERT_NE(rpc, nullptr);
  EXPECT_EQ(rpc->Client().ConnectTimeout(), DEFAULT_RPC_CONNECT_TIMEOUT);
  EXPECT_EQ(rpc->Client().ResponseTimeout(), DEFAULT_RPC_RESPONSE_TIMEOUT);
  EXPECT_TRUE(rpc->RpcInitialize());
  EXPECT_EQ(server.Requests().at(0).at("params"), (json{{"ClientID", 0}}));
}

TEST(RpcProtocol, AMissingResultIsNotedAndCountsAsFalse) {
  struct TCase {
    const char* method;
    std::function<bool(TRpcControl&)> call;
    const char* note;
  };
  TRpcVostrelStateVarsGlobal global;
  TRpcVostrelStateVarsPop pop;
  TRpcVostrelModifier modifier;
  const std::vector<TCase> cases = {
      {"Initialize", [](TRpcControl& r) { return r.RpcInitialize(); }, "RpcInitialize: RPC returned nil!"},
      {"StartSimulation", [&](TRpcControl& r) { return r.RpcStartSimulation(global); }, "RpcStartSimulation: RPC returned nil!"},
      {"StartTimeStep", [&](TRpcControl& r) { return r.RpcStartTimeStep(modifier); }, "RpcStartTimeStep: RPC returned nil!"},
      {"StopTimeStep", [&](TRpcControl& r) { return r.RpcStopTimeStep(pop); }, "RpcStopTimeStep: RPC returned nil!"},
      {"StopSimulation", [](TRpcControl& r) { return r.RpcStopSimulation(); }, "RpcStopSimulation: RPC returned nil!"},
  };
  for (const TCase& c : cases) {
    for (bool batch : {true, false}) {
      SCOPED_TRACE(std::string(c.method) + (batch ? " in a batch" : " interactively"));
      // Both no "result" member and a null one.
      for (const char* body : {R"("jsonrpc":"2.0")", R"("jsonrpc":"2.0","result":null)"}) {
        TTestRpcServer server([body](const json& r) {
          return std::vector<std::string>{"{" + std::string(body) + ",\"id\":" + r.at("id").dump() + "}"};
        });
        auto rpc = Control(server);
        TRouting routing(batch);
        EXPECT_FALSE(c.call(*rpc));
        EXPECT_TRUE(routing.boxes.empty());
        if (batch) EXPECT_EQ(routing.record, std::vector<std::string>{"      " + std::string(c.note)});
        else EXPECT_EQ(routing.log, std::vector<std::string>{c.note});
      }
    }
  }
}

TEST(RpcProtocol, StartTimeStepNotesAMissingModifierOrInnerResult) {
  const json modifier = {{"ChangeK", true}, {"K", {10, 20}}};
  struct TCase {
    json result;
    bool expected;
    std::vector<std::string> notes;
    bool changeK;
  };
  const std::vector<TCase> cases = {
      {{{"result", true}}, true, {"      RpcStartTimeStep: RPC returned nil for modifier"}, false},
      {{{"modifier", modifier}}, false, {"      RpcStartTimeStep: RPC returned nil for result"}, true},
      {{{"modifier", nullptr}, {"result", false}}, false, {"      RpcStartTimeStep: RPC returned nil for modifier"}, false},
      {{{"modifier", modifier}, {"result", true}}, true, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.result.dump());
    TTestRpcServer server(ByMethod({{"StartTimeStep", c.result}}));
    auto rpc = Control(server);
    TRouting routing(true);
    TRpcVostrelModifier m;
    m.ChangeVital = true;  // left from an earlier step: cleared by the call
    EXPECT_EQ(rpc->RpcStartTimeStep(m), c.expected);
    EXPECT_EQ(routing.record, c.notes);
    EXPECT_FALSE(m.ChangeVital);
    EXPECT_EQ(m.ChangeK, c.changeK);
    EXPECT_EQ(m.K, c.changeK ? std::vector<uint32_t>({10, 20}) : std::vector<uint32_t>{});
  }
}

TEST(RpcProtocol, ModifierConversion) {
  TRpcVostrelModifier m;
  ReadModifier(json{{"ChangeK", true},
                    {"K", {100, 2.5, 3.5, 4294967295u}},
                    {"ChangeVital", true},
                    {"Vital", {{{0.5, 1.5}, {0.25, 0.0}}}},
                    {"Abund", nullptr},
                    {"Timestep", 3},
                    {"Extra", "ignored"}},
               m);
  EXPECT_TRUE(m.ChangeK);
  EXPECT_EQ(m.K, (std::vector<uint32_t>{100, 2, 4, 4294967295u}));
  EXPECT_TRUE(m.ChangeVital);
  EXPECT_EQ(m.Vital, (std::vector<std::vector<std::vector<double>>>{{{0.5, 1.5}, {0.25, 0.0}}}));
  EXPECT_EQ(m.Timestep, 3u);
  EXPECT_TRUE(m.Abund.empty());

  const std::vector<std::pair<json, std::string>> refused = {
      {{{"ChangeK", 1}}, "ChangeK"},           {{{"K", {-1}}}, "K"},
      {{{"K", {4294967296.0}}}, "K"},           {{{"K", "100"}}, "K"},
      {{{"Vital", {{{"a"}}}}}, "Vital"},        {{{"Vital", {1.0}}}, "Vital"},
      {{{"Timestep", -2}}, "Timestep"},         {{{"Disp", {true}}}, "Disp"},
  };
  for (const auto& [body, member] : refused) {
    try {
      ReadModifier(body, m);
      ADD_FAILURE() << body.dump();
    } catch (const TJsonRpc::ERpcConvert& e) {
      EXPECT_EQ(std::string(e.what()), "Can't convert modifier member \"" + member + "\"") << body.dump();
    }
  }
  // A result that is no Boolean is an error of the call, not a "go on".
  TTestRpcServer server(ByMethod({{"StopSimulation", 1}, {"StartTimeStep", {{"modifier", {{"K", "x"}}}, {"result", true}}}}));
  auto rpc = Control(server);
  EXPECT_THROW(rpc->RpcStopSimulation(), TJsonRpc::ERpcConvert);
  EXPECT_THROW(rpc->RpcStartTimeStep(m), TJsonRpc::ERpcConvert);
}

TEST(RpcProtocol, RecordsAreSentWithTheirFullShapes) {
  TRpcVostrelStateVarsPop pop;
  pop.Resize(2, 3);
  const json j = pop;
  auto shape = [](const json& v) {
    std::vector<std::size_t> s;
    const json* at = &v;
    while (at->is_array()) {
      s.push_back(at->size());
      if (at->empty()) break;
      at = &at->front();
    }
    return s;
  };
  using S = std::vector<std::size_t>;
  const std::map<std::string, S> shapes = {
      {"currentYear", {}},       {"popAbundTot", {2}},      {"popAbundFem", {2}},     {"popAbundMale", {2}},
      {"PBM", {2}},              {"disperserMat", {2, 2, 3}}, {"dispersalMat", {2, 2}}, {"NDF", {2}},
      {"NDS", {2}},              {"NDK", {2}},              {"popEmigrants", {2, 3}}, {"popImmigrants", {2, 3}},
      {"popCatStatus", {2, 2}},  {"popTimeSince", {2, 2}},  {"popCatProb", {2}},      {"popRmax", {2}},
      {"popHarvest", {2, 3}},    {"popSupplement", {2, 3}}, {"popK2", {2}},           {"popStMat2", {2, 3, 3}},
      {"popAbundSt", {2, 3}},    {"popStMat", {2, 3, 3}},   {"popK", {2}},            {"relDispersal", {2, 3}},
  };
  EXPECT_EQ(j.size(), shapes.size());
  for (const auto& [name, expected] : shapes) {
    ASSERT_TRUE(j.contains(name)) << name;
    EXPECT_EQ(shape(j.at(name)), expected) << name;
  }
  EXPECT_EQ(j.at("popCatStatus"), json::parse("[[false,false],[false,false]]"));
  EXPECT_EQ(j.at("disperserMat").at(1).at(1), json::parse("[0.0,0.0,0.0]"));

  const json g = TRpcVostrelStateVarsGlobal{};
  for (const char* name : {"nPopulations", "nStages", "nYears", "constraintsMat", "stageMass", "stageBreed",
                           "stageRelDisp", "stageDD", "nCatastrophes", "catType", "catStages"})
    EXPECT_TRUE(g.contains(name)) << name;
  EXPECT_EQ(g.size(), 11u);
}

TEST(RpcProtocol, TheBatchInitialisesAndFinalisesTheCoupling) {
  {
    TTestRpcServer server(ByMethod({{"Initialize", false}}));
    auto rpc = Control(server, 12);
    TRouting routing(true);
    EXPECT_FALSE(BatchRpcInitialize(*rpc, nullptr));
    EXPECT_EQ(routing.record, (std::vector<std::string>{
                                  "      Running in RPC mode with RPC server \"" + server.Path() + "\" and RPCID 12",
                                  "      Exitting per " + server.Path()}));
  }
  {
    TTestRpcServer server(ByMethod({}));
    auto rpc = Control(server, 12);
    TRouting routing(true);
    EXPECT_TRUE(BatchRpcInitialize(*rpc, nullptr));
    BatchRpcFinalize(*rpc);
    EXPECT_EQ(routing.record.size(), 1u);
    EXPECT_EQ(server.Methods(), (std::vector<std::string>{"Initialize", "Finalize"}));
  }
  test::TempDir dir;
  auto gone = CreateRpcControl(dir.file("gone.sock"), 0, 1, 0);
  TRouting routing(true);
  std::string reported;
  EXPECT_FALSE(BatchRpcInitialize(*gone, [&](const std::exception& e) { reported = e.what(); }));
  EXPECT_EQ(reported, "Could not connect to server");
  EXPECT_EQ(routing.record.back(), "      Exitting per " + dir.file("gone.sock"));
  BatchRpcFinalize(*gone);
  EXPECT_EQ(routing.record.back(), "      Could not finalize RPC: EConnectServer: Could not connect to server");
}

}  // namespace
}  // namespace vostrel
