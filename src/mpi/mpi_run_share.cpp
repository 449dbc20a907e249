#include "mpi/mpi_run_share.h"

#include <stdexcept>

#include "engine/accumulation/byte_codec.h"
#include "engine/run/deferred_reporter.h"
#include "engine/run/sim_worker.h"

namespace vostrel {

namespace {

constexpr int kBlockTag = 21;

void Check(int code, const char* what) {
  if (code != MPI_SUCCESS) throw std::runtime_error(std::string("MPI: ") + what + " failed");
}

}  // namespace

TMpiRunShare::TMpiRunShare(int rank, int ranks, int blocks)
    : rank_(rank), ranks_(ranks), blocks_(blocks), received_(std::size_t(ranks), 0), failed_(std::size_t(ranks), false) {}

void TMpiRunShare::Send(int block, const TSimWorker& worker, const TDeferredReporter& messages, bool failed) {
  std::string bytes;
  TByteWriter out(bytes);
  out.Put(int32_t(block));
  out.Put(uint8_t(failed ? 1 : 0));
  messages.Encode(out);
  if (!failed) {
    worker.A.Encode(out);
    out.Put(worker.Diag);
  }
  Check(MPI_Send(bytes.data(), int(bytes.size()), MPI_BYTE, 0, kBlockTag, MPI_COMM_WORLD), "sending a block");
}

void TMpiRunShare::SendPreparationFailure(TDeferredReporter& messages) {
  messages.Error("Simulation: rank " + std::to_string(rank_) + " could not prepare the run");
  std::string bytes;
  TByteWriter out(bytes);
  out.Put(int32_t(rank_ < blocks_ ? rank_ : -1));
  out.Put(uint8_t(1));
  messages.Encode(out);
  if (rank_ < blocks_)
    Check(MPI_Send(bytes.data(), int(bytes.size()), MPI_BYTE, 0, kBlockTag, MPI_COMM_WORLD), "sending a failure");
}

std::string TMpiRunShare::ReceiveFrom(int source) {
  MPI_Status status;
  Check(MPI_Probe(source, kBlockTag, MPI_COMM_WORLD, &status), "waiting for a block");
  int size = 0;
  Check(MPI_Get_count(&status, MPI_BYTE, &size), "sizing a block");
  std::string bytes(std::size_t(size), '\0');
  Check(MPI_Recv(bytes.data(), size, MPI_BYTE, source, kBlockTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE),
        "receiving a block");
  ++received_[std::size_t(source)];
  return bytes;
}

bool TMpiRunShare::Receive(int block, TSimWorker& worker, TDeferredReporter& messages) {
  const int source = block % ranks_;
  const std::string bytes = ReceiveFrom(source);
  TByteReader in(bytes.data(), bytes.size());
  int32_t got = 0;
  uint8_t failed = 0;
  in.Get(got);
  in.Get(failed);
  messages.Decode(in);
  if (failed) {
    failed_[std::size_t(source)] = true;
    return false;
  }
  if (got != block)
    throw std::runtime_error("MPI: rank " + std::to_string(source) + " sent block " + std::to_string(got) +
                             " where block " + std::to_string(block) + " was due");
  worker.A.Decode(in);
  in.Get(worker.Diag);
  worker.rng.Draws = worker.Diag.Draws;  // merged as the worker's own draws
  if (!in.AtEnd()) throw std::runtime_error("MPI: a block with bytes to spare");
  return true;
}

void TMpiRunShare::Drain() {
  for (int source = 1; source < ranks_; ++source) {
    const int owned = blocks_ > source ? (blocks_ - source + ranks_ - 1) / ranks_ : 0;
    while (!failed_[std::size_t(source)] && received_[std::size_t(source)] < owned) {
      const std::string bytes = ReceiveFrom(source);
      TByteReader in(bytes.data(), bytes.size());
      int32_t block = 0;
      uint8_t failed = 0;
      in.Get(block);
      in.Get(failed);
      if (failed) failed_[std::size_t(source)] = true;
    }
  }
}

void BroadcastCommand(TMpiRunCommand& command) {
  std::string bytes;
  TByteWriter out(bytes);
  out.Put(uint8_t(command.Run ? 1 : 0));
  out.Put(uint8_t(command.Alone ? 1 : 0));
  out.Put(int32_t(command.Blocks));
  out.PutText(command.Input.Model);
  out.Put(command.Input.PopIndex);
  out.Put(uint8_t(command.Input.DeletePop ? 1 : 0));
  out.PutText(command.Seed);
  uint64_t size = bytes.size();
  Check(MPI_Bcast(&size, 1, MPI_UINT64_T, 0, MPI_COMM_WORLD), "broadcasting a command");
  bytes.resize(std::size_t(size));
  Check(MPI_Bcast(bytes.data(), int(size), MPI_BYTE, 0, MPI_COMM_WORLD), "broadcasting a command");
  TByteReader in(bytes.data(), bytes.size());
  uint8_t run = 0, alone = 0, del = 0;
  int32_t blocks = 0;
  in.Get(run);
  in.Get(alone);
  in.Get(blocks);
  command.Run = run != 0;
  command.Alone = alone != 0;
  command.Blocks = blocks;
  command.Input.Model = in.GetText();
  in.Get(command.Input.PopIndex);
  in.Get(del);
  command.Input.DeletePop = del != 0;
  command.Seed = in.GetText();
}

}  // namespace vostrel
