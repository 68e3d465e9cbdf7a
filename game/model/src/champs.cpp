// Writing, checking and storing a record through the code compiled for
// its table (champs.h).
#include "model/champs.h"

#include <vector>

#include "fichier.h"

namespace model {

void EcrireOctets(const SDisposition& d, const void* objet, uint8_t* p) { d.Ecrire(objet, p); }

SRefus VerifierOctets(const SDisposition& d, const uint8_t* p, const void* objet) { return d.Verifier(p, objet); }

void StockerOctets(const SDisposition& d, const uint8_t* p, void* objet) { d.Stocker(p, objet); }

bool LireOctets(const SDisposition& d, const uint8_t* p, void* objet) {
  if (d.Verifier(p, objet)) return false;
  d.Stocker(p, objet);
  return true;
}

void EcrireChamps(const SDisposition& d, const void* objet, compat::ByteWriter& w) {
  d.Ecrire(objet, w.append(d.Taille));
}

bool LireChamps(const SDisposition& d, compat::ByteReader& r, void* objet) {
  if (r.remaining() < d.Taille || !LireOctets(d, r.here(), objet)) {
    r.fail();
    return false;
  }
  r.skip(d.Taille);
  return true;
}

namespace detail {

bool EcrireRecord(HANDLE h, const SDisposition& d, const void* objet) {
  compat::ByteWriter w(d.Taille);
  EcrireChamps(d, objet, w);
  return EcrireFichier(h, w.data().data(), w.size());
}

bool LireRecord(HANDLE h, uint32_t taille, bool (*lire)(compat::ByteReader&, void*), void* objet) {
  std::vector<uint8_t> b(taille);
  if (!LireFichier(h, b.data(), b.size())) return false;
  compat::ByteReader r(b.data(), b.size());
  return lire(r, objet);
}

}  // namespace detail

}  // namespace model
