// The gates of the window procedures as one table: for each window and
// input, in each state of the game, whether the input goes on and what the
// gates did on the way (game over asked of the main loop, the help viewer
// ended, the dialogue closed, the popup scroll ended).
#include <gtest/gtest.h>

#include "model/election.h"
#include "shell/aide.h"
#include "shell/cinema.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/portes.h"

namespace {

struct Etat {
  int32_t flags = 0xFF;
  bool fin = false, elec = false, video = false, depart = false, aide = false, dial = false, interloc = false,
       popup = false;
  int32_t page = 0;
};

void Poser(const Etat& e) {
  RunFlags = e.fin ? (RF_GAME_OVER | e.flags) : e.flags;
  Election_On = e.elec;
  FlagOnRvf = e.video;
  DepartJeuEnCours = e.depart;
  HelpProcessEnCours = e.aide;
  dial_ouvert = e.dial;
  interlocuteur_selectionne = e.interloc;
  PopupScrollEnCours = e.popup;
  PopupScrollRect = {100, 100, 100, 100};  // opened over a point away from (0, 0)
  NumHWinStat = e.page;
}

enum Effet : int { RIEN = 0, FIN = 1, AIDE = 2, DIAL = 4, POPUP = 8 };

struct Cas {
  Fenetre f;
  Souris s;
  Etat e;
  bool passe;
  int effets;
};

Etat Flags(int32_t f) {
  Etat e;
  e.flags = f;
  return e;
}
Etat Avec(bool Etat::*champ) {
  Etat e;
  e.*champ = true;
  return e;
}
Etat Dialogue(int32_t page = 0) {
  Etat e;
  e.dial = true;
  e.page = page;
  return e;
}
// An adviser talking in the open dialogue: no gate closes it.
Etat Conversation() {
  Etat e = Dialogue();
  e.interloc = true;
  return e;
}

using F = Fenetre;
using S = Souris;

const Cas kCas[] = {
    // Statistics: its bit for every input but the right press.
    {F::Statis, S::Bouge, Flags(0xFF & ~RF_STATIS), false, RIEN},
    {F::Statis, S::Gauche, Etat{}, true, RIEN},
    {F::Statis, S::Gauche, Avec(&Etat::fin), false, FIN},
    {F::Statis, S::Gauche, Avec(&Etat::elec), false, RIEN},
    {F::Statis, S::Gauche, Avec(&Etat::video), false, RIEN},
    {F::Statis, S::Gauche, Avec(&Etat::depart), false, RIEN},
    {F::Statis, S::Gauche, Avec(&Etat::aide), true, AIDE},
    {F::Statis, S::Gauche, Dialogue(), false, DIAL},
    {F::Statis, S::Gauche, Dialogue(38), true, RIEN},
    {F::Statis, S::Gauche, Dialogue(39), true, RIEN},
    {F::Statis, S::Gauche, Flags(0xFF & ~RF_STATIS), false, RIEN},
    {F::Statis, S::Relache, Avec(&Etat::video), false, RIEN},
    {F::Statis, S::Relache, Avec(&Etat::elec), true, RIEN},
    {F::Statis, S::Relache, Flags(0xFF & ~RF_STATIS), false, RIEN},
    {F::Statis, S::Droite, Avec(&Etat::depart), false, RIEN},
    {F::Statis, S::Droite, Dialogue(39), false, DIAL},
    {F::Statis, S::Droite, Flags(0), true, RIEN},
    // Zoom, theme and gauges: no bit; the dialogue test without the page exception.
    {F::Zoom, S::Bouge, Flags(0), true, RIEN},
    {F::Zoom, S::Gauche, Flags(0), true, RIEN},
    {F::Zoom, S::Gauche, Avec(&Etat::fin), false, FIN},
    {F::Theme, S::Gauche, Dialogue(39), false, DIAL},
    {F::Theme, S::Gauche, Avec(&Etat::aide), true, AIDE},
    {F::Thermo, S::Relache, Avec(&Etat::elec), false, RIEN},
    {F::Thermo, S::Relache, Avec(&Etat::depart), true, RIEN},
    {F::Thermo, S::Droite, Avec(&Etat::video), false, RIEN},
    // Information: the popup scroll ends, no dialogue test on a press; the
    // right press closes the dialogue unless an adviser talks in it.
    {F::Info, S::Gauche, Avec(&Etat::popup), true, POPUP},
    {F::Info, S::Gauche, Dialogue(), true, RIEN},
    {F::Info, S::Gauche, Avec(&Etat::depart), false, RIEN},
    {F::Info, S::Droite, Dialogue(), true, DIAL},
    {F::Info, S::Droite, Conversation(), true, RIEN},
    {F::Info, S::Gauche, Conversation(), true, RIEN},
    {F::Info, S::Droite, Avec(&Etat::elec), false, RIEN},
    // Face panel: its bit only.
    {F::Visio, S::Gauche, Avec(&Etat::video), true, RIEN},
    {F::Visio, S::Gauche, Flags(0xFF & ~RF_VISIO), false, RIEN},
    {F::Visio, S::Relache, Avec(&Etat::fin), true, RIEN},
    // Dialogue: help, video, the modal bit.
    {F::Dialog, S::Gauche, Avec(&Etat::video), false, RIEN},
    {F::Dialog, S::Gauche, Avec(&Etat::depart), true, RIEN},
    {F::Dialog, S::Gauche, Flags(RF_MODAL), true, RIEN},
    {F::Dialog, S::Gauche, Flags(0xFF & ~RF_MODAL), false, RIEN},
    {F::Dialog, S::Relache, Avec(&Etat::video), false, RIEN},
    {F::Dialog, S::Droite, Dialogue(), false, DIAL},
    {F::Dialog, S::Droite, Conversation(), true, RIEN},
    // Major project: the modal bit; the right press: video, dialogue.
    {F::GC, S::Gauche, Avec(&Etat::video), true, RIEN},
    {F::GC, S::Gauche, Flags(0), false, RIEN},
    {F::GC, S::Droite, Avec(&Etat::depart), true, RIEN},
    {F::GC, S::Droite, Avec(&Etat::video), false, RIEN},
    // Election: a press ends the help viewer only; the right press stops on
    // the start screen or a running election, else closes (never under an
    // adviser who talks).
    {F::Elec, S::Gauche, Avec(&Etat::video), true, RIEN},
    {F::Elec, S::Gauche, Avec(&Etat::aide), true, AIDE},
    {F::Elec, S::Relache, Flags(0), true, RIEN},
    {F::Elec, S::Bouge, Flags(0), false, RIEN},
    {F::Elec, S::Droite, Avec(&Etat::depart), false, RIEN},
    {F::Elec, S::Droite, Avec(&Etat::video), true, RIEN},
    {F::Elec, S::Droite, Dialogue(), true, DIAL},
    {F::Elec, S::Droite, Conversation(), true, RIEN},
    // Map: as the zoom bar, and its bit.
    {F::Map, S::Gauche, Avec(&Etat::fin), false, FIN},
    {F::Map, S::Gauche, Dialogue(), false, DIAL},
    {F::Map, S::Gauche, Flags(0xFF & ~RF_MAP), false, RIEN},
    {F::Map, S::Gauche, Etat{}, true, RIEN},
    {F::Map, S::Bouge, Flags(0xFF & ~RF_MAP), false, RIEN},
    {F::Map, S::Relache, Flags(0), true, RIEN},
    {F::Map, S::Droite, Avec(&Etat::video), false, RIEN},
    {F::Map, S::Droite, Conversation(), true, RIEN},
    {F::Statis, S::Droite, Conversation(), true, RIEN},
    {F::GC, S::Droite, Conversation(), true, RIEN},
    {F::Map, S::Droite, Flags(0xFF & ~RF_MAP), false, RIEN},
};

TEST(Portes, EachWindowTakesItsInputsInItsStates) {
  int i = 0;
  for (const Cas& c : kCas) {
    Poser(c.e);
    const bool passe = Passer(c.f, c.s);
    int effets = 0;
    if (c.e.fin && RunFlags == RF_CREDITS) effets |= FIN;
    if (c.e.aide && !HelpProcessEnCours) effets |= AIDE;
    if (c.e.dial && !dial_ouvert) effets |= DIAL;
    if (c.e.popup && !PopupScrollEnCours) effets |= POPUP;
    EXPECT_EQ(passe, c.passe) << "case " << i;
    EXPECT_EQ(effets, c.effets) << "case " << i;
    ++i;
  }
  Poser(Etat{});
  RunFlags = 0;
}

// A click after game over runs the game-over sequence (its credits take
// the flags); before, only the credits flag is taken.
TEST(Portes, AClickAfterGameOverRunsTheSequence) {
  Poser(Avec(&Etat::fin));
  SetRunFlags(0xFF);
  EXPECT_TRUE(RunFlags & RF_GAME_OVER);
  EXPECT_FALSE(Passer(Fenetre::Map, Souris::Gauche));
  EXPECT_EQ(RunFlags, RF_CREDITS);
  Poser(Etat{});
  RunFlags = 0;
}

}  // namespace
