// SHA-256 against the standard test vectors, including the lengths where padding needs a
// second block, and a file against its bytes.
#include <gtest/gtest.h>

#include "support/test_env.h"
#include "util/sha256.h"

namespace vostrel {
namespace {

TEST(Sha256, StandardVectors) {
  const struct {
    std::string input, digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
       "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
}

TEST(Sha256, FileEqualsItsBytesAndAMissingFileFails) {
  test::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += char(i * 7);  // spans several read buffers
  test::WriteFileBytes(dir.file("f.bin"), bytes);
  std::string hex;
  ASSERT_TRUE(Sha256OfFile(dir.file("f.bin"), hex));
  EXPECT_EQ(hex, Sha256Hex(bytes));
  EXPECT_FALSE(Sha256OfFile(dir.file("missing.bin"), hex));
}

}  // namespace
}  // namespace vostrel
