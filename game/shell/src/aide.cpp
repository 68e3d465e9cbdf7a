// The help: topic of the current screen, the viewer process and its watch.
#include "shell/aide.h"

#include <compat/shellapi.h>

#include <cstdio>

#include "platform/files.h"
#include "shell/clavier.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"

// Only hProcess is ever filled, by LancerAide. FermerProcessus closes both handles and zeroes the
// whole struct, so a null hProcess means no help viewer is being watched.
PROCESS_INFORMATION HelpProcessInformation;

namespace {

// Topic of an overlay page (a dialogue or overlay that does not fill the
// window); -1 for none.
int SujetPage(int page) {
  // Each range is inclusive at both ends, and the first matching entry wins. For example, page 12
  // falls in 11..14 and gives topic 34, while page 5 matches no entry and gives -1.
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

void FermerProcessus() {
  if (HelpProcessInformation.hThread) CloseHandle(HelpProcessInformation.hThread);
  if (HelpProcessInformation.hProcess) CloseHandle(HelpProcessInformation.hProcess);
  HelpProcessInformation = PROCESS_INFORMATION{};
}

}  // namespace

// The checks run in a fixed order: a full-screen dialogue, then an overlay dialogue, then stat
// page 39, then the window under the mouse. Any case left at -1 becomes topic 0. For example, a
// full-screen dialogue on page 8 yields 0.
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
  // The topic is padded to two digits, so topic 7 names kv07.html inside the D1Aide folder.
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
  // The handles of any earlier viewer are closed before the launch, so they are not left open.
  // That viewer process itself is not stopped here.
  FermerProcessus();
  HelpProcessEnCours = 1;
  // Modal run flags stay set until TermineHelpProcess puts back 0xFF.
  SetRunFlags(RF_MODAL);
  const std::string page = GetExtNameFile(PageAide(sujet).c_str());
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = hWndApp;
  info.lpVerb = "open";
  info.lpFile = page.c_str();
  info.nShow = SW_SHOW;
  // Not started (no opener, no page): the watch sees the help ended.
  if (ShellExecuteExA(&info)) HelpProcessInformation.hProcess = info.hProcess;
}

// This polls with a zero timeout and never blocks. It returns true when there is no handle or the
// process has exited, and it releases the handles in that case.
bool AideTerminee() {
  HANDLE h = HelpProcessInformation.hProcess;
  if (h && WaitForSingleObject(h, 0) == WAIT_TIMEOUT) return false;
  FermerProcessus();
  return true;
}

void TermineHelpProcess() {
  // The viewer is killed only while HelpProcessEnCours is exactly 1. The handles are closed and
  // the flags restored in every case.
  if (HelpProcessEnCours == 1 && HelpProcessInformation.hProcess)
    TerminateProcess(HelpProcessInformation.hProcess, 0);
  FermerProcessus();
  SetRunFlags(0xFF);
  HelpProcessEnCours = 0;
}
