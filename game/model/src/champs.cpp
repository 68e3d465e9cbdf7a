// Writing, checking and storing a record through the code compiled for
// its table (champs.h).
#include "model/champs.h"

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

}  // namespace model
