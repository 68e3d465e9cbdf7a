// File primitives of the model's Save and Load.
#include "fichier.h"

#include <compat/winbase.h>

namespace model {

bool EcrireFichier(HANDLE h, const void* data, size_t n) {
  DWORD done = 0;
  if (!WriteFile(h, data, static_cast<DWORD>(n), &done, nullptr)) return false;
  return done == n;
}

bool LireFichier(HANDLE h, void* data, size_t n) {
  DWORD done = 0;
  if (!ReadFile(h, data, static_cast<DWORD>(n), &done, nullptr)) return false;
  return done == n;
}

// One line ended by CR (the byte after the CR is consumed) or by the end of
// the file; false when nothing at all could be read.
static bool LireUneLigne(HANDLE h, char* buf, size_t cap) {
  size_t len = 0;
  bool lu = false;
  for (;;) {
    char c;
    DWORD done = 0;
    if (!ReadFile(h, &c, 1, &done, nullptr) || done == 0) break;
    lu = true;
    if (c == '\r') {
      ReadFile(h, &c, 1, &done, nullptr);
      break;
    }
    if (c == '\n') break;
    if (len + 1 < cap) buf[len++] = c;
  }
  buf[len] = 0;
  return lu;
}

bool LireLigne(HANDLE h, char* buf, size_t cap) {
  if (cap == 0) return false;
  for (;;) {
    if (!LireUneLigne(h, buf, cap)) return false;
    if (buf[0] != 0 && buf[0] != ';') return true;
  }
}

}  // namespace model
