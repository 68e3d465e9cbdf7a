// Writing, checking and storing a record through the code compiled for
// its table (champs.h).
#include "model/champs.h"

#include <cmath>
#include <string>
#include <vector>

#include "fichier.h"

namespace model {

void EcrireOctets(const SDisposition& d, const void* objet, uint8_t* p) { d.Ecrire(objet, p); }

SRefus VerifierOctets(const SDisposition& d, const uint8_t* p, const void* objet) { return d.Verifier(p, objet); }

void StockerOctets(const SDisposition& d, const uint8_t* p, void* objet) { d.Stocker(p, objet); }

// Verifier's SRefus is true on refusal. In that case Stocker is never called, so a refused record
// leaves the object as it was.
bool LireOctets(const SDisposition& d, const uint8_t* p, void* objet) {
  if (d.Verifier(p, objet)) return false;
  d.Stocker(p, objet);
  return true;
}

namespace {
// Holds the first refused field met while writing, as "Record.Field". It persists until
// OublierRefusEcrit clears it.
std::string g_refusEcrit;

// The bound of a field, as the record's type holds it (never past it).
template <class T>
T Borne(const SChamp& c, T v) {
  // The double bound converted to T may round up past PlafondReel. Stepping one unit towards 0
  // keeps the written bound within the field's limit, and the sign then follows the value being
  // replaced.
  T b = static_cast<T>(c.PlafondReel);
  if (b > c.PlafondReel) b = std::nextafter(b, T(0));
  return v < 0 ? -b : b;
}

// Figures past their field's magnitude, finite, are written at the bound
// (figures that are not finite stay, for the check to refuse).
void BornerReels(const SDisposition& d, uint8_t* p) {
  // Walks every field. Nested records recurse, with element i starting at i times the element's
  // size inside the field.
  for (uint32_t k = 0; k < d.NbChamps; ++k) {
    const SChamp& c = d.Champs[k];
    uint8_t* q = p + c.Decalage;
    if (c.Type == TypeChamp::F32) {
      for (uint32_t i = 0; i < c.Nombre; ++i)
        if (const float v = compat::load_lef32(q + 4 * i); std::isfinite(v) && !detail::ReelAdmis(c, v))
          compat::store_lef32(q + 4 * i, Borne(c, v));
    } else if (c.Type == TypeChamp::F64) {
      for (uint32_t i = 0; i < c.Nombre; ++i)
        if (const double v = compat::load_lef64(q + 8 * i); std::isfinite(v) && !detail::ReelAdmis(c, v))
          compat::store_lef64(q + 8 * i, Borne(c, v));
    } else if (c.Type == TypeChamp::Records) {
      for (uint32_t i = 0; i < c.Nombre; ++i) BornerReels(*c.Element, q + static_cast<size_t>(i) * c.Element->Taille);
    }
  }
}
}  // namespace

void PreparerEcrit(const SDisposition& d, uint8_t* p, const void* objet) {
  // Finite out-of-range figures are clamped first, so the check that follows only refuses what
  // clamping cannot mend. The bytes stay written in either case.
  BornerReels(d, p);
  if (SRefus r = d.Verifier(p, objet)) NoterRefusEcrit(std::string(d.Nom) + "." + r.Champ->Nom);
}

void NoterRefusEcrit(const std::string& champ) {
  // Later refusals are dropped, keeping the first one.
  if (g_refusEcrit.empty()) g_refusEcrit = champ;
}

void EcrireChamps(const SDisposition& d, const void* objet, compat::ByteWriter& w) {
  // Reserves exactly Taille bytes in the writer. They are filled and then clamped in place.
  uint8_t* p = w.append(d.Taille);
  d.Ecrire(objet, p);
  PreparerEcrit(d, p, objet);
}

const std::string& RefusEcrit() { return g_refusEcrit; }
void OublierRefusEcrit() { g_refusEcrit.clear(); }

bool LireChamps(const SDisposition& d, compat::ByteReader& r, void* objet) {
  // On a short buffer or a refused record, the reader is marked failed and not advanced. On
  // success it moves exactly one record forward.
  if (r.remaining() < d.Taille || !LireOctets(d, r.here(), objet)) {
    r.fail();
    return false;
  }
  r.skip(d.Taille);
  return true;
}

bool EcrireRecord(HANDLE h, const SDisposition& d, const void* objet) {
  compat::ByteWriter w(d.Taille);
  EcrireChamps(d, objet, w);
  return EcrireFichier(h, w.data().data(), w.size());
}

// Reads exactly taille bytes before parsing. A failed read returns false without calling lire.
bool LireRecord(HANDLE h, uint32_t taille, bool (*lire)(compat::ByteReader&, void*), void* objet) {
  std::vector<uint8_t> b(taille);
  if (!LireFichier(h, b.data(), b.size())) return false;
  compat::ByteReader r(b.data(), b.size());
  return lire(r, objet);
}

}  // namespace model
