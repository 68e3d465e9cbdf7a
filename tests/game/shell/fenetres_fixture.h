// A frame window with the game's panel classes and permanent panels, for
// tests of parts of the shell that open windows of their own.
#pragma once

#include <compat/win32.h>

#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/windows.h"

struct AvecFenetres {
  AvecFenetres(int largeur = 800, int hauteur = 600) {
    HRes = largeur;
    VRes = hauteur;
    SetLayout(ComputeLayout(largeur, hauteur));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = hInst;
    wc.lpszClassName = "KvTestFrame";
    RegisterClassA(&wc);
    hWndApp = CreateWindowExA(0, "KvTestFrame", nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, largeur,
                              hauteur, nullptr, nullptr, hInst, nullptr);
    InitWindows();
  }
  ~AvecFenetres() {
    if (hWndApp) DestroyWindow(hWndApp);
    hWndApp = nullptr;
    RestoreClasses();
    UnregisterClassA("KvTestFrame", hInst);
  }
  AvecFenetres(const AvecFenetres&) = delete;
  AvecFenetres& operator=(const AvecFenetres&) = delete;
};
