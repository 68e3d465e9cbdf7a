// Stand-ins for the later parts of the shell (see shell/hooks.h).  The game
// clock and the music streamer exist: a game day runs the clock, and the
// music hooks drive the streamer.
#include "shell/hooks.h"

#include "dialogue/animation.h"
#include "dialogue/dialogue.h"
#include "dialogue/voix.h"
#include "model/horloge.h"
#include "model/partie.h"
#include "platform/files.h"
#include "platform/music.h"
#include "shell/actions_jeu.h"
#include "shell/aide.h"
#include "shell/carte.h"
#include "shell/clavier.h"
#include "shell/dialogue_jeu.h"
#include "shell/globals.h"
#include "shell/jeu.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/popup.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

namespace {
// Arguments handed unchanged to C_PlayMusic by DemarrerMusique; what they mean is up to the music
// streamer.
constexpr int32_t kBlocMusique = 0x2000, kAnneauMusique = 80, kPartiesMusique = 40;
}  // namespace

namespace kvhooks {

bool InitGame() { return ::InitGame() != 0; }
void FreeGame() { ::FreeGame(); }
void InitTableSave() { ::InitTableSave(); }
void AdresseAnim() {}  // set with the isometric sprite index (InitBankSpr)
void ReadClavierOption() { ::ReadClavierOption(); }
// Passing -1 makes SelectNumHWin pop any saved page and then choose the statistics page from the
// current theme and level.
void SelectNumHWin() { ::SelectNumHWin(-1); }
void CreateElecWin() { ::CreateElecWin(); }
// Streams the track TableMusiques[IndexMusiques], with its name resolved through GetExtNameFile.
void DemarrerMusique() {
  C_PlayMusic(hWndApp, GetExtNameFile(TableMusiques[IndexMusiques]), kBlocMusique, kAnneauMusique,
              kPartiesMusique);
}
void ArreterMusique() { C_StopMusic(); }
void RefreshPanneaux() { ::RefreshPanneaux(); }
void UpdateMap() { ::UpdateMap(); }
void DestroyWinParc() { carte::DestroyWinParc(); }

bool CreerDialogue() { return CreerDialogueJeu(); }
void DetruireDialogue() { DetruireDialogueJeu(); }
CBitmap* SurfaceVisage() { return VisageAffiche(); }
// The voice queue is emptied even when no dialogue driver exists. The choice is truncated to
// uint8_t, so 256 arrives as 0.
void ContinuerDialogue(int n) {
  ViderFileVoix();
  if (pDialogue) pDialogue->ContDialogue(static_cast<uint8_t>(n));
}
// Returns 0 without a dialogue driver.
int DemarrerDialogue(SRequete* requete) { return pDialogue ? pDialogue->StartDialogue(requete) : 0; }

void Raccourcis() { ::Raccourcis(); }
bool AideTerminee() { return ::AideTerminee(); }
// A finished track is stopped, and the index moves on modulo 5 (4 becomes 0) before the next track
// starts. So only entries 0 to 4 of TableMusiques are ever played. A track still playing is fed
// instead.
void EntretienMusique() {
  if (C_IsMusicFinished()) {
    C_StopMusic();
    IndexMusiques = (IndexMusiques + 1) % 5;
    DemarrerMusique();
  } else {
    NourrirMusique();
  }
}
// Loads blocks until C_LoadBlockMusic reports it can take no more.
void NourrirMusique() {
  while (C_LoadBlockMusic()) {
  }
}
void RepeteClic(int32_t x, int32_t y) { RepeteClicDialogue(x, y); }
void PopupScroll() { ::PopupScroll(); }
void TimersDialogue() { ::TimersDialogue(); }
void StatusCarte() { ::StatusCarte(); }
void AnimCarte() { ::AnimCarte(); }
void TimersPanneaux() { ::TimersPanneaux(); }
// One game day is one run of the clock over MINUTES_JOUR minutes.
void JourSuivant() { cHorloge.Run(MINUTES_JOUR); }
void DrawGlobe() { ::DrawGlobe(); }
void Updateinfo6() { ::Updateinfo6(); }

void Rejouer() { ::Rejouer(); }
void ExitDialog(int launch) { ::ExitDialog(launch); }
void RetourDepart() { ::RetourDepart(); }
void gotozoom2(int niveau) { ::gotozoom2(niveau); }
void Updatetransparance1() { ::Updatetransparance1(); }
void Updatethermometre5() { ::Updatethermometre5(); }
void Updatezoom2() { ::Updatezoom2(); }
void Updatetheme3() { ::Updatetheme3(); }
void ArreterVisage() { DelayBlitHead3D = 0; }

}  // namespace kvhooks
