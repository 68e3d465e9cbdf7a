// The model's file primitives on an open handle: whole blocks (a short read
// fails: a cut file must not load as if whole), writes, and the text line
// reader that skips empty lines and lines beginning with ';'.  On a failed
// read the platform helper has shown its message and closed the handle.
#pragma once

#include <cstddef>

#include <compat/wintypes.h>

namespace model {
// A saved game writes no empty or comment line: its text lines (header and
// clock) skip a few, so that a file of nothing else fails at once.
constexpr int kLignesSauteesMax = 8;

// Writes n bytes; on failure shows nothing and leaves the handle open: the
// first failure's system error is kept (ErreurEcriture) for the save to
// tell, until OublierErreurEcriture.
bool EcrireFichier(HANDLE h, const void* data, size_t n);
DWORD ErreurEcriture();
void OublierErreurEcriture();
bool LireFichier(HANDLE h, void* data, size_t n);
// A line of at most cap - 1 bytes (a longer one fails), after at most a
// few empty or comment lines.
bool LireLigne(HANDLE h, char* buf, size_t cap);
}  // namespace model
