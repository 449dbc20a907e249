// The JSON-RPC client against a real peer on a real socket: the request it sends, the
// identifiers, every way a response can be wrong, long messages in parts, and pipe names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "control/json_rpc_client.h"
#include "control/pipe_name.h"
#include "control/rpc_test_server.h"
#include "util/logger.h"

namespace vostrel {
namespace {

using json = nlohmann::json;
using test::TTestRpcServer;

// The error a call raised: its class name and message ("" when it succeeded).
struct TOutcome {
  std::string className, message;
  std::optional<json> result;
};

TOutcome Call(TJsonRpcClient& client, const std::string& method = "Ping", std::vector<std::string> names = {"ClientID"},
              std::vector<TRpcArg> args = {TRpcArg(0u)}) {
  TOutcome out;
  try {
    client.DoRPC(method, names, std::move(args), out.result);
  } catch (const TJsonRpc::EJsonRpc& e) {
    out.className = e.ClassName();
    out.message = e.what();
  }
  return out;
}

// Captures the event logger's lines while it lives.
struct TLogCapture {
  TLogCapture() {
    Logger().SetLogHandler([this](const TLogger::TLogEvent& e, bool& handled) {
      lines.push_back(e.RawMessage);
      handled = true;
    });
  }
  ~TLogCapture() { Logger().SetLogHandler(nullptr); }
  std::vector<std::string> lines;
};

TEST(JsonRpcClient, SendsACompactAsciiRequestAndReturnsTheResult) {
  TTestRpcServer server([](const json& r) { return std::vector<std::string>{TTestRpcServer::Reply(r, true)}; });
  TJsonRpcClient client(server.Path(), 5, 5);
  const uint32_t first = client.LastId() + 1;
  EXPECT_LE(client.LastId(), 9999u);
  TLogCapture log;

  TOutcome out = Call(client, "StartSimulation", {"ClientID", "Name", "Rate", "Flag", "Record"},
                      {TRpcArg(7u), TRpcArg("Z\xC3\xBCrich"), TRpcArg(0.5), TRpcArg(true), TRpcArg(json{{"a", {1, 2}}})});
  ASSERT_EQ(out.className, "") << out.message;
  ASSERT_TRUE(out.result.has_value());
  EXPECT_EQ(*out.result, json(true));
  ASSERT_EQ(Call(client).className, "");

  const std::vector<std::string> raw = server.RawRequests();
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_EQ(raw[0].find_first_of(" \n\r"), std::string::npos) << raw[0];
  EXPECT_NE(raw[0].find("Z\\u00fcrich"), std::string::npos) << raw[0];
  for (unsigned char c : raw[0]) EXPECT_LT(c, 0x80);
  const json request = json::parse(raw[0]);
  EXPECT_EQ(request, (json{{"jsonrpc", "2.0"},
                           {"method", "StartSimulation"},
                           {"params", {{"ClientID", 7}, {"Name", "Z\xC3\xBCrich"}, {"Rate", 0.5}, {"Flag", true}, {"Record", {{"a", {1, 2}}}}}},
                           {"id", first}}));
  EXPECT_EQ(json::parse(raw[1]).at("id"), first + 1);
  EXPECT_EQ(server.MessagesPerRequest(), (std::vector<int>{1, 1}));

  // Three lines per call; the last response is the second call's.
  ASSERT_EQ(log.lines.size(), 6u);
  EXPECT_EQ(log.lines[0], "REQUEST: " + raw[0]);
  EXPECT_EQ(log.lines[1], "RESPONSE: " + TTestRpcServer::Reply(request, true));
  EXPECT_EQ(log.lines[2], "SUCCESS: received result true");
  EXPECT_EQ(log.lines[3], "REQUEST: " + raw[1]);
  EXPECT_EQ(log.lines[4], "RESPONSE: " + client.LastResponse());
}

TEST(JsonRpcClient, AResponseWithoutResultOrWithANullErrorSucceeds) {
  TTestRpcServer server([](const json& r) {
    return std::vector<std::string>{json{{"jsonrpc", "2.0"}, {"id", r.at("id")}, {"error", nullptr}}.dump()};
  });
  TJsonRpcClient client(server.Path(), 5, 5);
  TLogCapture log;
  TOutcome out = Call(client);
  EXPECT_EQ(out.className, "") << out.message;
  EXPECT_FALSE(out.result.has_value());
  EXPECT_EQ(log.lines.back(), "SUCCESS: received no result!");
}

// Each way a response can fail the call: the answer sent, the error class, and the message
// (which may name the request's id).
struct TFailure {
  const char* name;
  std::function<std::vector<std::string>(const json&)> answer;
  const char* className;
  std::function<std::string(uint32_t id)> message;
};

TEST(JsonRpcClient, EveryFaultyResponseFailsWithItsOwnError) {
  const std::vector<TFailure> cases = {
      {"id one lower",
       [](const json& r) {
         return std::vector<std::string>{json{{"jsonrpc", "2.0"}, {"id", r.at("id").get<uint32_t>() - 1}, {"result", true}}.dump()};
       },
       "EId",
       [](uint32_t id) {
         return "Expected response id \"" + std::to_string(id) + "\", got \"" + std::to_string(id - 1) + "\"";
       }},
      {"id missing", [](const json&) { return std::vector<std::string>{R"({"jsonrpc":"2.0","result":true})"}; }, "EId",
       [](uint32_t id) { return "Expected response id \"" + std::to_string(id) + "\", got \"\""; }},
      {"version 1.0",
       [](const json& r) { return std::vector<std::string>{json{{"jsonrpc", "1.0"}, {"id", r.at("id")}, {"result", true}}.dump()}; },
       "EVersion", [](uint32_t) { return std::string("Expected response version \"2.0\", got \"1.0\""); }},
      {"error object",
       [](const json& r) {
         return std::vector<std::string>{
             json{{"jsonrpc", "2.0"}, {"id", r.at("id")}, {"error", {{"code", -32601}, {"message", "no such method"}}}}.dump()};
       },
       "EResultError",
       [](uint32_t) { return std::string(R"(Response indicates error "{"code":-32601,"message":"no such method"}")"); }},
      {"error text",
       [](const json& r) { return std::vector<std::string>{json{{"jsonrpc", "2.0"}, {"id", r.at("id")}, {"error", "busy"}}.dump()}; },
       "EResultError", [](uint32_t) { return std::string("Response indicates error \"busy\""); }},
      {"empty answer", [](const json&) { return std::vector<std::string>{""}; }, "EInvalidResponse",
       [](uint32_t) { return std::string("Expected a JSON object as response, got \"<empty response>\""); }},
      {"not JSON", [](const json&) { return std::vector<std::string>{"hello"}; }, "EInvalidResponse",
       [](uint32_t) { return std::string("Expected a JSON object as response, got \"hello\""); }},
      {"JSON array", [](const json&) { return std::vector<std::string>{"[1,2]"}; }, "EInvalidResponse",
       [](uint32_t) { return std::string("Expected a JSON object as response, got \"[1,2]\""); }},
      {"closed without answer", [](const json&) { return std::vector<std::string>{TTestRpcServer::kClose}; },
       "ETimeout", [](uint32_t) { return std::string("Timed out waiting for response!"); }},
  };
  for (const TFailure& c : cases) {
    SCOPED_TRACE(c.name);
    TTestRpcServer server([&](const json& r) { return c.answer(r); });
    TJsonRpcClient client(server.Path(), 5, 5);
    const uint32_t id = client.LastId() + 1;
    TOutcome out = Call(client);
    EXPECT_EQ(out.className, c.className);
    EXPECT_EQ(out.message, c.message(id));
    EXPECT_FALSE(out.result.has_value());
  }
}

TEST(JsonRpcClient, NoAnswerTimesOutAfterAWholeSecondAndTheNextCallStartsClean) {
  int calls = 0;
  TTestRpcServer server([&](const json& r) {
    return ++calls == 1 ? std::vector<std::string>{} : std::vector<std::string>{TTestRpcServer::Reply(r, "second")};
  });
  TJsonRpcClient client(server.Path(), 0, 5);  // a time-out of 0 still waits one second
  const uint32_t id = client.LastId() + 1;
  const auto start = std::chrono::steady_clock::now();
  TOutcome first = Call(client);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(first.className, "ETimeout");
  EXPECT_EQ(first.message, "Timed out waiting for response!");
  TOutcome second = Call(client);
  EXPECT_EQ(second.className, "") << second.message;
  EXPECT_EQ(second.result, json("second"));
  EXPECT_EQ(client.LastId(), id + 1);
}

TEST(JsonRpcClient, LongMessagesTravelInPartsBothWays) {
  const std::string longText(200000, 'x');
  struct TCase {
    const char* name;
    bool twoStarts;
  };
  for (TCase c : {TCase{"one start block", false}, TCase{"two start blocks", true}}) {
    SCOPED_TRACE(c.name);
    TTestRpcServer server([&](const json& r) {
      std::vector<std::string> out;
      if (c.twoStarts) out = {TTestRpcServer::StartBlock(), "dropped part"};
      for (const std::string& m : TTestRpcServer::InParts(TTestRpcServer::Reply(r, longText))) out.push_back(m);
      return out;
    });
    TJsonRpcClient client(server.Path(), 5, 5);
    TOutcome out = Call(client, "Big", {"Text"}, {TRpcArg(std::string(150000, 'y'))});
    ASSERT_EQ(out.className, "") << out.message;
    EXPECT_EQ(out.result, json(longText));
    // The request went in parts too: start block, three parts, end block.
    EXPECT_EQ(server.MessagesPerRequest(), std::vector<int>{5});
    EXPECT_EQ(server.Requests().at(0).at("params").at("Text"), std::string(150000, 'y'));
  }
}

TEST(JsonRpcClient, NoServerListeningIsAConnectionError) {
  test::TempDir dir;
  // No socket file at all, and a socket file that nobody listens on.
  TJsonRpcClient missing(dir.file("missing.sock"), 1, 0);
  TOutcome out = Call(missing);
  EXPECT_EQ(out.className, "EConnectServer");
  EXPECT_EQ(out.message, "Could not connect to server");

  std::string stale;
  {
    TTestRpcServer server([](const json& r) { return std::vector<std::string>{TTestRpcServer::Reply(r, true)}; });
    stale = server.Path();
  }  // the listener is gone, its socket file stays
  TJsonRpcClient refused(stale, 1, 0);
  EXPECT_EQ(Call(refused).className, "EConnectServer");
}

TEST(JsonRpcClient, AnArgumentWithoutJsonFormIsRefusedAndNothingIsSent) {
  TTestRpcServer server([](const json& r) { return std::vector<std::string>{TTestRpcServer::Reply(r, true)}; });
  TJsonRpcClient client(server.Path(), 5, 5);
  const uint32_t last = client.LastId();
  TOutcome out = Call(client, "Ping", {"ClientID", "Big"}, {TRpcArg(1u), TRpcArg(int64_t(1) << 40)});
  EXPECT_EQ(out.className, "EUnsupportedType");
  EXPECT_EQ(out.message, "Can't convert argument \"Big\"");
  EXPECT_EQ(client.LastId(), last);
  EXPECT_EQ(Call(client).className, "");
  EXPECT_EQ(server.RawRequests().size(), 1u);
}

// Sets an environment variable for the scope, restoring the old value after.
class TEnvScope {
 public:
  TEnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~TEnvScope() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PipeName, NamesAndPaths) {
  struct TCase {
    const char* runtime;  // XDG_RUNTIME_DIR, null: unset
    std::string name, path;
  };
  const std::vector<TCase> cases = {
      {"/run/user/1000", "vostrel", "/run/user/1000/vostrel"},
      {"/run/user/1000/", "vostrel", "/run/user/1000/vostrel"},
      {nullptr, "vostrel", "/tmp/vostrel"},
      {"", "vostrel", "/tmp/vostrel"},
      {"/run/user/1000", "/srv/modifier.sock", "/srv/modifier.sock"},
      {"/run/user/1000", "sockets/modifier", "sockets/modifier"},
  };
  for (const TCase& c : cases) {
    TEnvScope env("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(SocketPathOfPipeName(c.name), c.path) << c.name;
  }
  for (const std::string& bad : {std::string(), std::string(257, 'p'), std::string("my\\pipe"), "/" + std::string(120, 'p')}) {
    EXPECT_THROW(
        {
          try {
            TJsonRpcClient client(bad, 1, 1);
          } catch (const TJsonRpc::EInvalidPipeName& e) {
            EXPECT_STREQ(e.what(), "Invalid pipe name specified!");
            throw;
          }
        },
        TJsonRpc::EInvalidPipeName)
        << bad.size();
  }
  EXPECT_NO_THROW(TJsonRpcClient(std::string(60, 'p'), 1, 1));
}

}  // namespace
}  // namespace vostrel
