// CRecherche: the research of one state, following the 48 inventions
// (not researched, under research, found, being applied, applied).  The
// object's saved-game block is 964 bytes: 48 invention records of 20 bytes,
// then the state number (the tables of their fields are in recherche.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

#include "model/journal.h"
#include "model/textes.h"

class CPerso;
namespace model {
struct SDisposition;
}

constexpr int TAILLE_INVENTION = 20;
constexpr int TAILLE_RECHERCHE = NB_INVENTIONS * TAILLE_INVENTION + 4;  // 964
constexpr uint8_t INV_AUCUNE = 255;

// Invention status, bits 0-2 of the status byte.
enum : uint8_t { INV_NON = 0, INV_RECHERCHE = 1, INV_TROUVEE = 2, INV_APPLICATION = 3, INV_APPLIQUEE = 4 };

struct SInvention {
  uint8_t Numero = 0;           // own number (file number - 1)
  uint8_t Statut = 0;           // status in bits 0-2
  int16_t Points = 0;           // research points still needed
  int16_t MoisRecherche = 0;    // months of research still needed at least
  int16_t MoisApplication = 0;  // months of application still needed
  uint8_t Prerequis = INV_AUCUNE;
  uint8_t Secteur = 0;   // research sector 0-3
  int16_t AnneeMin = 0;  // earliest year it can be found
  int32_t DateTrouvee = 0;
  int32_t DateAppliquee = 0;

  uint8_t Etat() const { return Statut & 7; }
  void SetEtat(uint8_t e) { Statut = static_cast<uint8_t>((Statut & ~7) | e); }
};

// Research domains: 12 inventions each.
extern const uint8_t tNumInventionDomaine[4][12];
// Exploitation types made available by each invention (255 = none).
extern const uint8_t tTypesInvention[NB_INVENTIONS][4];

class CRecherche {
 public:
  // Reads "Cinventi.txt" from the data disc; on failure shows "Erreur
  // lecture fichier invention Cinventi.txt" and keeps what was read.
  explicit CRecherche(int32_t etat);
  CRecherche(int32_t etat, const char* texte, size_t taille);  // from a text in memory

  // Reads the invention file's text: a heading line, then 48 lines of seven
  // tab-separated integers; empty lines and lines beginning with ';' are
  // skipped.  0 at the first missing line or number, or a number out of
  // its field's range (the inventions read so far stay).
  int Init(const char* texte, size_t taille);

  static const model::SDisposition kDisposition;  // fields: recherche.cpp

  void RunRecherche();
  void InventionRecherche(int a);
  void InventionLatence(int a);
  void InventionApplication(int a);
  void LanceRecherche(int a);
  void AddNewBrevet(int a);
  int GetNewBrevet() const;
  int IsInventionPossible(int a) const;
  float GetNivRecherche() const;
  int GetNiveauScience() const;
  float GetPerfSectRech(int secteur) const;
  int GetStatInvention(int a) const;
  int GetRechercheEnCour(int domaine) const;
  static const char* GetNom(int a);
  static const char* GetObjectif(int a);
  static const char* GetDescription(int a);
  // The state's head of research was killed: the person's score byte
  // becomes 10 (recherche_perso.cpp).  The person is not part of the
  // research object nor of its 964-byte block.
  void Assassiner(CPerso* perso);

  SInvention tInvention[NB_INVENTIONS];
  int32_t NumEtat = 0;

 private:
  int NbTrouvees() const;
};

extern CRecherche* ptRecherche[NB_ETATS];

// The research object that stands for a country: its capital's.  The
// patent subjects and thefts, the force bonus of its bases, its research
// day of the month and the girls' share of its births all read this one.
// Mend: they read the research object numbered like the country, but that
// number counts states, so countries 1-4 took their figures from states of
// the first country.  -1 for a number that is no country.
int RechercheDuPays(int pays);
