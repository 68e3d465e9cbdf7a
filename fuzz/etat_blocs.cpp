// A state's saved block and its population's on broken bytes: a sample
// state's block with the input written over it at a chosen place (and cut
// short when asked), or the input alone; what is read is then run (a month
// and a year) and saved again.
#include <compat/bytes.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/etat.h"
#include "model/etat_exemple.h"
#include "platform/files.h"

namespace {
const std::vector<uint8_t>& BlocExemple() {
  static const std::vector<uint8_t> b = [] {
    CEtat e(7, 1, nullptr);
    RemplirEtatExemple(e);
    compat::ByteWriter w;
    e.Ecrire(w);
    return w.data();
  }();
  return b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t choix = data[0];
  const size_t place = compat::load_le16(data + 1) * size_t{4};
  data += 3, size -= 3;
  _pLastError = nullptr;
  std::vector<uint8_t> octets;
  if (choix & 0x40) {
    octets.assign(data, data + size);
  } else {
    octets = BlocExemple();
    const size_t debut = std::min(place, octets.size());
    std::copy_n(data, std::min(size, octets.size() - debut),
                octets.begin() + static_cast<std::ptrdiff_t>(debut));
    if (choix & 0x20) octets.resize(debut);
  }
  CEtat e(7, 1, nullptr);
  compat::ByteReader r(octets.data(), octets.size());
  const bool lu = choix & 0x80 ? e.Gens()->Lire(r) : e.Lire(r);
  if (lu) {
    e.RunMois();
    e.RunAn();
    compat::ByteWriter w;
    e.Ecrire(w);
  }
  return 0;
}
