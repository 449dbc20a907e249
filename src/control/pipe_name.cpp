/*
 * Turns a configured pipe name into a Unix-domain socket path and refuses names that cannot serve
 * as one.
 */
#include "control/pipe_name.h"

#include <sys/un.h>

#include <cstdlib>

#include "control/json_rpc_errors.h"

namespace vostrel {

std::string SocketPathOfPipeName(const std::string& pipeName) {
  if (pipeName.empty() || pipeName.size() > kMaxPipeNameLength || pipeName.find('\\') != std::string::npos)
    throw TJsonRpc::EInvalidPipeName("Invalid pipe name specified!");
  std::string path;
  if (pipeName.find('/') != std::string::npos) {
    path = pipeName;
  } else {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or empty XDG_RUNTIME_DIR falls back to /tmp, so the name ctl gives /tmp/ctl.
    std::string folder = runtime && *runtime ? runtime : "/tmp";
    if (folder.back() != '/') folder += '/';
    path = folder + pipeName;
  }
  // The address holds the path and its terminating zero.
  if (path.size() >= sizeof(sockaddr_un::sun_path)) throw TJsonRpc::EInvalidPipeName("Invalid pipe name specified!");
  return path;
}

}  // namespace vostrel
