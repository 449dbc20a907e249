#pragma once
// SHA-256 of bytes and of files, as lower-case hex text. Used to recognise a user library the
// user trusted before: the same path with other contents is another file.

#include <cstdint>
#include <string>

namespace vostrel {

// The digest of `bytes`: 64 lower-case hex digits.
std::string Sha256Hex(const std::string& bytes);
// The digest of a file's contents; false when it cannot be read.
bool Sha256OfFile(const std::string& path, std::string& hex);
// The digest of the contents of an open file, read from its start (the descriptor's offset is
// left alone); false when it cannot be read.
bool Sha256OfDescriptor(int fd, std::string& hex);

}  // namespace vostrel
