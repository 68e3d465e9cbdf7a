// The model's file primitives on an open handle: whole blocks (a short read
// fails: a cut file must not load as if whole), writes, and the text line
// reader that skips empty lines and lines beginning with ';'.  A failed
// read shows nothing and leaves the handle open: LoadGame tells why once
// (LectureEchouee).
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
// Why the last failed read failed since OublierLectureEchouee:
// ERROR_HANDLE_EOF when the file ended first, ERROR_INVALID_DATA for a
// line too long or too many empty lines, the system's error when a read
// failed; ERROR_SUCCESS when no read failed.
DWORD LectureEchouee();
void OublierLectureEchouee();
// A CR LF line of at most cap - 1 bytes (a longer one fails), after at
// most a few empty or comment lines; each line read counts in _NumLine.
bool LireLigne(HANDLE h, char* buf, size_t cap);
}  // namespace model
