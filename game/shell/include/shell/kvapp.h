// The game program's entry, start-up and shut-down, and the globals they set.
//
// WinMain runs the whole program: display set-up, data roots, splash, the
// game, the panel windows, the time base, the library hand-over and sound,
// then the main loop (shell/mainloop.h) until bRun drops, then every step
// undone in reverse.  Start-up failures show the stored error once
// (PrintLastError) and unwind; each undo step accepts a half-built state.
#pragma once

#include <string>

#include <compat/win32.h>

#include <cstdint>

#include "platform/music_on.h"  // Musique_On, which the music options switch

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// Start-up and shut-down steps.
int InitSystem();               // display test and switch, frame window, layout, cursors, fonts
int InitRacines();              // data roots: install folder, install level, disc
// The install folder (the registry, else KV_INSTALL_DIR); empty when unknown.
std::string DossierInstallation();
void AffInit();                 // splash window
void EffInit();                 // removes it
void InitTime();                // time base
void InitZoom();                // remembered map positions
void RestoreWindows();          // destroys the frame window
void RestoreSystem();           // fonts
void CreerPolices();            // the ten text fonts for HRes (InitSystem's last step)
void GetTexteErreur(int code);  // sprite-bank loader code -> stored error

// Globals.
extern HINSTANCE hInst;
extern HACCEL hAccel;
extern int32_t HRes, VRes, NbBitsPix;
extern HWND hWndApp;
extern HWND hWndInit;
extern HBITMAP hBitmapInit;
extern HMENU hMenu, hMenuDebug;
extern HCURSOR hCursFleche, hCursNo;
extern int32_t SoundOn, PersoOn;
extern int32_t IndexMusiques;
extern const char* const TableMusiques[5];
// The music: track IndexMusiques of TableMusiques started; the stream fed
// until it has enough; the next track started when one ended, else fed.
void DemarrerMusique();
void NourrirMusique();
void EntretienMusique();
extern int32_t Niveau, Theme;
extern volatile int32_t bRun;
extern int32_t DepartJeuEnCours, NumHWinDial, NumHWinTrans;
extern LARGE_INTEGER Cpu_Lap, Cpu_Freq;

struct POINTZOOM {
  int32_t x, y;
};
extern POINTZOOM last_region[33];

// Text styles and their fonts.
struct TFONT {
  int32_t height;
  int32_t weight;
  int32_t scale;  // height scaled by HRes / 800
  const char* face;
};
extern TFONT tFont[10];
extern HFONT hFont[10];
extern const char* NameFont1;
extern const char* NameFont2;
extern int32_t bFontLoaded;

// The install folder: the default value of this key (under
// HKEY_CURRENT_USER\Software); when the registry holds none, the
// environment variable KV_INSTALL_DIR (a host folder).
constexpr const char* kCleInstallation = "Vorn\\Kalvenor\\GameDirectory";
constexpr const char* kInstallEnv = "KV_INSTALL_DIR";
// The data disc: the first drive from D: to Z: whose root holds this file
// (the sprite-bank list that every disc has), else the first mapped drive
// from D: on.
constexpr const char* kDiscMarker = "banque.txt";

// Installs the shell as the model's host (shell/model_host.cpp).
void InstallerHoteModele();
