// The panel windows: their classes, registered once at start-up, and the
// permanent panels, created as children of the frame window.
#pragma once

#include <compat/win32.h>

#include <cstdint>

// Registers the 13 panel classes and creates the face panel (hidden), the
// five lower panels and the map window.  0 when a class was refused, with
// _pLastError set; no window is created then.
int InitWindows();
// At the end, once the windows are gone: the classes are unregistered, so
// that the program could start again in the same process.
void RestoreClasses();

extern HWND hWndMap, hWndStatis, hWndzoom2, hWndtheme3, hWndthermometre5, hWndinfo6, hWndVisio;

// Window procedures.
LRESULT CALLBACK AppMessage(HWND, UINT, WPARAM, LPARAM);   // frame
LRESULT CALLBACK InitMessage(HWND, UINT, WPARAM, LPARAM);  // splash
LRESULT CALLBACK MapMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StatisMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK zoom2Message(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK theme3Message(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK thermometre5Message(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK info6Message(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK VisioMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialogMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK GCMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ElecMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StatusMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK CreditsMessage(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK RvfMessage(HWND, UINT, WPARAM, LPARAM);

class CBitmap;
class CHyperControl;

// Raised and sunken frames drawn into a surface (left, top, right, bottom;
// lines end before their last point, clipped to the surface): the overlay
// and the major-project window share one frame, open on the right and on
// the left.
void CadreBosse(HDC dc, RECT r, CBitmap* surface, COLORREF light, COLORREF dark);
void CadreCreux(HDC dc, RECT r, CBitmap* surface, COLORREF light, COLORREF dark);  // no frame of the game is sunken
void CadreBosseGC1(HDC dc, RECT r, CBitmap* surface, COLORREF light, COLORREF dark);
void CadreBosseGC2(HDC dc, RECT r, CBitmap* surface, COLORREF light, COLORREF dark);

// The dialogue overlay (with the major-project window for pages 15-18) and
// the election window over the map; always 1.
int OpenDialog(CHyperControl* control, int page, int width, int height);
int OpenElec(CHyperControl* control, int page, int width, int height);
// The dialogue system's step: the overlay's page shown again.
void RbUpdateDialog();
// The globe's frame (0-21) read by the panels.
extern int32_t tourne_globe;
void DrawGlobe();
// The talking face into the face panel (null dc: the panel's own).
void DrawClone(HDC dc);
// The credits drawn over their picture and copied to the window.
void PeindreCredits(HDC dc, RECT zone);

// The main loop's calls: a held dialogue button pressed again, the timers
// of the dialogue, statistics and face controls.
void RepeteClicDialogue(int32_t x, int32_t y);
void TimersDialogue();
void TimersPanneaux();

// The map window: CMap's view redrawn, the window invalidated, moved and
// shown over the map area.
int UpdateMap();
// The cursor of the map window for a type (0 zoom, 1 point).  Not called by
// the game: for a map tool that would switch between zooming and pointing.
HCURSOR SetCursTop(int type);
// 1 when left <= x < right and top <= y < bottom.  Not called by the game:
// for a hit test of the frame's button rectangles.
int IsInRect(const RECT* r, int x, int y);

// The status popup over the map: opened at a point of the map (only when
// none is open), closed when the mouse leaves a 10-pixel square around it
// or for (0, 0).  A popup scroll outside its rectangle is ended first.
void CreateStatus(void* window, int x, int y);
void DestroyStatus(int x, int y);
// A move over the map or the frame while its run flag refuses the mouse
// (a page open, the credits...): the pointer is there, and a help bubble
// of the panels ends as DestroyStatus ends it.  Mend: the plain move stops
// at the run flag, so a bubble stayed over the panels (and came back at
// once when closed) after the pointer left its button for the map.
void SourisRefusee(HWND window, LPARAM point);

// The time step's map work: the status popup under a resting mouse, and
// scrolling and animation of the map.
void StatusCarte();
void AnimCarte();
