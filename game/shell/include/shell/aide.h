// The help: one French page per topic, written into the install folder
// ("D1Aide\kvNN.html"), opened with the desktop's opener (the platform
// layer's document opener; COMPAT_OPENER chooses another program).  While
// the opener runs the game stops its clock and every panel but the modal
// ones; the main loop watches the process and a click into the game ends
// it.  An opener that cannot start ends the help at once.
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
// Ends the viewer if it runs; run flags 0xFF, HelpProcessEnCours = 0.
void TermineHelpProcess();
// The main loop's watch: true once the viewer has ended (or never
// started); the process is reaped then.  A viewer that merely is busy
// has not ended.
bool AideTerminee();
