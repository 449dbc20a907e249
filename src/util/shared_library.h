#pragma once
// Loading a shared library from an open file (the one place the program calls the dynamic
// loader): the file is named to the loader through /proc/self/fd, so the loader maps the very
// file the caller opened and checked, never a name looked up again.

#include <string>

namespace vostrel {

// Loads the library the open file `fd` holds (RTLD_NOW, RTLD_LOCAL). The loader knows a library
// by the name it was loaded under and hands out a library already loaded under that name again,
// while descriptor numbers are reused for other files: so every load gets a name of its own.
// The handle, or null with `error` set to the loader's text, the descriptor's name in it
// replaced by `name`. The descriptor may be closed afterwards: the mapping keeps the file.
void* LoadLibraryFromDescriptor(int fd, const std::string& name, std::string& error);

}  // namespace vostrel
