// The help: topic of the current screen, the viewer process and its watch.
#include "shell/aide.h"

#include <compat/cp1252.h>
#include <compat/paths.h>
#include <compat/shellapi.h>

#include <cstdio>

#include "platform/files.h"
#include "shell/clavier.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"

PROCESS_INFORMATION HelpProcessInformation;

namespace {

// Topic of an overlay page (a dialogue or overlay that does not fill the
// window); -1 for none.
int SujetPage(int page) {
  struct Plage {
    int de, a, sujet;
  };
  constexpr Plage kPlages[] = {
      {0, 4, 29},   {49, 49, 29}, {7, 10, 32},  {11, 14, 34}, {15, 18, 31}, {19, 22, 26},
      {23, 26, 30}, {27, 30, 33}, {31, 31, 28}, {36, 36, 25}, {37, 37, 12},
  };
  for (const Plage& p : kPlages)
    if (page >= p.de && page <= p.a) return p.sujet;
  return -1;
}

// The game's window was left while the help is up, and came back since.
bool g_quittee = false, g_revenue = false;
std::string g_page;  // the page the viewer was asked to show

// The page named as the file on the disk.
void Prevenir(const char* texte, const std::string& page) {
  const auto fichier = compat::resolve_path(page.c_str());
  const std::string nom = fichier ? compat::host_to_cp1252(fichier->path) : page;
  char ligne[1024];
  std::snprintf(ligne, sizeof ligne, texte, nom.c_str());
  MessageBoxA(hWndApp, ligne, "Kalvenor", MB_OK | MB_ICONWARNING);
}

constexpr const char* kSansVisionneuse = "Aucun programme ne peut afficher l'aide.\nSa page est %s";

void FermerProcessus() {
  if (HelpProcessInformation.hThread) CloseHandle(HelpProcessInformation.hThread);
  if (HelpProcessInformation.hProcess) CloseHandle(HelpProcessInformation.hProcess);
  HelpProcessInformation = PROCESS_INFORMATION{};
}

// The help's failure, told once whoever ends the help first (the main
// loop's watch, a click into the game): a start that failed, or an opener
// that has ended with a failure (its process is reaped then).
const char* g_echec = nullptr;
bool EchecDit() {
  const char* texte = g_echec;
  g_echec = nullptr;
  if (!texte) {
    if (compat::opener_result(HelpProcessInformation.hProcess) == compat::OpenFailure::None) return false;
    FermerProcessus();
    texte = kSansVisionneuse;
  }
  Prevenir(texte, g_page);
  return true;
}

}  // namespace

int SujetAide(const SEtatAide& e) {
  int sujet = -1;
  if (e.dialogue && e.pleinEcran) {
    if (e.pageTrans < 2) sujet = 27;
    else if (e.pageTrans <= 6) sujet = 1;
  } else if (e.dialogue) {
    sujet = SujetPage(e.pageTrans);
  } else if (e.pageStat == 39) {
    sujet = 10;
  } else {
    switch (e.souris) {
      case FenetreAide::Statistiques: sujet = 2; break;
      case FenetreAide::Jauges: sujet = 11; break;
      case FenetreAide::Carte:
      case FenetreAide::Zoom: sujet = 16; break;
      case FenetreAide::Autre: break;
    }
  }
  return sujet < 0 ? 0 : sujet;
}

std::string PageAide(int sujet) {
  char nom[32];
  std::snprintf(nom, sizeof nom, "D1Aide\\kv%02d.html", sujet);
  return nom;
}

void AfficheHelp() {
  IClavierJeu& j = ClavierJeu();
  SEtatAide e;
  e.dialogue = j.DialogueOuvert();
  e.pleinEcran = j.PleinEcran();
  e.pageTrans = NumHWinTrans;
  e.pageStat = j.PageStat();
  e.souris = j.FenetreSouris();
  LancerAide(SujetAide(e));
}

void LancerAide(int sujet) {
  FermerProcessus();
  HelpProcessEnCours = 1;
  g_quittee = g_revenue = false;
  g_echec = nullptr;
  PrendreRunFlags(Arret::Aide, RF_MODAL);
  g_page = GetExtNameFile(PageAide(sujet).c_str());
  const compat::OpenFailure echec = compat::open_document(hWndApp, g_page.c_str(), &HelpProcessInformation.hProcess);
  // Not started: the watch sees the help ended and tells why.
  if (echec == compat::OpenFailure::NoFile) g_echec = "La page d'aide %s est introuvable.";
  else if (echec == compat::OpenFailure::NoProgram) g_echec = kSansVisionneuse;
}

void AideFenetreActive(bool active) {
  if (HelpProcessEnCours != 1) return;
  if (!active) g_quittee = true;
  else if (g_quittee) g_revenue = true;
}

bool AideTerminee() {
  if (EchecDit()) return true;
  if (!HelpProcessInformation.hProcess) return true;
  // Back in the game's window: play goes on, the viewer stays open.
  if (g_revenue) {
    FermerProcessus();
    return true;
  }
  // Still running, or ended well: either the viewer was closed, or an
  // opener handed the page over and returned at once; the game waits for
  // the player to come back to its window (or to click into it).
  return false;
}

void FinAide() {
  RendreRunFlags(Arret::Aide);
  HelpProcessEnCours = 0;
}

void TermineHelpProcess() {
  if (HelpProcessEnCours == 1 && !EchecDit() && HelpProcessInformation.hProcess)
    TerminateProcess(HelpProcessInformation.hProcess, 0);
  FermerProcessus();
  FinAide();
}
