// The credits: a window over the whole screen in which the credit lines
// scroll up over the picture "Ccredits.pcx", paced by a 100 ms window
// timer.  A first click speeds them up, a second ends them (the credits
// window's procedure sets FinDeCredits); they run round until then.
#pragma once

#include <compat/win32.h>

#include <cstdint>

class CBitmap;

constexpr int NB_LIGNES_CREDITS = 199;  // lines 0-198; the scroll wraps after 198
constexpr int HAUT_LIGNE_CREDITS = 30;
constexpr int NB_LIGNES_VUES = 17;       // lines drawn at once
constexpr UINT_PTR TIMER_CREDITS = 1;
// The credits picture (640 x 480) holds its logos in a framed column from
// x 512 on (the frame 2 pixels thick, 2 pixels in from the picture's
// edges); the lines, drawn from x 10, end left of it, so that they scroll
// over the whole height of the picture without crossing the frame.
constexpr int X_COLONNE_CREDITS = 512;
constexpr int CADRE_CREDITS = 2, EPAISSEUR_CADRE_CREDITS = 2;

// The credit lines (empty lines allowed).  Any index is accepted: the
// table is read round, so the lines below the last one shown are the
// first ones again.
const char* LigneCredits(int j);

// Restore rectangles of the lines drawn last: {top, bottom, left, right};
// the record after the last has top -1.
struct SFondCredits {
  int16_t top, bottom, left, right;
};
constexpr int NB_FONDS_CREDITS = NB_LIGNES_VUES + 1;
extern SFondCredits CreditsFond[NB_FONDS_CREDITS];

extern HWND hWndCredits;
extern CBitmap* pbmCredits;   // what the window shows
extern CBitmap* pbmCredits2;  // the clean picture
extern int32_t FinDeCredits;
extern DWORD TempsCredits, ancien;
extern int32_t decal;          // pixels scrolled within a line (0-29)
extern int32_t ligne;          // first line shown (0-198)
extern int32_t Pas_Increment;  // pixels per tick: 2, 4 once sped up

// Action 38 and the endings: opens the credits.
void GoCredits();
// The credits window's timer routine.
void CALLBACK RunCredits(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
// Kills the timer, destroys the window (when it still exists) and frees
// the pictures; the credits' timer calls it once they have ended.
void FermerCredits();
// A click into the credits: the first speeds them up, the second ends them.
void ClicCredits();
