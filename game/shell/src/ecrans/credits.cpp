// The credits window and its timer.
#include "shell/actions_jeu.h"
#include "shell/credits.h"

#include "platform/bitmap.h"
#include "platform/files.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

SFondCredits CreditsFond[NB_FONDS_CREDITS];
HWND hWndCredits;
CBitmap* pbmCredits;
CBitmap* pbmCredits2;
int32_t FinDeCredits;
// ancien holds the last tick count seen by RunCredits.
DWORD TempsCredits, ancien;
// decal is the pixel offset inside a 30-pixel line, ligne the top line shown, and Pas_Increment
// the pixels per tick: 2 normally, 4 after a click.
int32_t decal, ligne, Pas_Increment = 2;

namespace {

void LibererImages() {
  delete pbmCredits;
  delete pbmCredits2;
  pbmCredits = pbmCredits2 = nullptr;
}

CBitmap* ChargerFond() {
  CBitmap* b = new CBitmap(GetExtNameFile("Ccredits.pcx"), 0);
  if (b && !b->HasPixels()) {
    delete b;
    b = nullptr;
  }
  return b;
}

}  // namespace

void FermerCredits() {
  if (hWndCredits && IsWindow(hWndCredits)) {
    KillTimer(hWndCredits, TIMER_CREDITS);
    ShowWindow(hWndCredits, SW_HIDE);
    DestroyWindow(hWndCredits);
  }
  hWndCredits = nullptr;
  LibererImages();
}

// FermerCredits runs before creation, so only one credits window exists at a time. Both images
// load from one file, and each is null if it has no pixels.
void GoCredits() {
  Niveau = 2;
  gotozoom2(1);
  UpdateMap();
  TempsCredits = 0;
  CreditsFond[0].top = -1;
  ligne = 0;
  decal = 0;
  Pas_Increment = 2;
  FermerCredits();
  hWndCredits = CreateWindowExA(0, "NRCre", nullptr, WS_CHILD, (HRes - 640) / 2, (VRes - 480) / 2, 640, 480,
                                hWndApp, nullptr, hInst, nullptr);
  LibererImages();
  pbmCredits = ChargerFond();
  pbmCredits2 = ChargerFond();
  FinDeCredits = 0;
  if (hWndCredits) {
    ShowWindow(hWndCredits, SW_SHOW);
    SetWindowPos(hWndCredits, HWND_TOP, 0, 0, HRes, VRes, 0);
  }
  SetRunFlags(RF_CREDITS);
  if (hWndCredits) SetTimer(hWndCredits, TIMER_CREDITS, 100, RunCredits);
}

// Runs every 100 ms; once FinDeCredits is 1 it closes the credits and returns to the game, or to
// the start screen during the game's start.
void CALLBACK RunCredits(HWND, UINT, UINT_PTR, DWORD) {
  if (FinDeCredits == 1) {
    FermerCredits();
    if (!DepartJeuEnCours) {
      SetRunFlags(0xFF);
      ExitDialog(0);
      Updatethermometre5();
      Updatezoom2();
      Updatetheme3();
    } else {
      SetRunFlags(0xFF);
      RetourDepart();
    }
    return;
  }
  TempsCredits = GetTickCount();
  if (TempsCredits != ancien) {
    ancien = TempsCredits;
    decal += Pas_Increment;
  }
  if (hWndCredits) InvalidateRect(hWndCredits, nullptr, FALSE);
  // After 30 pixels the next line comes up, wrapping to 0 after NB_LIGNES_CREDITS - 1.
  if (decal > 29) {
    decal = 0;
    if (++ligne > NB_LIGNES_CREDITS - 1) ligne = 0;
  }
}

// The first click raises the step to 4; a second click ends the credits.
void ClicCredits() {
  if (Pas_Increment > 3)
    FinDeCredits = 1;
  else
    Pas_Increment = 4;
}
