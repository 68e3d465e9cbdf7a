// The gate matrix of the window procedures.
#include "shell/portes.h"

#include "model/election.h"
#include "shell/aide.h"
#include "shell/cinema.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/rafraichir.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

using P = Porte;

// Passer tests a list's gates in order and stops at the first that refuses, so order matters: on a
// statistics left press, a finished game runs GameOverSequence before the election, video and
// start checks are reached. Aide, PopupScroll and Fermer never refuse; they only close something
// and let the event on.
constexpr Porte kStatGauche[] = {P::FinDeJeu, P::ElecVideoDepart, P::Aide, P::DialogueStat, P::Bit};
constexpr Porte kStatRelache[] = {P::Video, P::Bit};
constexpr Porte kDroiteDialogue[] = {P::ElecVideoDepart, P::Dialogue};
constexpr Porte kBit[] = {P::Bit};
constexpr Porte kBarreGauche[] = {P::FinDeJeu, P::ElecVideoDepart, P::Aide, P::Dialogue};
constexpr Porte kBarreRelache[] = {P::ElecVideo};
constexpr Porte kInfoGauche[] = {P::FinDeJeu, P::ElecVideoDepart, P::PopupScroll, P::Aide};
constexpr Porte kInfoDroite[] = {P::ElecVideoDepart, P::Fermer};
constexpr Porte kDialGauche[] = {P::Aide, P::Video, P::Bit};
constexpr Porte kDialRelache[] = {P::Video, P::Bit};
constexpr Porte kGCDroite[] = {P::Video, P::Dialogue};
constexpr Porte kElecGauche[] = {P::Aide};
constexpr Porte kElecDroite[] = {P::ElecDepart, P::Fermer};
constexpr Porte kMapGauche[] = {P::FinDeJeu, P::ElecVideoDepart, P::Aide, P::Dialogue, P::Bit};
constexpr Porte kMapDroite[] = {P::ElecVideoDepart, P::Dialogue, P::Bit};

// The length of a gate list, taken from its array type when compiling, so each count in kMatrice
// follows its list.
template <size_t N>
constexpr int Nb(const Porte (&)[N]) {
  return static_cast<int>(N);
}
// A window's run-flag bit and its gates for a move, a left press, a left
// release and a right press.
struct Def {
  Fenetre f;
  int32_t bit;
  const Porte* p[4];
  int n[4];
};

// A nullptr list with count 0 means no gates, and Passer lets that event through. Rows whose bit
// is 0 hold no Bit gate, since RunFlags & 0 would refuse every event.
constexpr Def kMatrice[] = {
    {Fenetre::Statis, RF_STATIS, {kBit, kStatGauche, kStatRelache, kDroiteDialogue}, {1, Nb(kStatGauche), Nb(kStatRelache), Nb(kDroiteDialogue)}},
    {Fenetre::Zoom, 0, {nullptr, kBarreGauche, kBarreRelache, kDroiteDialogue}, {0, Nb(kBarreGauche), Nb(kBarreRelache), Nb(kDroiteDialogue)}},
    {Fenetre::Theme, 0, {nullptr, kBarreGauche, kBarreRelache, kDroiteDialogue}, {0, Nb(kBarreGauche), Nb(kBarreRelache), Nb(kDroiteDialogue)}},
    {Fenetre::Thermo, 0, {nullptr, kBarreGauche, kBarreRelache, kDroiteDialogue}, {0, Nb(kBarreGauche), Nb(kBarreRelache), Nb(kDroiteDialogue)}},
    {Fenetre::Info, 0, {nullptr, kInfoGauche, kBarreRelache, kInfoDroite}, {0, Nb(kInfoGauche), Nb(kBarreRelache), Nb(kInfoDroite)}},
    {Fenetre::Visio, RF_VISIO, {kBit, kBit, kBit, nullptr}, {1, 1, 1, 0}},
    {Fenetre::Dialog, RF_MODAL, {kBit, kDialGauche, kDialRelache, kDroiteDialogue}, {1, Nb(kDialGauche), Nb(kDialRelache), Nb(kDroiteDialogue)}},
    {Fenetre::GC, RF_MODAL, {kBit, kBit, kBit, kGCDroite}, {1, 1, 1, Nb(kGCDroite)}},
    {Fenetre::Elec, RF_MODAL, {kBit, kElecGauche, nullptr, kElecDroite}, {1, Nb(kElecGauche), 0, Nb(kElecDroite)}},
    {Fenetre::Map, RF_MAP, {kBit, kMapGauche, nullptr, kMapDroite}, {1, Nb(kMapGauche), 0, Nb(kMapDroite)}},
};

// A window missing from the matrix gets the first row, the Statis one, with its bit and gates.
const Def& Ligne(Fenetre f) {
  for (const Def& d : kMatrice)
    if (d.f == f) return d;
  return kMatrice[0];
}

// Dialogue window open while no adviser is selected.
bool DialogueOuvertSansInterlocuteur() { return dial_ouvert && !interlocuteur_selectionne; }

}  // namespace

int32_t BitPortes(Fenetre f) { return Ligne(f).bit; }

// The mouse event indexes the four columns directly, so Souris must run 0 to 3 in the Def order:
// move, left press, left release, right press.
const Porte* Portes(Fenetre f, Souris s, int* n) {
  const Def& d = Ligne(f);
  const int i = static_cast<int>(s);
  *n = d.n[i];
  return d.p[i];
}

// Example: a left press on the map with RF_GAME_OVER set runs the game-over sequence and returns
// false. A right press on Visio finds no gates and returns true.
bool Passer(Fenetre f, Souris s) {
  int n = 0;
  const Porte* p = Portes(f, s, &n);
  for (int i = 0; i < n; ++i) switch (p[i]) {
      case P::Bit:
        if (!(RunFlags & BitPortes(f))) return false;
        break;
      case P::FinDeJeu:
        if (RunFlags & RF_GAME_OVER) {
          GameOverSequence();
          return false;
        }
        break;
      case P::ElecVideoDepart:
        // Refused during an election, a video (FlagOnRvf) or the start of a game.
        if (Election_On == 1 || FlagOnRvf || DepartJeuEnCours == 1) return false;
        break;
      case P::ElecVideo:
        if (Election_On == 1 || FlagOnRvf) return false;
        break;
      case P::Video:
        if (FlagOnRvf) return false;
        break;
      case P::ElecDepart:
        if (DepartJeuEnCours == 1 || Election_On == 1) return false;
        break;
      case P::Aide:
        if (HelpProcessEnCours == 1) TermineHelpProcess();
        break;
      case P::PopupScroll:
        if (PopupScrollEnCours == 1) DestroyStatus(0, 0);
        break;
      case P::Dialogue:
        if (DialogueOuvertSansInterlocuteur()) {
          FinishDialog();
          return false;
        }
        break;
      case P::DialogueStat:
        // Like Dialogue, except that on statistics pages 38 and 39 an adviser-less dialogue stays
        // open and the event passes.
        if (DialogueOuvertSansInterlocuteur() && NumHWinStat != 38 && NumHWinStat != 39) {
          FinishDialog();
          return false;
        }
        break;
      case P::Fermer:
        // Never under an adviser who is talking: the conversation keeps its
        // window.
        if (!interlocuteur_selectionne) FinishDialog();
        break;
    }
  return true;
}
