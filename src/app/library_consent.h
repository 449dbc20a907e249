#pragma once
// The command line's answer to an untrusted user library: a batch run is the user's explicit
// request to run the model and loads it, and so does a tool given --allow-library; any other
// tool says that the library was not loaded and works without it.

namespace vostrel {

void SetCommandLineLibraryConsent(bool allow);

}  // namespace vostrel
