#pragma once
// The floating-point environment is reset to its default at fixed points (the start of a run
// and of every time step, after calls into a user library or the user interface), so that
// flags or modes a library or a previous step left behind never change later results.

#include <cfenv>

namespace vostrel {

inline void ResetFloatingPoint() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(FE_DFL_ENV);
}

}  // namespace vostrel
