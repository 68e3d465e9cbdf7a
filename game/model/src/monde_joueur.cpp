// CMonde: the player's career and holdings.
//
// Decisions: a country gained or lost sets or clears its whole espionage
// row (4 theme flags, 16 bytes).  A state gained keeps a presidency the
// player already holds (bPresident follows whether a country is held).
#include <cstring>

#include "model/journal.h"
#include "model/monde_classe.h"
#include "model/pays.h"

namespace {

bool PaysValide(int p) { return p >= 0 && p < NB_PAYS; }
bool EtatValide(int e) { return e >= 0 && e < NB_ETATS; }

int PaysDe(int etat) { return GetPaysEtat(static_cast<unsigned char>(etat)); }

// Returns true as soon as any country is held.
bool UnPaysTenu() {
  for (int32_t p : tPaysJoueur)
    if (p) return true;
  return false;
}

// Walks the country's inclusive state range from tNumEtat. Only when states are gained does each
// state also get EtatGagneEtat and its election count.
void MarquerEtats(int pays, uint8_t valeur, bool gagne) {
  for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) {
    tEtatJoueur[e] = valeur;
    if (gagne) {
      PaysEtats().EtatGagneEtat(e);
      PaysEtats().ElectionDecompte(e, 0, 10);
    }
  }
}

}  // namespace

// Career codes have three forms. A code with high nibble 0xF gains the whole country in its low
// nibble, so 0xF2 gives country 2. A code with bit 7 set gains state s together with its country
// and the presidency, so 0x83 gives state 3 and its country. Any other code gains the state alone.
// The function returns the country or state index, or 0xFF for a position out of range, the end
// mark or an invalid index. The position moves on only when bGouverneur is set.
int CMonde::GagneNextEtat() {
  if (NumEtatSuivant < 0 || NumEtatSuivant >= TAILLE_ETAT_SUIVANT) return 0xFF;
  uint8_t code = tEtatSuivant[NumEtatSuivant];
  if (code == 0xFF) return 0xFF;
  if (bGouverneur) ++NumEtatSuivant;
  IPaysEtats& etats = PaysEtats();
  if ((code & 0xF0) == 0xF0) {
    int c = code & 0x0F;
    if (!PaysValide(c)) return 0xFF;
    tPaysJoueur[c] = 1;
    etats.ElectionDecompte(ACTEUR_PAYS + c, 0, 10);
    MarquerEtats(c, 1, true);
    cJournal.AddNewTelex(57, tNumEtat[c][2], ttPays[c], 0);
    return c;
  }
  int s = code & 0x7F;
  if (!EtatValide(s)) return 0xFF;
  if (code & 0x80) {
    int p = PaysDe(s);
    tPaysJoueur[p] = 1;
    tEtatJoueur[s] = 1;
    bPresident = 1;
    etats.ElectionDecompte(ACTEUR_PAYS + p, 0, 10);
    etats.ElectionDecompte(s, 0, 10);
    etats.EtatGagneEtat(s);
    cJournal.AddNewTelex(56, s, ttPays[p], 0);
    return s;
  }
  tEtatJoueur[s] = 1;
  etats.EtatGagneEtat(s);
  etats.ElectionDecompte(s, 0, 10);
  cJournal.AddNewTelex(55, s, ttEtat[s], 0);
  return s;
}

// Steps back one position and undoes the code found there. A position of 0 or one beyond the table
// resets the position and clears bGouverneur. Losing a country clears its states without any
// per-state election count.
void CMonde::PerdreLastEtat() {
  if (NumEtatSuivant <= 0 || NumEtatSuivant > TAILLE_ETAT_SUIVANT) {
    NumEtatSuivant = 0;
    bGouverneur = 0;
    return;
  }
  --NumEtatSuivant;
  uint8_t code = tEtatSuivant[NumEtatSuivant];
  if (code == 0xFF) return;
  if ((code & 0xF0) == 0xF0) {
    int c = code & 0x0F;
    if (!PaysValide(c)) return;
    tPaysJoueur[c] = 0;
    MarquerEtats(c, 0, false);
    return;
  }
  int s = code & 0x7F;
  if (!EtatValide(s)) return;
  if (code & 0x80) {
    tPaysJoueur[PaysDe(s)] = 0;
    tEtatJoueur[s] = 0;
    bPresident = 0;
    PaysEtats().EtatGagneEtat(s);
    PaysEtats().ElectionDecompte(s, 1, 10);
    return;
  }
  tEtatJoueur[s] = 0;
}

// The player becomes governor. If every state of the country is now held, the country and the
// presidency follow and the treaty list is rebuilt. For example, with a country spanning 15 to 19
// and states 15 to 18 already held, gaining 19 takes the country. Otherwise the presidency stays
// only if some country is still held.
void CMonde::GagneEtat(int etat) {
  if (!EtatValide(etat)) return;
  IPaysEtats& etats = PaysEtats();
  int p = PaysDe(etat);
  bGouverneur = 1;
  tEtatJoueur[etat] = 1;
  etats.EtatGagneEtat(etat);
  etats.ElectionDecompte(etat, 0, 10);
  bool tout = true;
  for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e) tout = tout && tEtatJoueur[e];
  if (tout) {
    tPaysJoueur[p] = 1;
    bPresident = 1;
    InitPaysTraite();
  } else {
    bPresident = UnPaysTenu();
  }
  etats.ElectionDecompte(ACTEUR_PAYS + p, 0, 10);
}

// Losing a state as president also drops that state's country and then recomputes the presidency.
// bGouverneur is left unchanged.
void CMonde::PerdreEtat(int etat) {
  if (!EtatValide(etat)) return;
  tEtatJoueur[etat] = 0;
  PaysEtats().ElectionDecompte(etat, 1, 10);
  if (bPresident) {
    tPaysJoueur[PaysDe(etat)] = 0;
    bPresident = UnPaysTenu();
  }
}

void CMonde::GagnePays(int pays) {
  if (!PaysValide(pays)) return;
  tPaysJoueur[pays] = 1;
  bPresident = 1;
  PaysEtats().ElectionDecompte(ACTEUR_PAYS + pays, 0, 10);
  // The states are marked without the gain flag, so only the country's election is counted and not
  // each state's. EtatGagneEtat is still called for every state on the next line.
  MarquerEtats(pays, 1, false);
  for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) PaysEtats().EtatGagneEtat(e);
  for (int32_t& t : tEspions[pays]) t = 1;
  InitPaysTraite();
}

void CMonde::PerdrePays(int pays) {
  if (!PaysValide(pays)) return;
  tPaysJoueur[pays] = 0;
  PaysEtats().ElectionDecompte(ACTEUR_PAYS + pays, 1, 10);
  MarquerEtats(pays, 0, false);
  bPresident = UnPaysTenu();
  InitPaysTraite();
  std::memset(tEspions[pays], 0, sizeof tEspions[pays]);
}

// Returns TRUE only when the player holds no country and no state.
BOOL CMonde::IsJoueurNoEtat() const {
  if (UnPaysTenu()) return FALSE;
  for (int e = 0; e < NB_ETATS; ++e)
    if (tEtatJoueur[e]) return FALSE;
  return TRUE;
}
