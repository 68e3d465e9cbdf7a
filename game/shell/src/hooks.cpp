// Stand-ins for the later parts of the shell (see shell/hooks.h).  The game
// clock exists: a game day runs it.
#include "shell/hooks.h"

#include "model/horloge.h"

namespace kvhooks {

bool InitGame() { return true; }
void FreeGame() {}
void InitTableSave() {}
void AdresseAnim() {}
void ReadClavierOption() {}
void SelectNumHWin() {}
void CreateElecWin() {}
void DemarrerMusique() {}
void ArreterMusique() {}
void RefreshPanneaux() {}
void UpdateMap() {}
void DestroyWinParc() {}

void Raccourcis() {}
bool AideTerminee() { return true; }
void EntretienMusique() {}
void NourrirMusique() {}
void RepeteClic(int32_t, int32_t) {}
void PopupScroll() {}
void TimersDialogue() {}
void StatusCarte() {}
void AnimCarte() {}
void TimersPanneaux() {}
void JourSuivant() { cHorloge.Run(MINUTES_JOUR); }
void DrawGlobe() {}
void Updateinfo6() {}

}  // namespace kvhooks
