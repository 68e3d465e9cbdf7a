// The shell's side of the adviser dialogues (see shell/dialogue_jeu.h).
#include "shell/dialogue_jeu.h"

#include "dialogue/animation.h"
#include "dialogue/dialogue.h"
#include "platform/files.h"
#include "shell/etat_panneaux.h"
#include "shell/evenements.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

int32_t LetDrawTheClone = 0;

namespace {

class ShellDialogue final : public IDialogueShell {
 public:
  int32_t SoundOn() override { return ::SoundOn; }
  int32_t PersoOn() override { return ::PersoOn; }
  HWND FenetreVisage() override { return hWndVisio; }
  int32_t LargVisio() override { return ::LargVisio; }
  HWND FenetreJeu() override { return hWndApp; }
  void RbUpdateDialog() override { ::RbUpdateDialog(); }
  int EffaceDialogue() override {
    ::EffaceDialogue();
    return 0;
  }
  // Mend: the end of a conversation (its 0xFF) gives back the flags its
  // page found, where flags set outright let time run behind a telex the
  // page was opened over; the page shown again after it takes them anew.
  void SetRunFlags(int32_t flags) override {
    if (flags == 0xFF) RendreRunFlags(Arret::Page);
    else ::SetRunFlags(flags);
  }
  void DrawClone() override { ::DrawClone(nullptr); }
  void SetLetDrawTheClone(int32_t v) override { LetDrawTheClone = v; }
  int32_t InterlocuteurSelectionne() override { return interlocuteur_selectionne; }
};

ShellDialogue g_shell;

}  // namespace

bool CreerDialogueJeu() {
  SetDialogueShell(&g_shell);
  DetruireDialogueJeu();
  ReinitAnimation();
  pDialogue = new CDialogue();
  return !_pLastError;
}

void DetruireDialogueJeu() {
  if (!pDialogue) return;
  if (flag_synchro) TermineLecturePhrase(0);
  delete pDialogue;
  pDialogue = nullptr;
  ReinitAnimation();
}

CBitmap* VisageAffiche() { return pDialogue && DelayBlitHead3D > 2 ? pDialogue->Visage() : nullptr; }
