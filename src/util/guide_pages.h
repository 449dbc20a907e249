#pragma once
// The pages of the user guide that messages send the reader to. A message names the page by its
// title and its file, so that it can be found in the desktop program's guide, in a browser and
// on paper alike.

namespace vostrel {

// The page of run warnings, a section for each warning that ends with kSeeRunWarningsPage.
inline constexpr const char* kRunWarningsPage = "warnings.html";
inline constexpr const char* kSeeRunWarningsPage = "See the user guide, page Warnings and messages (warnings.html).";

}  // namespace vostrel
