// The five lower panels drawn by their controls, until the game builder
// and the panel procedures take them over: each gets its surface and bank,
// its layout from the disc and a control on page 0 (the statistics panel
// its world economy page).  A panel whose files are missing keeps its
// plain colour.
#include <memory>

#include "platform/bitmap.h"
#include "platform/files.h"
#include "shell/hooks.h"
#include "shell/hypercontrol.h"
#include "shell/windows.h"

namespace {

struct Panneau {
  HWND* fenetre;
  const char* banque;  // coded names on the disc
  const char* layout;
  int32_t design_l, design_h;
  std::unique_ptr<CBitmap> surface;
  std::unique_ptr<HWIN> pages;
  std::unique_ptr<CHyperControl> controle;
};

Panneau g_panneaux[] = {
    {&hWndzoom2, "Czoom2.hif", "Czoom2.bin", 527, 40, {}, {}, {}},
    {&hWndtheme3, "Ctheme3.hif", "Ctheme3.bin", 273, 40, {}, {}, {}},
    {&hWndthermometre5, "Cthermometre5.hif", "Cthermometre5.bin", 60, 167, {}, {}, {}},
    {&hWndinfo6, "Cinfo6.hif", "Cinfo6.bin", 273, 167, {}, {}, {}},
    {&hWndStatis, "Cstatistique4.hif", "Chcmaxi.bin", 469, 167, {}, {}, {}},
};

Panneau* Trouver(HWND hwnd) {
  for (Panneau& p : g_panneaux)
    if (hwnd && *p.fenetre == hwnd) return &p;
  return nullptr;
}

}  // namespace

namespace kvhooks {

void CreerPanneauxAttente() {
  for (Panneau& p : g_panneaux) {
    if (p.controle || !*p.fenetre) continue;
    RECT r;
    GetClientRect(*p.fenetre, &r);
    auto surface = std::unique_ptr<CBitmap>(new CBitmap(r.right, r.bottom, DIB_RGB_COLORS, TRUE, 8));
    char banque[1024];
    std::snprintf(banque, sizeof banque, "%s", GetExtNameFile(p.banque));
    auto pages = HWIN::Charger(p.layout);
    _pLastError = nullptr;  // a missing file leaves the plain colour
    if (!surface || !surface->HasPixels() || !pages || surface->LoadBankSpr(banque, 0, nullptr) != kBankOk)
      continue;
    surface->SelectBankSpr(0);
    p.controle = std::make_unique<CHyperControl>(pages.get(), surface.get(), pages->NbPages(), p.design_l, p.design_h);
    p.surface = std::move(surface);
    p.pages = std::move(pages);
    p.controle->NewHWin(0);
    InvalidateRect(*p.fenetre, nullptr, FALSE);
  }
}

void LibererPanneauxAttente() {
  for (Panneau& p : g_panneaux) {
    p.controle.reset();
    p.pages.reset();
    p.surface.reset();
  }
}

bool PeindrePanneauAttente(HWND hwnd, HDC dc, const RECT* zone) {
  Panneau* p = Trouver(hwnd);
  if (!p || !p->controle) return false;
  p->surface->Draw(dc, zone, 0, 0);
  return true;
}

bool SourisPanneauAttente(HWND hwnd, UINT msg, int32_t x, int32_t y) {
  Panneau* p = Trouver(hwnd);
  if (!p || !p->controle) return false;
  RECT* r = nullptr;
  if (msg == WM_LBUTTONDOWN) r = p->controle->LeftButtonDown(x, y);
  else if (msg == WM_LBUTTONUP) r = p->controle->LeftButtonUp();
  else if (msg == WM_MOUSEMOVE) r = p->controle->MouseMove(x, y);
  if (r) InvalidateRect(hwnd, r, FALSE);
  return true;
}

}  // namespace kvhooks
