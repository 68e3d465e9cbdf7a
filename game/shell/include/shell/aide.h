// The help: one French page per topic, written into the install folder
// ("D1Aide\kvNN.html"), opened with the desktop's opener (the platform
// layer's document opener; COMPAT_OPENER chooses another program).  While
// the help is up the game stops its clock and every panel but the modal
// ones, until the player comes back to the game's window; an opener that
// cannot start or fails ends the help at once and says so.
#pragma once

#include <compat/win32.h>

#include <cstdint>
#include <string>

// What the topic depends on.
enum class FenetreAide { Autre, Statistiques, Jauges, Carte, Zoom };
struct SEtatAide {
  bool dialogue = false;    // a dialogue or overlay is open (dial_ouvert)
  bool pleinEcran = false;  // it fills the window (FullWin_On)
  int pageTrans = 0;        // NumHWinTrans
  int pageStat = 0;         // NumHWinStat
  FenetreAide souris = FenetreAide::Autre;  // the window under the mouse
};
int SujetAide(const SEtatAide& etat);

// The page of a topic, as a location-coded name ("D1Aide\kv07.html").
std::string PageAide(int sujet);

extern PROCESS_INFORMATION HelpProcessInformation;

// Starts the viewer on a topic: HelpProcessEnCours = 1, run flags 0x40.
void LancerAide(int sujet);
// F1: the topic of the current screen.
void AfficheHelp();
// The help is over: the run flags it found come back (unless flags were
// set outright meanwhile), HelpProcessEnCours = 0.
void FinAide();
// Ends the viewer if it runs (a failure already come is told first), then
// FinAide.
void TermineHelpProcess();
// The frame's activation while the help is up (WM_ACTIVATEAPP).
void AideFenetreActive(bool active);
// The main loop's watch: true once the player is back in the game's
// window after leaving it, when the viewer could not be started or its
// opener failed (the player is told, once for each start, whichever of
// the watch and a click sees it first); the process is reaped then.  A
// viewer that ends well, or an opener that hands the page over and
// returns, leaves the game paused until the player comes back (a click
// into the game ends the help as well).
bool AideTerminee();
