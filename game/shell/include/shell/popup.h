// The popup scroll: while the option is on (Popup_On), a small window near
// the mouse shows the title of the button under it, then scrolls its
// explanation, paced by a 50 ms timer of the frame.  One runs at a time;
// the panels' procedures end it when the mouse leaves the button
// (DestroyStatus).
#pragma once

#include <compat/win32.h>

#include <cstdint>

class CHyperControl;

struct SPopupPhrase {
  const char* Titre;
  const char* Texte;  // the explanation ("" for none)
};
// PP_1 to PP_26, by number (1-26; null outside).
const SPopupPhrase* PhrasePopup(int numero);
// The phrase of an action word in a window: the dialogue (or election)
// window or another panel.  Null when the word has none.  The "Année %d"
// texts of the election window are built into a buffer of this module.
const SPopupPhrase* PhraseAction(int action, bool dialogue);

constexpr UINT_PTR TIMER_POPUP = 111;
constexpr int POPUP_LARGEUR = 170, POPUP_HAUTEUR = 15;

extern const SPopupPhrase* PopupScrollPhrase;
extern int32_t PopupScrollPos, PopupScrollX, PopupScrollY, PopupLastCode;
extern DWORD TimerForPopupScroll;
extern HWND PopupScrollHwnd;

// The time step's call: when the option is on and the mouse rests over
// the information, theme, zoom, gauge or dialogue window, every 35 ms at
// most, the button under it may start a popup.
void PopupScroll();
// Milliseconds until PopupScroll has something to look at: the mouse rests
// over one of those windows, without a popup, at a point not looked at
// yet; INFINITE when it has nothing.
DWORD PopupScrollAttente();
// The first zone of the control's page that strictly holds the point and
// has an action starts a popup; returns the status text (none: null).
const char* GetPopupScroll(CHyperControl* control, int x, int y);
// Starts a popup for an action word at a point of PopupScrollHwnd (only
// when none runs and the word has a phrase).  Given the button's rectangle
// (in PopupScrollHwnd's coordinates), the popup does not cover it (nor, for
// the gauges' arrows, their column).
void InitPopupScroll(int action, int x, int y, const RECT* zone = nullptr);
void CALLBACK RunPopupScroll(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
// Draws the popup as the timer last left it (the status window's repaint).
void PeindrePopupScroll(HDC dc);
// Moves the status window off a rectangle of the frame it would cover:
// above it, or below it when there is no room above, within the frame; or,
// `aGauche`, left of it when there is room.
void EcarterStatus(const RECT& zone, bool aGauche = false);
