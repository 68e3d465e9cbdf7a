/*
 * Writes debug strings to stderr as UTF-8, only when COMPAT_DEBUG_OUTPUT is set.
 */
#include <cstdio>
#include <cstdlib>

#include "compat/cp1252.h"
#include "compat/winbase.h"

void OutputDebugStringA(LPCSTR text) {
  static const bool on = std::getenv("COMPAT_DEBUG_OUTPUT") != nullptr;
  if (!on || !text) return;
  std::fputs(compat::cp1252_to_utf8(text).c_str(), stderr);
}
