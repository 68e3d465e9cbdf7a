// The layer's settings from the environment (kernel/settings.h).
#include "kernel/settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace compat::kernel {

void refuse_setting(const char* name, const std::string& value, const char* takes) {
  std::fprintf(stderr, "%s: %s is \"%s\" (it takes %s)\n", program_invocation_short_name, name, value.c_str(),
               takes);
  std::fflush(nullptr);
  _exit(2);
}

bool whole_number(const std::string& text, uint64_t max, uint64_t* out) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    if (d > max || v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  *out = v;
  return true;
}

std::optional<uint64_t> number_setting(const char* name, uint64_t max, const char* takes) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  uint64_t n = 0;
  if (!whole_number(v, max, &n)) refuse_setting(name, v, takes);
  return n;
}

}  // namespace compat::kernel
