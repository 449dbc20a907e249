/*
 * Computes SHA-256 with a small streaming state. Add buffers bytes into 64-byte blocks and
 * compresses each full one; Hex pads the message, compresses the last block and prints the eight
 * state words. Sha256Hex hashes a string in one call. The two file variants feed 64 KiB reads into
 * Add until the end of the file and return false on a read error, leaving `hex` untouched.
 */
#include "util/sha256.h"

#include <unistd.h>

#include <cerrno>

#include <array>
#include <fstream>

namespace vostrel {

namespace {

constexpr std::array<uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass shifts from 2 to 25; a shift of 0 would shift left by 32, which C++ leaves
// undefined.
constexpr uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// The running state over 64-byte blocks; bytes that do not fill a block wait in `block`.
class Sha256 {
 public:
  void Add(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      block_[used_++] = uint8_t(data[i]);
      if (used_ == 64) Compress();
    }
    length_ += uint64_t(size);
  }

  std::string Hex() {
    // The bit length is taken before padding, because the padding bytes also pass through Add and
    // raise length_. Hex changes the state, so each object yields one digest.
    const uint64_t bits = length_ * 8;
    const char one = char(0x80), zero = 0;
    // A 0x80 byte, then zeros until 56 bytes of the block are used, leaves room for the 8-byte
    // big-endian length. A 3-byte message gets 52 zeros and fills one block; a remainder of 56 or
    // more bytes runs past 64, which compresses, and the zeros go on to 56 in a second block.
    Add(&one, 1);
    while (used_ != 56) Add(&zero, 1);
    char tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = char(bits >> (56 - 8 * i));
    Add(tail, 8);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (uint32_t word : state_)
      for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(word >> shift) & 0xf];
    return hex;
  }

 private:
  void Compress() {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
      w[i] = uint32_t(block_[4 * i]) << 24 | uint32_t(block_[4 * i + 1]) << 16 | uint32_t(block_[4 * i + 2]) << 8 |
             uint32_t(block_[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t choose = (e & f) ^ (~e & g);
      const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + choose + kRound[std::size_t(i)] + w[i];
      const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    const uint32_t result[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) state_[std::size_t(i)] += result[i];
    // Resetting used_ lets Add fill the block from its start again.
    used_ = 0;
  }

  std::array<uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  uint8_t block_[64] = {};
  std::size_t used_ = 0;
  uint64_t length_ = 0;
};

}  // namespace

std::string Sha256Hex(const std::string& bytes) {
  Sha256 sha;
  sha.Add(bytes.data(), bytes.size());
  return sha.Hex();
}

bool Sha256OfFile(const std::string& path, std::string& hex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Sha256 sha;
  // read fails on the last, short chunk but still sets gcount, so that chunk is hashed before a
  // zero count ends the loop; bad() below then tells a read error from the end of the file.
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) sha.Add(buffer, std::size_t(in.gcount()));
  if (in.bad()) return false;
  hex = sha.Hex();
  return true;
}

bool Sha256OfDescriptor(int fd, std::string& hex) {
  Sha256 sha;
  char buffer[65536];
  for (off_t offset = 0;;) {
    // pread at an explicit offset reads from byte 0 without moving the descriptor's own offset; an
    // interrupted read is retried at the same offset.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    sha.Add(buffer, std::size_t(n));
    offset += n;
  }
  hex = sha.Hex();
  return true;
}

}  // namespace vostrel
