// The model's file primitives on an open handle: whole reads (a short read
// fails: a cut file must not load as if whole), writes, and a bounded text
// line reader that skips empty lines and lines beginning with ';'.
#pragma once

#include <cstddef>

#include <compat/wintypes.h>

namespace model {
bool EcrireFichier(HANDLE h, const void* data, size_t n);
bool LireFichier(HANDLE h, void* data, size_t n);
// Reads the next line that is neither empty nor a comment into buf (at most
// cap - 1 bytes; the rest of a longer line is dropped); false at the end of
// the file.
bool LireLigne(HANDLE h, char* buf, size_t cap);
}  // namespace model
