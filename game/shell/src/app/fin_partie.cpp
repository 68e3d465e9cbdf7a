// The ends of a game, each with its own loop over the credits.
#include "shell/actions_jeu.h"
#include "shell/fin_partie.h"

#include "model/partie.h"
#include "shell/cinema.h"
#include "shell/credits.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"

bool AttendreFinCredits() {
  // The credits' own timer closes their window once they have ended.
  while (bRun && hWndCredits && IsWindow(hWndCredits)) {
    GererMessages();
    if (bRun && hWndCredits) Sleep(1);
  }
  const bool fini = FinDeCredits && bRun && !hWndCredits;
  FermerCredits();  // cut short: whatever is left of them
  return fini;
}

void GameOverSequence() {
  GoCredits();
  DepartJeuEnCours = 1;
  const bool fini = AttendreFinCredits();
  DepartJeuEnCours = 0;
  if (fini && bRun) Rejouer();
}

void FinVictoire() {
  GoRvfPlayer("SKE37");
  DonnerTousLesEtats();
  GoCredits();
  AttendreFinCredits();
  bRun = 0;
}
