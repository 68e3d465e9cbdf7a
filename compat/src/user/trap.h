// Traps for calls and flags the window manager does not support.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace compat::user {
[[noreturn]] inline void unsupported(const char* what) {
  std::fprintf(stderr, "compat: unsupported USER call or flag: %s\n", what);
  std::fflush(stderr);
  std::abort();
}
}  // namespace compat::user

#define COMPAT_NOT_IMPLEMENTED() ::compat::user::unsupported(__func__)
