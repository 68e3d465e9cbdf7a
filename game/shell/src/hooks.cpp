// Stand-ins for the later parts of the shell (see shell/hooks.h).  The game
// clock and the music streamer exist: a game day runs the clock, and the
// music hooks drive the streamer.
#include "shell/hooks.h"

#include "model/horloge.h"
#include "platform/files.h"
#include "platform/music.h"
#include "shell/aide.h"
#include "shell/clavier.h"
#include "shell/kvapp.h"

namespace {
constexpr int32_t kBlocMusique = 0x2000, kAnneauMusique = 80, kPartiesMusique = 40;
}  // namespace

namespace kvhooks {

bool InitGame() { return true; }
void FreeGame() { LibererPanneauxAttente(); }
void InitTableSave() {}
void AdresseAnim() {}
void ReadClavierOption() { ::ReadClavierOption(); }
void SelectNumHWin() {}
void CreateElecWin() {}
void DemarrerMusique() {
  C_PlayMusic(hWndApp, GetExtNameFile(TableMusiques[IndexMusiques]), kBlocMusique, kAnneauMusique,
              kPartiesMusique);
}
void ArreterMusique() { C_StopMusic(); }
void RefreshPanneaux() { CreerPanneauxAttente(); }
void UpdateMap() {}
void DestroyWinParc() {}

void Raccourcis() { ::Raccourcis(); }
bool AideTerminee() { return ::AideTerminee(); }
void EntretienMusique() {
  if (C_IsMusicFinished()) {
    C_StopMusic();
    IndexMusiques = (IndexMusiques + 1) % 5;
    DemarrerMusique();
  } else {
    NourrirMusique();
  }
}
void NourrirMusique() {
  while (C_LoadBlockMusic()) {
  }
}
void RepeteClic(int32_t, int32_t) {}
void PopupScroll() {}
void TimersDialogue() {}
void StatusCarte() {}
void AnimCarte() {}
void TimersPanneaux() {}
void JourSuivant() { cHorloge.Run(MINUTES_JOUR); }
void DrawGlobe() {}
void Updateinfo6() {}

void Rejouer() {}
void ExitDialog(int) {}
void gotozoom2(int) {}
void Updatetransparance1() {}
void Updatethermometre5() {}
void Updatezoom2() {}
void Updatetheme3() {}

}  // namespace kvhooks
