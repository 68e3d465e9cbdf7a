// File primitives of the model's Save and Load, over the platform helpers:
// a failure shows the helper's message and closes the handle.
#include "fichier.h"

#include "platform/files.h"

namespace model {

bool EcrireFichier(HANDLE h, const void* data, size_t n) {
  return SaveInFile(h, data, static_cast<uint32_t>(n)) != 0;
}

bool LireFichier(HANDLE h, void* data, size_t n) { return LoadInFile(h, data, static_cast<uint32_t>(n)) != 0; }

bool LireLigne(HANDLE h, char* buf, size_t cap) {
  return LoadLineInFile(h, buf, static_cast<uint32_t>(cap), kLignesSauteesMax) != 0;
}

}  // namespace model
