// WinMain: start-up in order, the main loop, then shut-down in reverse.
#include <cstring>

#include "model/horloge.h"
#include "model/host.h"
#include "model/partie.h"
#include "platform/files.h"
#include "platform/music.h"
#include "shell/clavier.h"
#include "shell/jeu.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"
#include "shell/resources.h"
#include "shell/windows.h"
#include "vorn/gl.h"

HINSTANCE hInst;
HACCEL hAccel;
int32_t SoundOn, PersoOn;
int32_t IndexMusiques;  // Musique_On belongs to the music streamer
const char* const TableMusiques[5] = {"D2Musiques\\Music1.apc", "D2Musiques\\Music2.apc",
                                      "D2Musiques\\Music3.apc", "D2Musiques\\Music4.apc",
                                      "D2Musiques\\Music5.apc"};
int32_t Niveau, Theme;
volatile int32_t bRun;
int32_t DepartJeuEnCours, NumHWinDial, NumHWinTrans;  // bGouverneur: model/monde_tables.h
LARGE_INTEGER Cpu_Lap, Cpu_Freq;
POINTZOOM last_region[33];

void DemarrerMusique() {
  C_PlayMusic(hWndApp, GetExtNameFile(TableMusiques[IndexMusiques]), 0x2000, 80, 40);
}

void NourrirMusique() {
  while (C_LoadBlockMusic()) {
  }
}

void EntretienMusique() {
  if (C_IsMusicFinished()) {
    C_StopMusic();
    IndexMusiques = (IndexMusiques + 1) % 5;
    DemarrerMusique();
  } else {
    NourrirMusique();
  }
}

void InitTime() {
  QueryPerformanceCounter(&Cpu_Lap);
  QueryPerformanceFrequency(&Cpu_Freq);
}

void InitZoom() {
  for (auto& p : last_region) p = {400, 197};
}

void RestoreWindows() {
  if (hWndApp && IsWindow(hWndApp)) DestroyWindow(hWndApp);
  hWndApp = nullptr;
}

namespace {

// The music and the library's sound stop before the game objects go (the
// streamer's timer would otherwise go on decoding into freed buffers).
void ArreterSon() {
  if (Musique_On) C_StopMusic();
  Musique_On = 0;
  if (SoundOn) GL_CloseDirectSound();
  SoundOn = 0;
}

void Terminer() {
  ArreterSon();
  RestoreWindows();
  RestoreClasses();
  FreeGame();
  RestoreSystem();
  SetModelHost(nullptr);
}

int Echec() {
  PrintLastError();
  EffInit();
  Terminer();
  return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // 1. Instance and accelerators.
  hInst = instance;
  EnregistrerRessources();
  hAccel = LoadAcceleratorsA(instance, "Clav");
  // 2. The x87 control word (all exceptions masked, nearest, 64-bit
  // precision) has no counterpart here: SSE arithmetic is IEEE double with
  // exceptions masked by default.
  InstallerHoteModele();
  // 3-4. Display, frame, layout, fonts; data roots.
  if (!InitSystem()) return Echec();
  if (!InitRacines()) return Echec();
  // 5-7. Splash, game objects, panel windows.
  AffInit();
  SoundOn = 0;
  if (!InitGame()) return Echec();
  if (!InitWindows()) return Echec();
  // 8-10.
  PersoOn = 1;
  InitTime();
  InitZoom();
  InitTableSave();
  ReadClavierOption();
  Niveau = 0;
  Theme = 0;
  bRun = 1;
  SetRunFlags(0xFF);
  // 11-12. Show the frame; hand it to the library; sound and music.
  ShowWindow(hWndApp, SW_SHOW);
  SelectNumHWin(-1);
  GL_SetHwnd(hWndApp);
  GL_SethInstance(hInst);
  SoundOn = GL_InitDirectSound();
  if (SoundOn) {
    Musique_On = 1;
    IndexMusiques = 0;
    DemarrerMusique();
  }
  // 13-14. Splash away; the game-start screen.
  EffInit();
  DepartJeuEnCours = 1;
  NumHWinDial = 2;
  NumHWinTrans = 2;
  CreateElecWin();
  OublierJoueur();
  // 15.
  BoucleJeu();
  Terminer();
  return 0;
}
