// The ends of a game, run from the main loop.
#include "shell/actions_jeu.h"
#include "shell/fin_partie.h"

#include <cstring>

#include "model/monde_tables.h"
#include "model/partie.h"
#include "shell/cinema.h"
#include "shell/credits.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"

namespace {

FinDemandee g_attente = FinDemandee::Aucune;
bool g_enCours = false;

// Credits, then a new game unless the program is stopping.
void DeroulerGameOver() {
  GoCredits();
  DepartJeuEnCours = 1;
  const bool fini = AttendreFinCredits();
  DepartJeuEnCours = 0;
  if (fini && bRun) Rejouer();
}

}  // namespace

void DemanderFin(FinDemandee fin) {
  if (static_cast<int>(fin) > static_cast<int>(g_attente)) g_attente = fin;
}

FinDemandee FinEnAttente() { return g_attente; }
void OublierFin() { g_attente = FinDemandee::Aucune; }
bool FinEnCours() { return g_enCours; }

void GameOverSequence() { DemanderFin(FinDemandee::GameOver); }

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

void DeroulerFinEnAttente() {
  if (g_enCours || g_attente == FinDemandee::Aucune) return;
  const FinDemandee fin = g_attente;
  g_attente = FinDemandee::Aucune;
  g_enCours = true;
  switch (fin) {
    case FinDemandee::Victoire:
      GoRvfPlayer("SKE37");
      DonnerTousLesEtats();
      GoCredits();
      AttendreFinCredits();
      bRun = 0;
      break;
    case FinDemandee::Impots:
      GoRvfPlayer("SKE26");
      DeroulerGameOver();
      break;
    case FinDemandee::GameOver:
      DeroulerGameOver();
      break;
    case FinDemandee::Aucune:
      break;
  }
  g_enCours = false;
  // What the old game asked for meanwhile ends with it.
  g_attente = FinDemandee::Aucune;
}
