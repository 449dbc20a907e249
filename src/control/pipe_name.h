#pragma once
// Where the modifier program's socket lives. The modifier program creates a Unix-domain
// socket and listens on it; the configured pipe name says where: a name holding "/" is the
// socket's path itself, any other name is a file in the user's runtime folder
// ($XDG_RUNTIME_DIR, or /tmp when that is unset or empty).

#include <string>

namespace vostrel {

// Longest pipe name accepted (longer names are refused, as are empty ones and names holding
// a backslash).
inline constexpr std::size_t kMaxPipeNameLength = 256;

// The socket path for a pipe name. Raises TJsonRpc::EInvalidPipeName ("Invalid pipe name
// specified!") for a name that is refused, and for a path too long for a socket address,
// which the system would otherwise cut short and so reach another socket.
std::string SocketPathOfPipeName(const std::string& pipeName);

}  // namespace vostrel
