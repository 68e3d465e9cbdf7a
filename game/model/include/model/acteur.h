// The advisers' common part: the request record SRequete, the script
// variables _vava shared with the dialogue scripts, and CActeur, which
// keeps an adviser's requests in five lists (one per country) and applies
// the dialogues' answers to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

// A request, 16 bytes as the dialogue scripts address it (little-endian).
// The person at offset 10 is the handle of a CPerso (CPerso::DeId), not an
// address; it is kept as 4 bytes so that the record needs no packing.
struct SRequete {
  uint16_t Numero = 0;     // 0: given by the adviser's counter
  uint16_t Sujet = 0;      // 2: UIdSujet
  uint16_t Flags = 0;      // 4
  uint8_t Zero[4] = {};    // 6
  uint8_t IdPerso[4] = {}; // 10: person handle
  uint8_t Type = 0;        // 14: who answers: 0-4 claimants, 5 government, 6 espionage, 255 treaty
  uint8_t Priorite = 0;    // 15: priority place (left 0)

  uint32_t Perso() const {
    return IdPerso[0] | (IdPerso[1] << 8) | (IdPerso[2] << 16) | (static_cast<uint32_t>(IdPerso[3]) << 24);
  }
  void SetPerso(uint32_t id) {
    for (int k = 0; k < 4; ++k) IdPerso[k] = static_cast<uint8_t>(id >> (8 * k));
  }
};
static_assert(sizeof(SRequete) == 16);
static_assert(offsetof(SRequete, Sujet) == 2 && offsetof(SRequete, Flags) == 4 &&
              offsetof(SRequete, IdPerso) == 10 && offsetof(SRequete, Type) == 14 &&
              offsetof(SRequete, Priorite) == 15);

using UIdSujet = uint16_t;

// Parts of a subject id.
inline int SujetNumero(UIdSujet s) { return s & 0xFF; }
inline int SujetNiveau(UIdSujet s) { return (s >> 8) & 3; }     // 1 country, 2 state
inline int SujetCategorie(UIdSujet s) { return (s >> 10) & 7; }
inline int SujetTest(UIdSujet s) { return (s >> 13) & 7; }

// Request flags.
enum : uint16_t {
  REQ_RELANCE = 0x0100,     // raised again (for the scripts)
  REQ_EMEUTE = 0x0200,
  REQ_GREVE = 0x0400,
  REQ_MANIF = 0x0800,
  REQ_CONSEILLER = 0x1000,  // raised by an adviser
  REQ_RAPPEL = 0x2000,      // raise again when due
  REQ_SUIVI = 0x4000,       // follow-up active
  REQ_FERME = 0x8000,       // close the subject
};

// Kinds of request (byte 14).
enum : uint8_t { REQ_GOUVERNEMENT = 5, REQ_ESPIONNAGE = 6, REQ_TRAITE = 255 };

// The adviser that answers a request kind: 0 claimants (kinds 0-4),
// 1 government, 2 espionage, 3 treaty, -1 none.
int ConseillerDeType(uint8_t type);

// ---------------------------------------------------------------------
// _vava: 22 bytes, read and written by offset, little-endian.
constexpr int TAILLE_VAVA = 22;
extern uint8_t _vava[TAILLE_VAVA];

enum : int {
  VAVA_FLAGS = 0,       // u16: request flags before, answer flags after
  VAVA_DELAI = 2,       // u16: follow-up delay in days
  VAVA_SCORE = 5,       // speaker's score byte
  VAVA_RESULTAT = 6,    // outcome
  VAVA_ETAT = 10,       // a state
  VAVA_PAYS = 11,       // a country chosen in the dialogue
  VAVA_RELATIONS = 12,  // 5 relation bytes
  VAVA_VALEUR = 17,     // an espionage operation's value
  VAVA_RELANCE = 19,    // 1 for a subject raised again
  VAVA_TRAITE = 20,     // treaty answer & 1
};

uint8_t VavaLire8(int offset);
uint16_t VavaLire16(int offset);
void VavaEcrire8(int offset, uint8_t valeur);
void VavaEcrire16(int offset, uint16_t valeur);

// Outcome codes of _vava offset 6.
enum : uint8_t {
  RES_IMMEDIAT = 1,   // answered at once, no dialogue
  RES_EXPIRE = 5,     // expired in the queue
  RES_REFUSE = 6,     // dialogue refused
  RES_GUERRE = 7,
  RES_BREVET = 8,
  RES_RELATIONS = 9,
  RES_ASSASSINAT = 10,
  RES_PAIX = 11,
  RES_MARQUE = 12,
  RES_EMBAUCHE = 13,
  RES_FIN_GUERRE = 14,
};

// ---------------------------------------------------------------------
struct SNoeudRequete {
  int32_t Echeance = 0;  // due day, in the clock's day count
  SRequete Requete;
};

constexpr int NB_LISTES = 5;

class CActeur {
 public:
  CActeur() = default;
  CActeur(const CActeur&) = delete;
  CActeur& operator=(const CActeur&) = delete;

  // Numbers the request, keeps a copy in the list and hands it to the
  // presidency.  The result is the presidency's.
  int AjouterRequete(SRequete* requete, uint8_t liste, int priorite);
  SRequete* IsSujetSuivi(UIdSujet sujet, uint8_t etat, uint8_t liste);
  SRequete* GetRequete(uint8_t type, uint8_t categorie, uint8_t etat, uint8_t liste);
  static bool TestSujetValide(UIdSujet sujet, float valeur, float seuil);
  // Applies the answer in _vava to the request of that number; the kept
  // request, or null when closed or not found.
  SRequete* GetReponse(uint16_t numero, uint8_t liste);
  void RunSuivi(uint8_t liste);
  bool DelSujet(UIdSujet sujet, int etat, int liste);

  // Empties the five lists (a new or loaded game).
  void Vider();

  // Read access for the shell and tests.
  const std::list<SNoeudRequete>& Liste(int liste) const { return Listes[liste]; }
  uint16_t Compteur = 0;

 protected:
  SNoeudRequete* Noeud(uint16_t numero, uint8_t liste);
  // The urgent rule: a subject of priority above 4 and above
  // 10 - DispoJoueur, once queued, becomes the current request and its
  // dialogue opens at once (with _vava filled as for any dialogue); while
  // a dialogue is open, or an election waits for the player, it only
  // waits in the queue.
  void OuvrirSiUrgent(const SRequete& requete, int priorite);

  std::list<SNoeudRequete> Listes[NB_LISTES];
};

// The state of a request's person, or -1.
int EtatDeRequete(const SRequete& requete);
