// A state's saved block and its population's on arbitrary bytes; what is
// read is then run (a month and a year) and saved again.
#include <cstddef>
#include <cstdint>

#include <compat/bytes.h>

#include "model/etat.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choix = data[0];
  ++data, --size;
  _pLastError = nullptr;
  CEtat e(choix % NB_ETATS, 0, nullptr);
  compat::ByteReader r(data, size);
  bool lu = choix & 0x80 ? e.Gens()->Lire(r) : e.Lire(r);
  if (lu) {
    e.RunMois();
    e.RunAn();
    compat::ByteWriter w;
    e.Ecrire(w);
  }
  return 0;
}
