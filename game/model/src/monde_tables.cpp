// The shared world tables: state ranges, names, holdings, career
// sequences, espionage, treaties and war globals.
#include "model/monde_tables.h"

#include <algorithm>
#include <cstring>

// Each row gives a country's first and last state, both inclusive, and a third value that is
// passed to the telex when the whole country is gained. The rows cover states 0 to 30.
const uint8_t tNumEtat[NB_PAYS][3] = {{0, 5, 1}, {6, 14, 7}, {15, 19, 16}, {20, 27, 23}, {28, 30, 28}};

// This is the inverse of the ranges, mapping each state to its country. Entries 31 and 32 hold 0.
const uint8_t tPaysEtat[33] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                               2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 0, 0};

uint32_t NumEtatPays(int pays) {
  if (pays < 0 || pays >= NB_PAYS) return 0;
  // Packs the first state into bits 0 to 7, the last into bits 8 to 15 and the third value from
  // bit 16 up. Country 1 gives 6 | 14 << 8 | 7 << 16 = 0x070E06. An invalid country gives 0.
  return tNumEtat[pays][0] | (tNumEtat[pays][1] << 8) | (static_cast<uint32_t>(tNumEtat[pays][2]) << 16);
}

// A state out of range gives 0xFF, which is not a country.
unsigned char GetPaysEtat(unsigned char etat) { return etat < NB_ETATS ? tPaysEtat[etat] : 0xFF; }

const char* const ttPays[NB_PAYS] = {"Ardanie", "Valdorie", "Kestrane", "Hauterive", "Îles Brunes"};

const char* const ttEtat[NB_ETATS] = {
    // Names without an article, from a consonant: the texts read "la tête
    // de %s", "gouverneur de %s".
    // Ardanie
    "Morvance", "Sardane", "Sablemont", "Hautelisse", "Valcendre", "Ventrive",
    // Valdorie
    "Nordalie", "Valdorie Royale", "Grisande", "Ferremont", "Brumebasse", "Lagentine", "Valtenoire", "Roussenval",
    "Pontivoire",
    // Kestrane
    "Kestrane Haute", "Kestrane Basse", "Docrelle", "Clairive", "Korvane",
    // Hauterive
    "Grandestre", "Verdaille", "Tourlac", "Hauterive", "Salmarais", "Blancausse", "Dorival", "Capsauve",
    // Îles Brunes
    "Majora", "Levantine", "Sudarche"};

int32_t tPaysJoueur[NB_PAYS];
uint8_t tEtatJoueur[33];
int32_t FirstPaysJoueur;
int32_t bPresident;
int32_t bGouverneur;
uint8_t tThemesJoueur[16];
char PlayerName[256];

namespace {
// These are the career sequences, one for each start country. Each is a list of plain state codes
// ending in the 0xFF mark. The first sequence then adds the country codes 0xF0 to 0xF4 before its
// mark, which makes it 12 bytes long and the longest.
const uint8_t tEtatSuivant1[] = {3, 4, 2, 0, 5, 1, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xFF};
const uint8_t tEtatSuivant2[] = {14, 13, 11, 12, 9, 7, 6, 8, 10, 0xFF};
const uint8_t tEtatSuivant3[] = {19, 17, 18, 15, 16, 0xFF};
const uint8_t tEtatSuivant4[] = {21, 27, 25, 22, 20, 24, 26, 23, 0xFF};
const uint8_t tEtatSuivant5[] = {30, 29, 28, 0xFF};
const size_t tTailleSuivant[NB_PAYS] = {sizeof tEtatSuivant1, sizeof tEtatSuivant2, sizeof tEtatSuivant3,
                                        sizeof tEtatSuivant4, sizeof tEtatSuivant5};
static_assert(sizeof tEtatSuivant1 <= TAILLE_ETAT_SUIVANT);
// The end mark of the longest start sequence is the last position a career reaches.
static_assert(std::max({sizeof tEtatSuivant1, sizeof tEtatSuivant2, sizeof tEtatSuivant3, sizeof tEtatSuivant4,
                        sizeof tEtatSuivant5}) == NumEtatSuivantMax + 1);
}  // namespace

const uint8_t* const ptEtatSuivant[NB_PAYS] = {tEtatSuivant1, tEtatSuivant2, tEtatSuivant3, tEtatSuivant4,
                                               tEtatSuivant5};
int32_t NumEtatSuivant;
uint8_t tEtatSuivant[TAILLE_ETAT_SUIVANT];

// Fills the whole table with end marks and then copies the start country's sequence over it. An
// invalid country leaves only end marks. The position goes back to 0.
void InitEtatSuivant(int pays) {
  std::memset(tEtatSuivant, 0xFF, sizeof tEtatSuivant);
  if (pays >= 0 && pays < NB_PAYS) std::memcpy(tEtatSuivant, ptEtatSuivant[pays], tTailleSuivant[pays]);
  NumEtatSuivant = 0;
}

// Only the first TAILLE_ETAT_SUIVANT_SAUVE bytes are kept, and the rest is reset to end marks. If
// the kept prefix matches a start sequence longer than that prefix, the full sequence is copied
// back. Shorter sequences need nothing more.
void RestaurerEtatSuivant() {
  std::memset(tEtatSuivant + TAILLE_ETAT_SUIVANT_SAUVE, 0xFF, TAILLE_ETAT_SUIVANT - TAILLE_ETAT_SUIVANT_SAUVE);
  for (int p = 0; p < NB_PAYS; ++p) {
    size_t n = tTailleSuivant[p];
    if (n <= TAILLE_ETAT_SUIVANT_SAUVE) continue;
    if (std::memcmp(tEtatSuivant, ptEtatSuivant[p], TAILLE_ETAT_SUIVANT_SAUVE) == 0) {
      std::memcpy(tEtatSuivant, ptEtatSuivant[p], n);
      return;
    }
  }
}

int32_t tEspions[NB_PAYS][4];
uint8_t tTraiteStatus[NB_PAYS][NB_TRAITES];
int16_t tAnneeTraite[NB_PAYS][NB_TRAITES];
uint8_t tPaysTraite[4] = {0xFF, 0xFF, 0xFF, 0xFF};
uint8_t tPaysImpExp[NB_PAYS - 1];

SDepartJeu DepartJeu(int choix) {
  static constexpr SDepartJeu kDeparts[5] = {{0, 3}, {2, 19}, {3, 21}, {4, 30}, {1, 14}};
  // The choice is clamped to 1 to 5, so 0 or a negative value gives the first start and 7 gives
  // the fifth.
  return kDeparts[std::clamp(choix, 1, 5) - 1];
}

// Holds only the start state and gives the start country a full espionage row while clearing every
// other row. It does not touch tPaysJoueur or bPresident, so InitPaysTraite reads whatever
// presidency is already set.
void CommencerCarriere(const SDepartJeu& depart) {
  std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
  FirstPaysJoueur = depart.pays;
  tEtatJoueur[depart.etat] = 1;
  for (int p = 0; p < NB_PAYS; ++p)
    for (int k = 0; k < 4; ++k) tEspions[p][k] = p == depart.pays ? 1 : 0;
  InitEtatSuivant(depart.pays);
  InitPaysTraite();
}

// Lists up to 4 countries the player does not hold, in index order, and fills unused slots with
// 0xFF. The list is empty when the player is not president. With one of the five countries held,
// all 4 slots are filled.
int InitPaysTraite() {
  int n = 0;
  std::memset(tPaysTraite, 0xFF, sizeof tPaysTraite);
  if (!bPresident) return 0;
  for (int p = 0; p < NB_PAYS && n < 4; ++p)
    if (!tPaysJoueur[p]) tPaysTraite[n++] = static_cast<uint8_t>(p);
  return n;
}

// Lists every other country in the NB_PAYS - 1 slots. For an invalid pays, the first four
// countries fill them.
void InitPaysImpExp(int pays) {
  int n = 0;
  for (int p = 0; p < NB_PAYS && n < NB_PAYS - 1; ++p)
    if (p != pays) tPaysImpExp[n++] = static_cast<uint8_t>(p);
}

int32_t OrdiPassif;
int32_t GuerreEnCours;
int32_t DureeGuerre;
int32_t Pays_Attaquant;
int32_t Pays_Cible;

// PlayerName and tPaysImpExp are left as they are.
void ResetTablesMonde() {
  std::memset(tPaysJoueur, 0, sizeof tPaysJoueur);
  std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
  FirstPaysJoueur = 0;
  bPresident = bGouverneur = 0;
  std::memset(tThemesJoueur, 0, sizeof tThemesJoueur);
  std::memset(tEtatSuivant, 0xFF, sizeof tEtatSuivant);
  NumEtatSuivant = 0;
  std::memset(tEspions, 0, sizeof tEspions);
  std::memset(tTraiteStatus, 0, sizeof tTraiteStatus);
  std::memset(tAnneeTraite, 0, sizeof tAnneeTraite);
  std::memset(tPaysTraite, 0xFF, sizeof tPaysTraite);
  OrdiPassif = GuerreEnCours = DureeGuerre = Pays_Attaquant = Pays_Cible = 0;
}
