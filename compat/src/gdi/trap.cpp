// Traps for unsupported GDI and DirectDraw calls.
#include "gdi/trap.h"

#include <cstdio>
#include <cstdlib>

namespace compat::gdi {

void unsupported(const char* call, const char* what) {
  std::fprintf(stderr, "compat: %s: %s is not supported\n", call, what);
  std::abort();
}

void not_implemented(const char* call) {
  std::fprintf(stderr, "compat: %s is not implemented\n", call);
  std::abort();
}

}  // namespace compat::gdi
