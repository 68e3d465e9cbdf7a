// CPerso: a person of the model (minister, president, claimant, head of
// research or of espionage), held in fixed arrays by its owners.  Born with
// traits drawn from its state's population, ages once a year, replaced when
// old or after ten years in office, saved as 11 bytes.
//
// Requests of the advisers name their person by a 32-bit handle (Id) rather
// than by address: each live person takes a slot of a process-wide register
// when constructed and frees it when destroyed; the handle carries a
// generation so that a handle of a destroyed person finds nothing.
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/crt.h>
#include <compat/wintypes.h>

namespace model {
struct SDisposition;
}

constexpr int NB_ORIGINES = 12;       // surname tables
constexpr int NB_TABLES_PRENOM = 8;   // first-name tables
constexpr int TAILLE_PERSO = 11;      // saved form
constexpr int NB_ETATS_PERSO = 31;

// Kinds of person (the owner).
enum : uint8_t {
  PERSO_GOUVERNEMENT = 0,  // first minister
  PERSO_PRESIDENT = 1,
  PERSO_PARTI = 2,         // claimant of a party
  PERSO_MINISTRE2 = 3,     // second minister
  PERSO_RECHERCHE = 4,
  PERSO_ESPION = 5,
  PERSO_RELIGION = 6,      // claimant of a religion
};

// An integer from 0 to n - 1 from the runtime's generator (n <= 0 gives 0).
inline int u_random(int n) {
  return static_cast<int>(compat::rt_rand() * (1.0 / 32768.0) * n);
}

struct STableauNoms {
  const char* const* Noms;
  int32_t Nombre;
};

// Name tables (perso_noms.cpp): surnames by origin, first names, and the
// tables each state draws from.
extern const STableauNoms sTableauNom[NB_ORIGINES];
extern const STableauNoms sTableauPrenom[NB_TABLES_PRENOM];
extern const uint16_t tNomEtatEthnie[NB_ETATS_PERSO][6];  // bit k: surname table k allowed
extern const uint8_t tPrenomEtat[NB_ETATS_PERSO][2];      // first-name table by sex

class CPerso {
 public:
  CPerso();
  ~CPerso();
  CPerso(const CPerso& autre);
  // Copies the identity; the handle stays this slot's own.
  CPerso& operator=(const CPerso& autre);

  void Naitre(uint8_t type, uint8_t etat);
  void Vieillir();
  void Assassiner();

  // The 11 bytes.  A read fails on an origin, name index, state or sex
  // that does not fit the name tables, and then changes nothing; a read
  // person takes office in the clock's (loaded) year.
  static const model::SDisposition kDisposition;  // fields: perso.cpp
  bool AdmetOctets(const uint8_t* b) const;
  void ApresLecture();

  uint32_t GetId() const { return Id; }
  // The live person of a handle, or null.
  static CPerso* DeId(uint32_t id);

  const char* Nom;      // surname
  const char* Prenom;   // first name
  int32_t AnneeNaissance = 0;  // year it took office
  uint8_t Sexe = 0;
  int8_t Age = 40;
  uint8_t Ethnie = 0;
  uint8_t Religion = 0;
  uint8_t Politique = 0;
  uint8_t Type = 0;
  uint8_t Etat = 0;
  uint8_t Score = 50;
  uint8_t Origine = 0;
  uint8_t IndNom = 0;
  uint8_t IndPrenom = 0;
  uint8_t Flag = 0;
  // The face (kept in memory only): made once by the dialogue system, then
  // rebuilt from its code at every dialogue; a new identity clears it.
  uint8_t VisageFait = 0;
  uint8_t Cheveux = 0;          // hair map 0..3
  uint8_t CodeVisage[28] = {};  // face code

 private:
  uint32_t Id = 0;
};
