// The panel windows: their classes, registered once at start-up, and the
// permanent panels, created as children of the frame window.
#pragma once

#include <compat/win32.h>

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

// Until the panels draw themselves, each permanent panel fills its area
// with its own plain colour (so that the layout can be seen and checked).
COLORREF CouleurAttente(HWND hwnd);
