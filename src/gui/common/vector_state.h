#pragma once
// Clearing the upper halves of the processor's vector registers. Some code of the window
// system's start-up leaves them in use, and a thread inherits that state when it is created;
// the engine's floating-point code (plain SSE) then runs several times slower on such a
// thread until the halves are cleared. The desktop program clears them once the application
// object exists, and a simulation thread at its start and after each call into Qt.

namespace vostrel {

void ClearUpperVectorState();

}  // namespace vostrel
