// LoadGame on arbitrary files; a game that loads is played a day, saved
// and loaded again, and both must succeed (what a save writes, a load
// takes back).  The sample world is built once and saved as
// a reference image; an input whose first byte is odd patches that image
// (4-byte offset, 1-byte value pairs, after a 4-byte cut length) so that
// the deep blocks are reached; an even first byte gives a file of the
// input's bytes.  Seeded with the image whole, cut at points through every
// block, patched, and its header alone: small inputs, where a whole saved
// game (450 KB) made each run copy, hash and write the whole file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <compat/bytes.h>
#include <compat/testing.h>

#include "fuzz_commun.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"

namespace {

IModelHost g_hote;  // the developer boxes go nowhere
std::string g_fichier;
std::vector<uint8_t> g_image;

void Ecrire(const uint8_t* p, size_t n) {
  std::ofstream out(g_fichier, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

std::vector<uint8_t> Mot(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

void Graines(const fuzz::Graine& graine) {
  const uint32_t taille = static_cast<uint32_t>(g_image.size());
  graine(fuzz::Avec({0x01}, Mot(0xFFFFFFFF)));  // the image whole
  for (uint32_t i = 1; i < 16; ++i) graine(fuzz::Avec({0x01}, Mot(taille / 16 * i)));
  for (uint32_t i = 0; i < 8; ++i) {
    std::vector<uint8_t> e = fuzz::Avec({0x01}, Mot(0xFFFFFFFF));
    for (uint32_t j = 0; j < 4; ++j) {
      const std::vector<uint8_t> o = Mot(taille / 8 * i + 97 * j + 40);
      e.insert(e.end(), o.begin(), o.end());
      e.push_back(j % 2 ? 0xFF : 0x80);
    }
    graine(e);
  }
  graine(fuzz::Avec({0x00}, std::vector<uint8_t>(g_image.begin(), g_image.begin() + std::min<size_t>(g_image.size(), 512))));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("COMPAT_HOST", "headless", 0);
  setenv("COMPAT_MSGBOX", "log", 0);
  SetModelHost(&g_hote);
  CreerPartieExemple();
  g_fichier = fuzz::FichierDeTravail("partie.sav");
  if (!SaveGame(g_fichier.c_str())) std::abort();
  g_image = fuzz::Lire(g_fichier);
  fuzz::Graines(Graines);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    Ecrire(data + 1, size - 1);
  } else {
    std::vector<uint8_t> b = g_image;
    compat::ByteReader r(data + 1, size - 1);
    uint32_t coupe = r.u32();
    if (r.ok() && coupe < b.size()) b.resize(coupe);
    while (r.remaining() >= 5) {
      uint32_t o = r.u32();
      uint8_t v = r.u8();
      if (!b.empty()) b[o % b.size()] = v;
    }
    Ecrire(b.data(), b.size());
  }
  if (LoadGame(g_fichier.c_str())) {
    cHorloge.Run(MINUTES_JOUR);
    const std::string jouee = fuzz::FichierDeTravail("jouee.sav");
    if (!SaveGame(jouee.c_str()) || !LoadGame(jouee.c_str())) std::abort();
  }
  // The log keeps every box for tests: a run that left its boxes there
  // would hold memory, which libFuzzer takes for a leak and checks by
  // scanning the whole heap (some 40 ms a run).
  compat::testing::clear_message_boxes();
  return 0;
}
