// The window procedures of the frame, the panels, the modal windows and
// the credits; the painters of their raised frames; opening the dialogue
// and election windows.
//
// A panel procedure records the mouse, applies its gates (shell/portes.h),
// hands the input to its panel's control and invalidates the rectangle the
// control returns; on WM_PAINT it copies the panel's surface.
#include <algorithm>
#include <cstring>

#include "model/election.h"
#include "model/monde_tables.h"
#include "platform/bitmap.h"
#include "shell/aide.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/credits.h"
#include "shell/dialogue_jeu.h"
#include "shell/etat_panneaux.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/rafraichir.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/portes.h"
#include "shell/windows.h"
#include "vorn/gl.h"

int32_t tourne_globe = 0;

// --- painters ---

namespace {

// The surface's DIB section in a memory DC with its colour table, lines
// clipped to the surface.
struct DCSurface {
  HDC dc = nullptr;
  HGDIOBJ ancien = nullptr;
  HGDIOBJ plume = nullptr;
  DCSurface(HDC modele, CBitmap* s) {
    if (!s || !s->hDIB) return;
    dc = CreateCompatibleDC(modele);
    if (!dc) return;
    ancien = SelectObject(dc, s->hDIB);
    SetDIBColorTable(dc, 0, 256, s->bmi.bmiColors);
    IntersectClipRect(dc, 0, 0, static_cast<int>(s->Width), static_cast<int>(s->Height));
  }
  ~DCSurface() {
    if (!dc) return;
    if (plume) DeleteObject(SelectObject(dc, plume));
    SelectObject(dc, ancien);
    DeleteDC(dc);
  }
  void Plume(COLORREF c) {
    HGDIOBJ p = SelectObject(dc, CreatePen(PS_SOLID, 1, c));
    if (!plume) plume = p;
    else DeleteObject(p);
  }
  // A polyline, its last point excluded.
  void Trait(std::initializer_list<POINT> pts) {
    auto it = pts.begin();
    MoveToEx(dc, it->x, it->y, nullptr);
    for (++it; it != pts.end(); ++it) LineTo(dc, it->x, it->y);
  }
};

using Traits = void (*)(DCSurface&, const RECT&, COLORREF premier, COLORREF second);

void Cadre(HDC dc, const RECT& r, CBitmap* s, COLORREF premier, COLORREF second, Traits t) {
  DCSurface d(dc, s);
  if (d.dc) t(d, r, premier, second);
}

// The raised frame: light on the top and left, dark on the bottom and right.
void TraitsBosse(DCSurface& d, const RECT& r, COLORREF clair, COLORREF sombre) {
  d.Plume(clair);
  d.Trait({{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}});
  d.Trait({{r.right, r.top + 1}, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom}});
  d.Plume(sombre);
  d.Trait({{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
  d.Trait({{r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1}, {r.left + 1, r.bottom - 1}});
}

}  // namespace

void CadreBosse(HDC dc, RECT r, CBitmap* s, COLORREF clair, COLORREF sombre) {
  Cadre(dc, r, s, clair, sombre, TraitsBosse);
}

void CadreCreux(HDC dc, RECT r, CBitmap* s, COLORREF clair, COLORREF sombre) {
  Cadre(dc, r, s, sombre, clair, TraitsBosse);
}

void CadreBosseGC1(HDC dc, RECT r, CBitmap* s, COLORREF clair, COLORREF sombre) {
  Cadre(dc, r, s, clair, sombre, [](DCSurface& d, const RECT& r, COLORREF clair, COLORREF sombre) {
    d.Plume(clair);
    d.Trait({{r.right + 1, r.top}, {r.left, r.top}, {r.left, r.bottom}});
    d.Trait({{r.right + 1, r.top + 1}, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom}});
    d.Plume(sombre);
    d.Trait({{r.right + 1, r.bottom}, {r.left + 1, r.bottom}});
    d.Trait({{r.right + 1, r.bottom - 1}, {r.left, r.bottom - 1}});
  });
}

void CadreBosseGC2(HDC dc, RECT r, CBitmap* s, COLORREF clair, COLORREF sombre) {
  Cadre(dc, r, s, clair, sombre, [](DCSurface& d, const RECT& r, COLORREF clair, COLORREF sombre) {
    d.Plume(clair);
    d.Trait({{r.left - 1, r.top}, {r.right, r.top}});
    d.Trait({{r.right - 1, r.top + 1}, {r.left - 1, r.top + 1}});
    d.Plume(sombre);
    d.Trait({{r.right, r.top}, {r.right, r.bottom}, {r.left - 1, r.bottom}});
    d.Trait({{r.right - 1, r.top + 1}, {r.right - 1, r.bottom - 1}, {r.left - 1, r.bottom - 1}});
  });
}

namespace {

constexpr COLORREF kClair = 0x02848C8C;  // (140, 140, 132), palette-relative
constexpr COLORREF kSombre = 0x02000000;

void Position(LPARAM l) {
  MouseX = static_cast<int16_t>(LOWORD(l));
  MouseY = static_cast<int16_t>(HIWORD(l));
}

void Invalider(HWND h, const RECT* r, BOOL effacer = TRUE) {
  if (h && r) InvalidateRect(h, r, effacer);
}

void Curseur(HWND h, HCURSOR c) {
  SetClassLongPtrA(h, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
  SetCursor(c);
}

// The surface copied to the window over the paint rectangle.
void Copier(HWND h, CBitmap* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (dc && s && s->HasPixels()) s->Draw(dc, &ps.rcPaint, 0, 0);
  EndPaint(h, &ps);
}

RECT Client(HWND h) {
  RECT r{0, 0, 0, 0};
  GetClientRect(h, &r);
  return {0, 0, r.right - 1, r.bottom - 1};
}

// A pressed gauge arrow is let go when the mouse leaves the gauges'
// zones, whatever window it is over.
void RelacherThermometre(HWND h) {
  if (!pHCthermometre5 || (!thermplus && !thermmoins) || pHCthermometre5->GetZoneXY(MouseX, MouseY)) return;
  thermplus = thermmoins = 0;
  Updatethermometre5();
  Invalider(h, pHCthermometre5->LeftButtonUp());
}

// What each panel window is.
struct Panneau {
  Fenetre f;
  CHyperControl** hc;
  CBitmap** surface;
  int32_t* curseur;  // the index of hCursStat shown (-1: "no"); null: the arrow rule of the bars
};

// The cursor of a window whose run-flag bit is clear: "no", once.
void CurseurNon(HWND h, int32_t* indice) {
  if (*indice != -1) {
    *indice = -1;
    Curseur(h, hCursNo);
  }
}

void CurseurControle(HWND h, CHyperControl* hc, int32_t* indice) {
  const int32_t i = hc ? std::clamp(hc->GetCursor(), 0, 1) : 0;
  if (i != *indice) {
    *indice = i;
    Curseur(h, hCursStat[i]);
  }
}

LRESULT MouvementPanneau(const Panneau& p, HWND h, LPARAM l) {
  CHyperControl* hc = *p.hc;
  const bool bandes = p.f == Fenetre::Zoom || p.f == Fenetre::Theme || p.f == Fenetre::Thermo || p.f == Fenetre::Info;
  // The gauges and the information panel take the new position before the
  // gauge release test; the others test the one recorded before.
  if (p.f == Fenetre::Thermo || p.f == Fenetre::Info) Position(l);
  if (p.f != Fenetre::Dialog && p.f != Fenetre::GC && p.f != Fenetre::Elec && p.f != Fenetre::Visio)
    RelacherThermometre(h);
  Position(l);
  hWndMouse = h;
  if (p.f != Fenetre::GC) DestroyStatus(MouseX, MouseY);
  const bool interdit = FlagOnRvf || Election_On == 1;
  if (bandes) {
    hCursApp = interdit ? hCursNo : hCursFleche;
    Curseur(h, hCursApp);
  } else if (p.f == Fenetre::Statis && interdit) {
    hCursApp = hCursNo;
    Curseur(h, hCursApp);
  }
  if (p.curseur) {
    if (!Passer(p.f, Souris::Bouge)) {
      CurseurNon(h, p.curseur);
      return 0;
    }
    if (p.f == Fenetre::Dialog && FlagOnRvf) CurseurNon(h, p.curseur);
    else CurseurControle(h, hc, p.curseur);
  }
  if (!hc) return 0;
  if (p.f == Fenetre::Statis) {
    if (hc->HighLight(MouseX, MouseY)) InvalidateRect(h, nullptr, FALSE);
    return 0;
  }
  const bool tenu = ClicEnCours && (p.f == Fenetre::Dialog || p.f == Fenetre::Elec);
  Invalider(h, hc->MouseMove(tenu ? ClicX : MouseX, tenu ? ClicY : MouseY));
  return 0;
}

LRESULT ProcedurePanneau(const Panneau& p, HWND h, UINT msg, WPARAM w, LPARAM l) {
  CHyperControl* hc = *p.hc;
  switch (msg) {
    case WM_CLOSE:
      if (p.f != Fenetre::Dialog && p.f != Fenetre::GC && p.f != Fenetre::Elec) return 0;
      break;
    case WM_MOUSEMOVE:
      // Mend: a move with the button up ends the panel's press or drag,
      // whose release went to another window; the plain move never looks
      // at the button, and a slider went on following the mouse.
      if (hc && !(w & MK_LBUTTON)) Invalider(h, hc->AnnulerGeste());
      return MouvementPanneau(p, h, l);
    case WM_LBUTTONDOWN:
      Position(l);
      if (!Passer(p.f, Souris::Gauche) || !hc) return 0;
      if (p.f == Fenetre::Dialog || p.f == Fenetre::Elec) {
        ClicX = MouseX;
        ClicY = MouseY;
      }
      Invalider(h, hc->LeftButtonDown(MouseX, MouseY));
      // Only a press in the dialogue or election window is repeated by the
      // main loop.
      if (p.f != Fenetre::Dialog && p.f != Fenetre::Elec) ClicEnCours = 0;
      return 0;
    case WM_LBUTTONUP:
      ClicEnCours = 0;
      if (!Passer(p.f, Souris::Relache) || !hc) return 0;
      if (p.f == Fenetre::Thermo) {
        thermplus = thermmoins = 0;
        Updatethermometre5();
      }
      Invalider(h, hc->LeftButtonUp());
      return 0;
    case WM_RBUTTONDOWN:
      if (p.f != Fenetre::Visio) Passer(p.f, Souris::Droite);
      return 0;
    case WM_KEYDOWN:
      if (p.f == Fenetre::Dialog || p.f == Fenetre::Elec) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcA(h, msg, w, l);
}

const Panneau kStatis{Fenetre::Statis, &pHCStatis, &pbmStatis, &StatCursor};
const Panneau kZoom{Fenetre::Zoom, &pHCzoom2, &pbmzoom2, nullptr};
const Panneau kTheme{Fenetre::Theme, &pHCtheme3, &pbmtheme3, nullptr};
const Panneau kThermo{Fenetre::Thermo, &pHCthermometre5, &pbmthermometre5, nullptr};
const Panneau kInfo{Fenetre::Info, &pHCinfo6, &pbminfo6, nullptr};
const Panneau kVisio{Fenetre::Visio, &pHCVisio, &pbmVisio, &VisioCursor};
const Panneau kDialog{Fenetre::Dialog, &pHCDialog, &pbmDialog, &DialogCursor};
const Panneau kGC{Fenetre::GC, &pHCGC, &pbmGC, &GCCursor};
const Panneau kElec{Fenetre::Elec, &pHCDialog, &pbmDialog, &DialogCursor};

// The lower panels' paint: nothing while a video plays; the statistics and
// gauges get their raised frame first.
LRESULT PeindreBas(const Panneau& p, HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (FlagOnRvf) return DefWindowProcA(h, msg, w, l);
  if (p.f == Fenetre::Statis || p.f == Fenetre::Thermo) CadreBosse(nullptr, Client(h), *p.surface, kClair, kSombre);
  Copier(h, *p.surface);
  return 0;
}

LRESULT Bas(const Panneau& p, HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_PAINT) return PeindreBas(p, h, msg, w, l);
  return ProcedurePanneau(p, h, msg, w, l);
}

// The modal windows' frame, drawn through a window DC before the paint.
void CadreModal(HWND h, void (*peintre)(HDC, RECT, CBitmap*, COLORREF, COLORREF), CBitmap* s) {
  HDC dc = GetDC(h);
  peintre(dc, Client(h), s, kClair, kSombre);
  ReleaseDC(h, dc);
}

}  // namespace

LRESULT CALLBACK StatisMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return Bas(kStatis, h, m, w, l); }
LRESULT CALLBACK zoom2Message(HWND h, UINT m, WPARAM w, LPARAM l) { return Bas(kZoom, h, m, w, l); }
LRESULT CALLBACK theme3Message(HWND h, UINT m, WPARAM w, LPARAM l) { return Bas(kTheme, h, m, w, l); }
LRESULT CALLBACK thermometre5Message(HWND h, UINT m, WPARAM w, LPARAM l) { return Bas(kThermo, h, m, w, l); }
LRESULT CALLBACK info6Message(HWND h, UINT m, WPARAM w, LPARAM l) { return Bas(kInfo, h, m, w, l); }
// The face panel shows the talking face (DrawClone): no paint of its own.
LRESULT CALLBACK VisioMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return ProcedurePanneau(kVisio, h, m, w, l); }

LRESULT CALLBACK DialogMessage(HWND h, UINT m, WPARAM w, LPARAM l) {
  OffsetTrans = 0;
  if (m == WM_CREATE) {
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
  }
  if (m == WM_PAINT) {
    if (FlagOnRvf) return DefWindowProcA(h, m, w, l);
    CadreModal(h, NumHWinTrans >= 15 && NumHWinTrans <= 18 ? CadreBosseGC1 : CadreBosse, pbmDialog);
    Copier(h, pbmDialog);
    return 0;
  }
  return ProcedurePanneau(kDialog, h, m, w, l);
}

LRESULT CALLBACK GCMessage(HWND h, UINT m, WPARAM w, LPARAM l) {
  OffsetTrans = Xgc1;
  if (m == WM_CREATE) {
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
  }
  if (m == WM_PAINT) {
    CadreModal(h, CadreBosseGC2, pbmGC);
    Copier(h, pbmGC);
    return 0;
  }
  return ProcedurePanneau(kGC, h, m, w, l);
}

LRESULT CALLBACK ElecMessage(HWND h, UINT m, WPARAM w, LPARAM l) {
  OffsetTrans = 0;
  if (m == WM_CREATE) {
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
  }
  if (m == WM_PAINT) {
    CadreBosse(nullptr, Client(h), pbmDialog, kClair, kSombre);
    Copier(h, pbmDialog);
    return 0;
  }
  if (m == WM_MOUSEMOVE) {
    // The election window always shows the arrow, then its control's cursor.
    Curseur(h, hCursFleche);
  }
  return ProcedurePanneau(kElec, h, m, w, l);
}

// --- the frame ---

LRESULT CALLBACK AppMessage(HWND h, UINT msg, WPARAM w, LPARAM l) {
  GL_WindowProc(h, msg, w, l);
  switch (msg) {
    case WM_CLOSE:
      carte::DestroyWinParc();
      DestroyWindow(h);
      hWndApp = nullptr;
      return 0;
    case WM_DESTROY:
      bRun = 0;
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATEAPP:
      AideFenetreActive(w != 0);
      return DefWindowProcA(h, msg, w, l);
    case WM_PAINT:
      DrawGlobe();
      Updateinfo6();
      ValidateRect(h, nullptr);
      return 0;
    case WM_MOUSEMOVE:
      RelacherThermometre(h);
      if (!(RunFlags & RF_BOUTONS)) {
        if (hCursApp != hCursNo) {
          hCursApp = hCursNo;
          SetCursor(hCursNo);
        }
        SourisRefusee(h, l);
        return 0;
      }
      Position(l);
      if (hCursApp != hCursFleche) {
        hCursApp = hCursFleche;
        SetCursor(hCursFleche);
      }
      hWndMouse = h;
      DestroyStatus(MouseX, MouseY);
      return 0;
    case WM_LBUTTONDOWN:
      // The frame's own buttons lie under the panels; only game over acts.
      if (RunFlags & RF_GAME_OVER) GameOverSequence();
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

// --- the credits ---

LRESULT CALLBACK CreditsMessage(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (!(RunFlags & RF_CREDITS)) return DefWindowProcA(h, msg, w, l);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      const bool image = pbmCredits && pbmCredits2 && pbmCredits->hDIB && pbmCredits2->hDIB;
      if (dc) {
        // Black around the picture: the window covers the whole screen and
        // nothing of the game shows behind the credits.
        RECT tout;
        GetClientRect(h, &tout);
        const int x = (HRes - 640) / 2, y = (VRes - 480) / 2;
        HBRUSH noir = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        if (!image) {
          FillRect(dc, &tout, noir);
        } else {
          const RECT bandes[4] = {{tout.left, tout.top, tout.right, y},
                                  {tout.left, y + 480, tout.right, tout.bottom},
                                  {tout.left, y, x, y + 480},
                                  {x + 640, y, tout.right, y + 480}};
          for (const RECT& b : bandes)
            if (b.right > b.left && b.bottom > b.top) FillRect(dc, &b, noir);
        }
      }
      if (dc && image) PeindreCredits(dc, ps.rcPaint);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      hCursParc = hCursNo;
      Curseur(h, hCursNo);
      return 0;
    case WM_LBUTTONDOWN:
      ClicCredits();
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

void PeindreCredits(HDC dc, RECT zone) {
  CBitmap* b = pbmCredits;
  CBitmap* propre = pbmCredits2;
  const LONG largeur = static_cast<LONG>(b->Width), hauteur = static_cast<LONG>(b->Height);
  HDC d1 = CreateCompatibleDC(dc), d2 = CreateCompatibleDC(dc);
  HGDIOBJ a1 = SelectObject(d1, b->hDIB), a2 = SelectObject(d2, propre->hDIB);
  SetDIBColorTable(d1, 0, 256, b->bmi.bmiColors);
  SetDIBColorTable(d2, 0, 256, b->bmi.bmiColors);
  HGDIOBJ police = SelectObject(d1, hFont[2]);
  SetBkMode(d1, TRANSPARENT);
  SetTextColor(d1, RGB(255, 255, 255));
  // 1. The clean picture back under the lines drawn last, each rectangle
  // cut to the picture.
  for (int i = 0; i < NB_FONDS_CREDITS && CreditsFond[i].top != -1; ++i) {
    RECT r = {CreditsFond[i].left, CreditsFond[i].top, CreditsFond[i].right, CreditsFond[i].bottom};
    r.left = std::max<LONG>(r.left, 0), r.top = std::max<LONG>(r.top, 0);
    r.right = std::min(r.right, largeur), r.bottom = std::min(r.bottom, hauteur);
    if (r.right > r.left && r.bottom > r.top)
      BitBlt(d1, r.left, r.top, r.right - r.left, r.bottom - r.top, d2, r.left, r.top, SRCCOPY);
  }
  // 2. The lines, 30 pixels apart, from the first one shown.
  RECT r = {10, -decal, 630, 30 - decal};
  int n = 0;
  for (int j = ligne; j <= ligne + NB_LIGNES_VUES - 1; ++j) {
    const char* t = LigneCredits(j);
    if (r.top > -30 && t) DrawTextA(d1, t, -1, &r, 0);
    if (r.top > -60 && r.bottom < VRes + 30 && t && *t && n < NB_FONDS_CREDITS - 1)
      CreditsFond[n++] = {static_cast<int16_t>(r.top), static_cast<int16_t>(r.bottom), static_cast<int16_t>(r.left),
                          static_cast<int16_t>(r.right)};
    OffsetRect(&r, 0, HAUT_LIGNE_CREDITS);
  }
  // 3. The end mark, and the picture to the window.
  CreditsFond[n].top = -1;
  SelectObject(d1, police);
  b->DrawInDC(dc, d1, &zone, (HRes - 640) / 2, (VRes - 480) / 2, SRCCOPY);
  SelectObject(d1, a1);
  SelectObject(d2, a2);
  DeleteDC(d1);
  DeleteDC(d2);
}

// --- opening the dialogue and election windows ---

int OpenDialog(CHyperControl* hc, int page, int largeur, int hauteur) {
  pHCDialog = hc;
  OffsetTrans = 0;
  hWndDialog = CreateWindowExA(0, "NRDIALOG", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, largeur,
                               hauteur, hWndApp, nullptr, hInst, nullptr);
  if (hc) {
    hc->NewHWin(page);
    hc->DeselectAll();
    hc->Update(nullptr);
  }
  if (hWndDialog) InvalidateRect(hWndDialog, nullptr, TRUE);
  PrendreRunFlags(Arret::Page, RF_MODAL);
  if (page >= 15 && page <= 18) {
    ptxtResultGrandChantier = txtVide;  // a launch is told while its window shows, not the next time
    OffsetTrans = Xgc1;
    hWndGC = CreateWindowExA(0, "NRGC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Xgc1, Ygc1, LargGC, HautGC,
                             hWndApp, nullptr, hInst, nullptr);
    if (pHCGC) {
      pHCGC->NewHWin(0);
      pHCGC->DeselectAll();
      pHCGC->Update(nullptr);
    }
  }
  dial_ouvert = 1;
  return 1;
}

int OpenElec(CHyperControl* hc, int page, int largeur, int hauteur) {
  pHCDialog = hc;
  OffsetTrans = 0;
  hWndDialog = CreateWindowExA(0, "NRElec", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, largeur,
                               hauteur, hWndApp, nullptr, hInst, nullptr);
  if (hc) hc->NewHWin(page);
  if (hWndDialog) InvalidateRect(hWndDialog, nullptr, TRUE);
  PrendreRunFlags(Arret::Page, RF_MODAL);
  dial_ouvert = 1;
  return 1;
}

void RbUpdateDialog() {
  if (!pHCDialog) return;
  pHCDialog->NewHWin(NumHWinTrans);
  pHCDialog->Update(nullptr);
  if (hWndDialog) InvalidateRect(hWndDialog, nullptr, TRUE);
}

void DrawGlobe() {
  if (++tourne_globe > 21) tourne_globe = 0;
}

void DrawClone(HDC dc) {
  CBitmap* visage = VisageAffiche();
  if (!visage || !hWndVisio) return;
  const bool pris = dc == nullptr;
  if (pris) dc = GetDC(hWndVisio);
  if (dc) {
    RECT r = {0, 0, LargVisio, HautVisio};
    visage->Draw(dc, &r, 0, 0);
  }
  if (pris && dc) ReleaseDC(hWndVisio, dc);
}

// --- the main loop's calls into the panels ---

void RepeteClicDialogue(int32_t x, int32_t y) {
  if (pHCDialog && hWndDialog) Invalider(hWndDialog, pHCDialog->LeftButtonDown(x, y));
}

void TimersDialogue() {
  if (pHCDialog && hWndDialog) Invalider(hWndDialog, pHCDialog->Time());
}

void TimersPanneaux() {
  if (pHCStatis && hWndStatis) Invalider(hWndStatis, pHCStatis->Time());
  if (pHCVisio && hWndVisio) Invalider(hWndVisio, pHCVisio->Time());
}

// The video window: the library plays into it.
LRESULT CALLBACK RvfMessage(HWND h, UINT m, WPARAM w, LPARAM l) {
  GL_WindowProc(h, m, w, l);
  return DefWindowProcA(h, m, w, l);
}
