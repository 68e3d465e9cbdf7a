// File primitives of the model's Save and Load: a failed read shows the
// platform helper's message and closes the handle; a failed write is kept
// for SaveGame, which tells it once.
#include "fichier.h"

#include <compat/winbase.h>

#include "platform/files.h"

namespace model {

namespace {
DWORD g_erreurEcriture = ERROR_SUCCESS;
}

bool EcrireFichier(HANDLE h, const void* data, size_t n) {
  DWORD ecrit = 0;
  if (WriteFile(h, data, static_cast<DWORD>(n), &ecrit, nullptr) && ecrit == n) return true;
  if (!g_erreurEcriture) g_erreurEcriture = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
  return false;
}

DWORD ErreurEcriture() { return g_erreurEcriture; }
void OublierErreurEcriture() { g_erreurEcriture = ERROR_SUCCESS; }

bool LireFichier(HANDLE h, void* data, size_t n) { return LoadInFile(h, data, static_cast<uint32_t>(n)) != 0; }

bool LireLigne(HANDLE h, char* buf, size_t cap) {
  return LoadLineInFile(h, buf, static_cast<uint32_t>(cap), kLignesSauteesMax) != 0;
}

}  // namespace model
