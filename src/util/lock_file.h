#pragma once
// Lock files of batch records: a file whose flock(2) lock is held for as long as its owner runs,
// so that the system releases it however the owner dies and the next owner takes it over.

#include <string>

namespace vostrel {

// Creates the lock file `lockName` holding `content`, or takes over one that nobody holds: 1
// claimed (`lockFd` is the locked descriptor; `tookOver`: it was left behind by an owner that
// died), 0 held by another process (or a link, or somebody else's file), -1 error.
int ClaimLockFile(const std::string& lockName, const std::string& content, int& lockFd, std::string& error,
                  bool& tookOver);

}  // namespace vostrel
