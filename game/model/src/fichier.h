// The model's file primitives on an open handle: whole blocks (a short read
// fails: a cut file must not load as if whole), writes, and the text line
// reader that skips empty lines and lines beginning with ';'.  On failure
// the platform helper has shown its message and closed the handle.
#pragma once

#include <cstddef>

#include <compat/wintypes.h>

namespace model {
bool EcrireFichier(HANDLE h, const void* data, size_t n);
bool LireFichier(HANDLE h, void* data, size_t n);
// At most cap - 1 bytes of the line; the rest of a longer line is dropped.
bool LireLigne(HANDLE h, char* buf, size_t cap);
}  // namespace model
