// Names of the sample world's cities (see noms_villes.h).
#include "model/noms_villes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/nombres.h"

namespace {

// Roots end on a consonant and endings start with one or with a vowel that
// reads well after it.
const char* const kRacines[] = {"Val",  "Bel",  "Cor",  "Mar",  "Roch", "Aub",  "Brun", "Font",
                                "Ber",  "Cham", "Ver",  "Lor",  "Sauv", "Ger",  "Mont", "Gran",
                                "Lan",  "Ros",  "Noir", "Clair", "Tour", "Pér", "Castel", "Lim"};
const char* const kFins[] = {"mont",  "ville", "court", "ignac", "bourg", "val",  "lieu", "ières",
                             "ans",   "eux",   "ange",  "oise",  "ard",   "ette", "igny", "euil",
                             "ois",   "agne",    "erre",  "aine"};
const char* const kPrefixes[] = {"Saint-", "Port-", "Pont-", "Bourg-"};
const char* const kComplements[] = {"-sur-Mer", "-le-Haut", "-les-Bains", "-en-Val", "-la-Forêt", "-le-Vieux"};

template <size_t N>
const char* Choix(const char* const (&t)[N], uint32_t h) {
  // Picks entry h mod N, so any hash value gives a valid index.
  return t[h % N];
}

// Separate bit slices of h choose the root, the ending, the form, and the prefix or complement. Of
// the ten form values, 6 and 7 add a prefix, 8 and 9 add a complement, and 0 to 5 keep the plain
// name. A decorated name that does not fit below taille falls back to root plus ending, which may
// itself still be long.
std::string Nom(uint32_t h, size_t taille) {
  std::string racine = Choix(kRacines, h);
  racine += Choix(kFins, h >> 5);
  const uint32_t forme = (h >> 10) % 10;
  std::string nom = racine;
  if (forme == 6 || forme == 7) nom = Choix(kPrefixes, h >> 14) + racine;
  else if (forme >= 8) nom = racine + Choix(kComplements, h >> 14);
  return nom.size() < taille ? nom : racine;
}

}  // namespace

// The result depends only on the state and the city. Each call regenerates the names of cities 0
// to ville in turn, and a negative ville counts as 0.
void NomVilleExemple(int etat, int ville, char* nom, size_t taille) {
  if (!nom || taille == 0) return;
  auto graine = [&](int v, uint32_t essai) {
    return Melange(static_cast<uint32_t>(etat) * 97u + static_cast<uint32_t>(v) * 13u + 1u + essai * 0x9E3779B9u);
  };
  // Each city takes the first name that no earlier city of the state has.
  const int n = ville > 0 ? ville : 0;
  std::vector<std::string> pris(static_cast<size_t>(n) + 1);
  for (int v = 0; v <= n; ++v) {
    for (uint32_t essai = 0;; ++essai) {
      const std::string s = Nom(graine(v, essai), taille);
      bool libre = true;
      for (int k = 0; k < v && libre; ++k) libre = pris[static_cast<size_t>(k)] != s;
      // A city tries seeds 0 to 16. If all of them clash with earlier names, the seventeenth
      // candidate is kept anyway.
      if (libre || essai == 16) {
        pris[static_cast<size_t>(v)] = s;
        break;
      }
    }
  }
  // snprintf cuts the name to taille - 1 bytes.
  std::snprintf(nom, taille, "%s", pris.back().c_str());
}
