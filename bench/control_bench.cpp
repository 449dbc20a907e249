// Cost of the coupling to a modifier program, per time step, for a model of 20 populations
// (5 stages, 50 time steps): the same run uncoupled; coupled to a responder on a real socket
// (a thread of this program that parses every request and answers at once, so the figures
// are the client's and the socket's share); coupled to the example modifier program in
// Python (when python3 is installed); and the round trip of one small call. Rates are per
// second of wall-clock time; the CPU column is this program's main thread (the client).

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "control/json_rpc_client.h"
#include "bench_models.h"
#include "engine/run/simulation.h"
#include "model/vostrel.h"
#include "util/output.h"

extern char** environ;

namespace vostrel {
namespace {

using json = nlohmann::json;

constexpr int kPops = 20, kStages = 5, kDuration = 50;

std::unique_ptr<TVostrel> BenchModel() {
  bench::TBenchModelShape shape;
  shape.pops = kPops;
  shape.stages = kStages;
  shape.reps = 1;
  shape.duration = kDuration;
  shape.filename = "/nonexistent/control-bench.mp";
  return bench::LeslieBenchModel(shape);
}

// Answers every call at once: true, and for StartTimeStep a modifier (with `changeK`, one
// capacity per population).
class TResponder {
 public:
  explicit TResponder(bool changeK) : changeK_(changeK) {
    char dir[] = "/tmp/vostrel-bench-XXXXXX";
    dir_ = ::mkdtemp(dir) ? dir : "/tmp";
    path_ = dir_ + "/responder.sock";
    listen_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 4) != 0) std::abort();
    if (::pipe(stop_) != 0) std::abort();
    thread_ = std::thread([this] { Run(); });
  }
  ~TResponder() {
    (void)!::write(stop_[1], "x", 1);
    thread_.join();
    ::close(listen_);
    ::close(stop_[0]);
    ::close(stop_[1]);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  bool Readable(int fd) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    while (::poll(p, 2, -1) < 0) {
    }
    return !p[1].revents;
  }
  void Run() {
    std::vector<char> buffer(1 << 17);
    const std::string start("\x10\0\0\0MAGCSTMBMAGC", 16), end("\x10\0\0\0MAGCETMBMAGC", 16);
    while (Readable(listen_)) {
      const int conn = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      std::string request;
      bool inParts = false;
      for (;;) {
        const ssize_t n = ::recv(conn, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        const std::string_view m(buffer.data(), std::size_t(n));
        if (m == start) inParts = true;
        else if (m == end) break;
        else {
          request.append(m);
          if (!inParts) break;
        }
      }
      const json r = json::parse(request, nullptr, false);
      if (!r.is_discarded()) {
        json result = true;
        if (r.value("method", "") == "StartTimeStep") {
          json modifier = json::object();
          if (changeK_) modifier = {{"ChangeK", true}, {"K", std::vector<uint32_t>(kPops, 4000)}};
          result = {{"modifier", modifier}, {"result", true}};
        }
        const std::string reply = json{{"jsonrpc", "2.0"}, {"id", r.at("id")}, {"result", result}}.dump();
        (void)!::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      ::close(conn);
    }
  }

  bool changeK_;
  std::string dir_, path_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

void RunBench(benchmark::State& state, const std::string& pipe) {
  SetDisplayRunErrorProc([](const std::string&) {});
  auto model = BenchModel();
  TRunOptions options;
  options.RandSeed = "4242";
  options.RpcPipename = pipe;
  Vec1<float> popSums(kDuration + 1);
  // One run before timing: the peer is listening and warmed up.
  if (!Execute(*model, options, popSums, nullptr)) return state.SkipWithError("run failed");
  for (auto _ : state) {
    if (!Execute(*model, options, popSums, nullptr)) state.SkipWithError("run failed");
    benchmark::DoNotOptimize(model->Tot0Time[kDuration]);
  }
  const double steps = double(kDuration) * double(state.iterations());
  state.counters["steps_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["us_per_step"] =
      benchmark::Counter(steps / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (!pipe.empty()) state.counters["calls_per_s"] = benchmark::Counter(2 * steps, benchmark::Counter::kIsRate);
  SetDisplayRunErrorProc(nullptr);
}

void BM_Run20PopsUncoupled(benchmark::State& state) { RunBench(state, ""); }
BENCHMARK(BM_Run20PopsUncoupled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Run20PopsCoupledNoChange(benchmark::State& state) {
  TResponder responder(false);
  RunBench(state, responder.Path());
}
BENCHMARK(BM_Run20PopsCoupledNoChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Run20PopsCoupledChangeK(benchmark::State& state) {
  TResponder responder(true);
  RunBench(state, responder.Path());
}
BENCHMARK(BM_Run20PopsCoupledChangeK)->Unit(benchmark::kMillisecond)->UseRealTime();

// The example modifier program, started once and ended by its process id.
void BM_Run20PopsCoupledPythonExample(benchmark::State& state) {
  const std::string script =
      (std::filesystem::path(__FILE__).parent_path().parent_path() / "examples/modifier/lower_k_modifier.py").string();
  char dir[] = "/tmp/vostrel-bench-XXXXXX";
  if (!::mkdtemp(dir)) return state.SkipWithError("no temporary folder");
  const std::string socket = std::string(dir) + "/example.sock";
  std::vector<std::string> argv = {"python3", script, "--socket", socket, "--fraction", "0.0", "--log", "/dev/null"};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "python3", nullptr, nullptr, args.data(), environ) != 0) {
    state.SkipWithError("python3 is not installed");
  } else {
    RunBench(state, socket);  // the first call waits (connect time-out) until the program listens
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_Run20PopsCoupledPythonExample)->Unit(benchmark::kMillisecond)->UseRealTime();

// One small call: connect, request, response, disconnect.
void BM_RoundTripOneCall(benchmark::State& state) {
  TResponder responder(false);
  TJsonRpcClient client(responder.Path(), 5, 5);
  std::optional<json> result;
  for (auto _ : state) {
    client.DoRPC("StopSimulation", {"ClientID"}, {TRpcArg(0u)}, result);
    benchmark::DoNotOptimize(result);
  }
  state.counters["calls_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoundTripOneCall)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vostrel
