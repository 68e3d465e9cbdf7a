// The map window: its procedure, UpdateMap, the map cursors, the status
// popup, and the time step's map work (status text, edge scrolling,
// animation of the isometric view).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/election.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "platform/bitmap.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/popup.h"
#include "shell/portes.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"
#include "vorn/gl.h"

namespace {

void PeindreTexteIso(HDC dc);

// True only while the cursor shown is the current map cursor, not an edge-scroll or refusal
// cursor; clicks and carte::MouseMove act only then.
bool CurseurCarte() { return hCursTop == hCursMap[MapCursType]; }

// Setting the class cursor as well as calling SetCursor stops the next WM_SETCURSOR from restoring
// the old class cursor; with a null window only the current cursor changes.
void Curseur(HWND hwnd, HCURSOR c) {
  if (hwnd) SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
  SetCursor(c);
}

// Casting through int16_t keeps negative client coordinates negative when the mouse is outside the
// window.
void Position(LPARAM l) {
  MouseX = static_cast<int16_t>(LOWORD(l));
  MouseY = static_cast<int16_t>(HIWORD(l));
}

}  // namespace

// Left and top are inside, right and bottom outside; a null rectangle holds no point.
int IsInRect(const RECT* r, int x, int y) {
  return r && r->left <= x && x < r->right && r->top <= y && y < r->bottom ? 1 : 0;
}

// Only types 0 and 1 exist; a valid, different type switches the cursor, anything else is ignored,
// and the current map cursor is returned in every case.
HCURSOR SetCursTop(int type) {
  if (type != MapCursType && type >= 0 && type < 2) {
    MapCursType = type;
    Curseur(hWndMap, hCursMap[type]);
  }
  return hCursMap[MapCursType];
}

// Rebuilds the picture on its surface first, then invalidates the whole window and resizes it to
// HRes by YBas so the next paint shows it; the result is always 1.
int UpdateMap() {
  NoterRafraichir("UpdateMap");
  carte::Update();
  if (hWndMap) {
    InvalidateRect(hWndMap, nullptr, TRUE);
    SetWindowPos(hWndMap, nullptr, 0, 0, HRes, YBas, SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  return 1;
}

LRESULT CALLBACK MapMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_CREATE:
      hCursMap[0] = LoadCursorA(hInst, "CursorZoomPlus");
      hCursMap[1] = LoadCursorA(hInst, "CursorPoint");
      hCursHau = LoadCursorA(hInst, "CursorHau");
      hCursBas = LoadCursorA(hInst, "CursorBas");
      hCursGau = LoadCursorA(hInst, "CursorGau");
      hCursDro = LoadCursorA(hInst, "CursorDro");
      // The map cursor is the starting cursor, so CurseurCarte holds before the first move.
      hCursTop = hCursMap[MapCursType];
      return 0;
    case WM_PAINT: {
      if (FlagOnRvf) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // At zoom 8 the surface is the isometric bitmap, otherwise the flat one; only the invalid
      // rectangle is copied, then the text box is drawn over it.
      CBitmap* bm = carte::Surface();
      if (dc && bm && bm->HasPixels()) bm->Draw(dc, &ps.rcPaint, 0, 0);
      if (dc) PeindreTexteIso(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // A refused move only shows the refusal cursor once and lets the status popup close.
      if (!Passer(Fenetre::Map, Souris::Bouge)) {
        if (hCursTop != hCursNo) {
          hCursTop = hCursNo;
          Curseur(hwnd, hCursNo);
        }
        SourisRefusee(hwnd, l);
        return 0;
      }
      hWndMouse = hwnd;
      Position(l);
      MouseMapX = MouseX;
      MouseMapY = MouseY;
      // The popup closes once the mouse leaves its point; zeroing TimerMove restarts the rest
      // delay StatusCarte waits for.
      if (hWndStatus) DestroyStatus(MouseX, MouseY);
      TimerMove = 0;
      HCURSOR c = hCursMap[MapCursType];
      // Zoom 1 shows the whole world, so there are no edge cursors. Bands are 32 pixels wide: with
      // a 640-wide client, x 620 is above 608 and gets the right cursor; left and right win in the
      // corners.
      if (pMap && pMap->Zoom != 1) {
        RECT r;
        GetClientRect(hwnd, &r);
        if (MouseX < 32) c = hCursGau;
        else if (MouseX > r.right - 32) c = hCursDro;
        else if (MouseY < 32) c = hCursHau;
        else if (MouseY > r.bottom - 32) c = hCursBas;
      }
      if (c != hCursTop) {
        hCursTop = c;
        TimerScroll = Timer16;  // edge scrolling starts counting
        Curseur(hwnd, c);
      }
      if (CurseurCarte()) carte::MouseMove(MouseX, MouseY);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!Passer(Fenetre::Map, Souris::Gauche)) return 0;
      Position(l);
      if (CurseurCarte()) Descendre(MouseX, MouseY);
      return 0;
    case WM_LBUTTONUP:
      ClicEnCours = 0;
      return 0;
    case WM_RBUTTONDOWN:
      if (!Passer(Fenetre::Map, Souris::Droite)) return 0;
      Position(l);
      if (CurseurCarte()) {
        // A right click closes the parcel window while an isometric selection is open, otherwise
        // goes up one level.
        if (iso_select) carte::DestroyWinParc();
        else Monter();
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

// --- the status popup ---

void CreateStatus(void*, int x, int y) {
  // One popup at a time, and only with a text and an application window.
  if (hWndStatus || !tStatus || !hWndApp) return;
  StatusX = x;
  StatusY = y;
  hWndStatus = CreateWindowExA(0, "NRStatus", nullptr, WS_CHILD, 0, 0, 1, 1, hWndApp, nullptr, hInst, nullptr);
  if (!hWndStatus) return;
  SIZE t = {0, 0};
  if (HDC dc = GetDC(hWndStatus)) {
    HGDIOBJ ancienne = SelectObject(dc, hFont[3]);
    GetTextExtentPoint32A(dc, tStatus, static_cast<int>(std::strlen(tStatus)), &t);
    SelectObject(dc, ancienne);
    ReleaseDC(hWndStatus, dc);
  }
  // The window fits the text plus one pixel on each side, 20 pixels right of and below the point,
  // moved left to stay within HRes: x 600, width 100 and HRes 640 give 620, then 540.
  const int largeur = t.cx + 2, hauteur = t.cy + 2;
  int gauche = std::max(x + 20, 0);
  if (gauche + largeur > HRes) gauche = HRes - largeur;
  SetWindowPos(hWndStatus, HWND_TOP, gauche, y + 20, largeur, hauteur, SWP_SHOWWINDOW);
}

void DestroyStatus(int x, int y) {
  // During a help bubble scroll, a point inside its rectangle, edges included, keeps everything;
  // leaving it clears the delays and kills timer 111.
  if (PopupScrollEnCours == 1) {
    const bool dedans = x >= PopupScrollRect.left && x <= PopupScrollRect.right && y >= PopupScrollRect.top &&
                        y <= PopupScrollRect.bottom;
    if (dedans) return;
    PopupDelais = 0;
    HelpPopup = 0;
    PopupScrollEnCours = 0;
    if (hWndApp) KillTimer(hWndApp, 111);
  }
  // Then the window itself (also after a popup scroll has ended).
  if (!hWndStatus) return;
  // A coordinate sum of zero, such as 0,0, forces closing; otherwise the popup stays until the
  // mouse is more than 10 pixels away on either axis.
  if (x + y == 0 || std::abs(x - StatusX) > 10 || std::abs(y - StatusY) > 10) {
    DestroyWindow(hWndStatus);
    hWndStatus = nullptr;
  }
}

void SourisRefusee(HWND window, LPARAM point) {
  hWndMouse = window;
  // Same sign-keeping cast as Position, but MouseX and MouseY stay unchanged.
  DestroyStatus(static_cast<int16_t>(LOWORD(point)), static_cast<int16_t>(HIWORD(point)));
}

LRESULT CALLBACK StatusMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: {
      // A help bubble (a status window without a text), running or stopped
      // by a move within its square: as its timer drew it last.  Mend: the
      // plain paint draws the text alone, and left a bubble repainted
      // between two ticks, or once stopped, an empty black box.
      if (PopupScrollEnCours || !tStatus) {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) PeindrePopupScroll(dc);
        EndPaint(hwnd, &ps);
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        HGDIOBJ ancienne = SelectObject(dc, hFont[3]);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0x02FFFFFF);
        TextOutA(dc, 2, 1, tStatus, static_cast<int>(std::strlen(tStatus)));
        SelectObject(dc, ancienne);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
      Position(l);
      DestroyStatus(MouseX, MouseY);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

// --- the time step's map work ---

void StatusCarte() {
  // Fires once the mouse has rested over the map for more than 8 steps with no popup open; zeroing
  // TimerMove stops a null status from being asked for again each step.
  if (hWndMouse != hWndMap || !hWndMap || TimerMove <= 8 || hWndStatus || !pMap) return;
  TimerMove = 0;
  tStatus = pMap->GetStatus(MouseX, MouseY);
  if (tStatus) CreateStatus(hWndMap, MouseX, MouseY);
}

namespace {

// The name of what lies under the mouse in the isometric view, for a state
// the player holds: drawn over the view by the map's painter, centred at
// the top, white on dark grey.
std::string g_texte_iso;

const char* TexteIsoCourant() {
  // No text except at zoom 8 for a selected state below 31 that the player holds.
  if (!pMap || pMap->Zoom != 8 || NumEtatSelect < 0 || NumEtatSelect >= 31 || !tEtatJoueur[NumEtatSelect])
    return nullptr;
  return carte::InfoIso(MouseMapX, MouseMapY);
}

RECT RectTexteIso(HDC dc, const std::string& t) {
  SIZE s = {0, 0};
  HGDIOBJ ancienne = SelectObject(dc, hFont[3]);
  GetTextExtentPoint32A(dc, t.c_str(), static_cast<int>(t.size()), &s);
  SelectObject(dc, ancienne);
  const int largeur = pMap ? pMap->LargeurVue : HRes;
  // The box is centred on the view width with 6 pixels of padding at each side, 2 pixels from the
  // top, text height plus 4 tall: width 800 and a 100-pixel text give left 344, right 456.
  return {(largeur - s.cx) / 2 - 6, 2, (largeur + s.cx) / 2 + 6, 2 + s.cy + 4};
}

void PeindreTexteIso(HDC dc) {
  if (g_texte_iso.empty() || !pMap || pMap->Zoom != 8) return;
  RECT r = RectTexteIso(dc, g_texte_iso);
  // The brush is made and deleted on each paint, so no GDI object is kept.
  HBRUSH fond = CreateSolidBrush(RGB(48, 48, 48));
  FillRect(dc, &r, fond);
  DeleteObject(fond);
  HGDIOBJ ancienne = SelectObject(dc, hFont[3]);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  TextOutA(dc, r.left + 6, r.top + 2, g_texte_iso.c_str(), static_cast<int>(g_texte_iso.size()));
  SelectObject(dc, ancienne);
}

// A new text: the old box and the new one are repainted.
void TexteIso() {
  const char* t = TexteIsoCourant();
  const std::string nouveau = t ? t : "";
  // An unchanged text does nothing; the device context is only used for measuring.
  if (nouveau == g_texte_iso || !hWndMap) return;
  HDC dc = GetDC(hWndMap);
  // The old box must be invalidated before the text changes, because its size comes from the old
  // text.
  if (!g_texte_iso.empty()) {
    RECT r = RectTexteIso(dc, g_texte_iso);
    InvalidateRect(hWndMap, &r, FALSE);
  }
  g_texte_iso = nouveau;
  if (!g_texte_iso.empty()) {
    RECT r = RectTexteIso(dc, g_texte_iso);
    InvalidateRect(hWndMap, &r, FALSE);
  }
  ReleaseDC(hWndMap, dc);
}

}  // namespace

void AnimCarte() {
  if (!pMap || !hWndMap) return;
  // When edge scrolling moves the view, that step does nothing else.
  if (carte::ScrollAuto(Timer16)) return;
  // Animation runs only at zoom 8, at most once every three Timer16 ticks.
  if (pMap->Zoom != 8 || Timer16 - TimerAnim <= 2) return;
  TimerAnim = Timer16;
  RECT r = carte::AnimerIsometrie();
  // Only the union of the animated sprites' boxes is repainted; an empty rectangle repaints
  // nothing.
  if (r.right > r.left) InvalidateRect(hWndMap, &r, FALSE);
  TexteIso();
}
