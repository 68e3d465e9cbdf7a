// File primitives of the model's Save and Load: a failed read or write is
// kept for LoadGame or SaveGame, which tells it once.
#include "fichier.h"

#include <compat/winbase.h>

#include "platform/files.h"

namespace model {

namespace {
DWORD g_erreurEcriture = ERROR_SUCCESS;
DWORD g_lectureEchouee = ERROR_SUCCESS;
}

bool EcrireFichier(HANDLE h, const void* data, size_t n) {
  DWORD ecrit = 0;
  if (WriteFile(h, data, static_cast<DWORD>(n), &ecrit, nullptr) && ecrit == n) return true;
  if (!g_erreurEcriture) g_erreurEcriture = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
  return false;
}

DWORD ErreurEcriture() { return g_erreurEcriture; }
void OublierErreurEcriture() { g_erreurEcriture = ERROR_SUCCESS; }

bool LireFichier(HANDLE h, void* data, size_t n) {
  auto* p = static_cast<char*>(data);
  size_t lu = 0;
  while (lu < n) {
    DWORD k = 0;
    if (!ReadFile(h, p + lu, static_cast<DWORD>(n - lu), &k, nullptr)) {
      g_lectureEchouee = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
      return false;
    }
    if (k == 0) {
      g_lectureEchouee = ERROR_HANDLE_EOF;
      return false;
    }
    lu += k;
  }
  return true;
}

DWORD LectureEchouee() { return g_lectureEchouee; }
void OublierLectureEchouee() { g_lectureEchouee = ERROR_SUCCESS; }

namespace {
// One line, CR LF ended (the byte after the CR is taken whatever it is),
// counted in _NumLine; false when the file ends before its CR, a read
// fails, or the line does not fit.
bool UneLigne(HANDLE h, char* buf, size_t cap) {
  ++_NumLine;
  for (size_t n = 0; n < cap; ++n) {
    char c;
    DWORD lu = 0;
    if (!ReadFile(h, &c, 1, &lu, nullptr)) {
      g_lectureEchouee = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
      return false;
    }
    if (lu == 0) {
      g_lectureEchouee = ERROR_HANDLE_EOF;
      return false;
    }
    if (c == '\r') {
      buf[n] = 0;
      return LireFichier(h, &c, 1);  // the LF
    }
    buf[n] = c;
  }
  g_lectureEchouee = ERROR_INVALID_DATA;
  return false;
}
}  // namespace

bool LireLigne(HANDLE h, char* buf, size_t cap) {
  for (int sautees = 0; UneLigne(h, buf, cap); ++sautees) {
    if (buf[0] && buf[0] != ';') return true;
    if (sautees == kLignesSauteesMax) {
      g_lectureEchouee = ERROR_INVALID_DATA;
      return false;
    }
  }
  return false;
}

}  // namespace model
