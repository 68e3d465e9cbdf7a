// Calls of the start-up, the main loop and the shut-down into parts of the
// shell and the game that come later (the game objects, the panels, the
// keyboard shortcuts, the music, the help viewer).  Each is one function
// here, so that the part that builds the real thing replaces its body in
// src/hooks.cpp and nothing else; until then a hook does nothing (or the
// least that keeps the program running, as its comment says).
#pragma once

#include <cstdint>

class CBitmap;
struct SRequete;

namespace kvhooks {

// Start-up and shut-down.
bool InitGame();           // builds the game objects; false with _pLastError set
void FreeGame();           // frees them; accepts a partly built game
void InitTableSave();      // the saved-game list
void AdresseAnim();        // the isometric view's colour table from sprite bank 7
void ReadClavierOption();  // first key snapshot into Option, then cleared
void SelectNumHWin();      // current page of the main panel
void CreateElecWin();      // the game-start screen
void DemarrerMusique();    // track IndexMusiques of TableMusiques
void ArreterMusique();     // stops the music and its timer
void RefreshPanneaux();    // the five lower panels' refreshers, in order
void UpdateMap();          // draws the map
void DestroyWinParc();     // parcel window, on the frame's WM_CLOSE

// The dialogue driver (pDialogue): built by InitGame, false with the last
// error stored; freed by FreeGame.
bool CreerDialogue();
void DetruireDialogue();
CBitmap* SurfaceVisage();  // the talking face, null while none
// The player's answer n to the running dialogue: the phrases cleared and
// the dialogue continued (CDialogue::ContDialogue).
void ContinuerDialogue(int n);
// An adviser's request starts a dialogue (CDialogue::StartDialogue): 0 when
// one runs already or the script cannot start.
int DemarrerDialogue(SRequete* requete);

// Main loop.
void Raccourcis();                      // keyboard shortcuts
bool AideTerminee();                    // the help viewer has ended
void EntretienMusique();                // next track when one ended, else feed the stream
void NourrirMusique();                  // feed the stream until it has enough
void RepeteClic(int32_t x, int32_t y);  // press again in the dialogue control
void PopupScroll();                     // popup scroll under the mouse
void TimersDialogue();                  // dialogue control's timers
void StatusCarte();                     // map status popup under the mouse
void AnimCarte();                       // map scrolling and isometric animation
void TimersPanneaux();                  // statistics and visio controls' timers
void JourSuivant();                     // one game day: the clock and the refreshers after it
void DrawGlobe();
void Updateinfo6();

// Actions and refreshers that the endings, the clips and the credits call.
void Rejouer();             // a new game on the start screen
void ExitDialog(int launch);  // closes the dialogue overlay
void RetourDepart();          // the start pages again when no game runs
void gotozoom2(int level);
void Updatetransparance1();
void Updatethermometre5();
void Updatezoom2();
void Updatetheme3();
void ArreterVisage();  // DelayBlitHead3D := 0: the face is no longer drawn

}  // namespace kvhooks
