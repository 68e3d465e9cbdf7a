// Registering the panel window classes and creating the permanent panels.
#include <cstddef>
#include <string_view>

#include "platform/files.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

// Null until InitWindows creates them and again after RestoreClasses.
HWND hWndMap, hWndStatis, hWndzoom2, hWndtheme3, hWndthermometre5, hWndinfo6, hWndVisio;

namespace {

// Created at the first registration that needs it, deleted by RestoreClasses.
HBRUSH g_fond_status = nullptr;  // NRStatus's background

struct Classe {
  const char* name;
  WNDPROC proc;
};

// In the order of registration.
constexpr Classe kClasses[] = {
    {"NRMap", MapMessage},
    {"NRStatis", StatisMessage},
    {"NRzoom2", zoom2Message},
    {"NRtheme3", theme3Message},
    {"NRthermometre5", thermometre5Message},
    {"NRinfo6", info6Message},
    {"NRVisio", VisioMessage},
    {"NRDIALOG", DialogMessage},
    {"NRGC", GCMessage},
    {"NRElec", ElecMessage},
    {"NRStatus", StatusMessage},
    {"NRCre", CreditsMessage},
    {"NRRvf", RvfMessage},
};

HWND creer(const char* classe, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExA(0, classe, nullptr, style, x, y, w, h, hWndApp, nullptr, hInst, nullptr);
}

}  // namespace

// Returns 1, or 0 with _pLastError set at the first class that fails to register; classes already
// registered stay so. Window creation results are not checked.
int InitWindows() {
  for (size_t i = 0; i < std::size(kClasses); ++i) {
    WNDCLASSA wc{};
    wc.style = 0;
    wc.lpfnWndProc = kClasses[i].proc;
    wc.hInstance = hInst;
    // Only the first class, NRMap, gets icon resource 1.
    wc.hIcon = i == 0 ? LoadIconA(hInst, MAKEINTRESOURCEA(1)) : nullptr;
    wc.hCursor = hCursFleche;
    wc.hbrBackground = nullptr;
    // The one class with a background brush; the others leave erasing to their own painting.
    if (std::string_view(kClasses[i].name) == "NRStatus") {
      if (!g_fond_status) g_fond_status = CreateSolidBrush(RGB(10, 10, 10));
      wc.hbrBackground = g_fond_status;
    }
    wc.lpszClassName = kClasses[i].name;
    if (!RegisterClassA(&wc)) {
      _pLastError = "Erreur pour enregistrer une classe de fenêtre";
      _pLastFile = nullptr;
      return 0;
    }
  }

  const DWORD panneau = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  // Visio is created without WS_VISIBLE, raised topmost and kept hidden until something shows it.
  hWndVisio = creer("NRVisio", WS_CHILD, XVisio, YVisio, LargVisio, HautVisio);
  SetWindowPos(hWndVisio, HWND_TOPMOST, XVisio, YVisio, LargVisio, HautVisio, 0);
  ShowWindow(hWndVisio, SW_HIDE);

  hWndStatis = creer("NRStatis", panneau, xstatistique4, ystatistique4, Largstatistique4, Hautstatistique4);
  hWndzoom2 = creer("NRzoom2", panneau, xzoom2, yzoom2, Largzoom2, Hautzoom2);
  hWndtheme3 = creer("NRtheme3", panneau, xtheme3, ytheme3, Largtheme3, Hauttheme3);
  hWndthermometre5 =
      creer("NRthermometre5", panneau, xthermometre5, ythermometre5, Largthermometre5, Hautthermometre5);
  hWndinfo6 = creer("NRinfo6", panneau, xinfo6, yinfo6, Larginfo6, Hautinfo6);
  // Runs once all five panels exist.
  RefreshPanneaux();

  // Created last, right of the left bar and below the top bar, then brought to the top, shown and
  // drawn.
  hWndMap = creer("NRMap", panneau, LargBarreM, HautBarre, LargMap, HautMap);
  SetWindowPos(hWndMap, HWND_TOP, LargBarreM, HautBarre, LargMap, HautMap, SWP_SHOWWINDOW);
  UpdateMap();
  return 1;
}

// Only clears the handles, destroying no window, before unregistering every class.
void RestoreClasses() {
  hWndMap = hWndStatis = hWndzoom2 = hWndtheme3 = hWndthermometre5 = hWndinfo6 = hWndVisio = nullptr;
  for (const Classe& c : kClasses) UnregisterClassA(c.name, hInst);
  if (g_fond_status) DeleteObject(g_fond_status);
  g_fond_status = nullptr;
}
