// A state's saved block and its population's on broken bytes: a sample
// state's block with the input written over it at a chosen place (and cut
// short when asked), or the input alone; what is read is then run (a month
// and a year) and saved again.  Seeded with the sample state's blocks;
// the sample countries give it its kinds.
#include <compat/bytes.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_commun.h"
#include "model/champs.h"
#include "model/etat.h"
#include "model/etat_exemple.h"
#include "platform/files.h"

namespace {
const std::vector<uint8_t>& BlocExemple() {
  static const std::vector<uint8_t> b = [] {
    CEtat e(7, 1, nullptr);
    RemplirEtatExemple(e);
    compat::ByteWriter w;
    e.EcrireBloc(w);
    return w.data();
  }();
  return b;
}
// The sample state's block and its population's whole, then a few bytes
// written over the block at its start, inside and cut there.
void Graines(const fuzz::Graine& graine) {
  graine(fuzz::Avec({0x40, 0, 0}, BlocExemple()));
  CEtat e(7, 1, nullptr);
  RemplirEtatExemple(e);
  compat::ByteWriter w;
  model::Ecrire(w, *e.Gens());
  graine(fuzz::Avec({0xC0, 0, 0}, w.data()));
  graine({0x00, 0x00, 0x00, 1, 2, 3, 4});
  graine({0x00, 0x40, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
  graine({0x20, 0x80, 0x00, 0, 0, 0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CreerPaysExemple();  // the state's kinds are its country's
  fuzz::Graines(Graines);
  return 0;
}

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
  const bool lu = choix & 0x80 ? model::Lire(r, *e.Gens()) : e.LireBloc(r);
  if (lu) {
    e.RunMois();
    e.RunAn();
    compat::ByteWriter w;
    e.EcrireBloc(w);
  }
  return 0;
}
