// The popup scroll: phrases, the choice under the mouse, the window and its
// 50 ms timer.
#include "shell/popup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/partie.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/windows.h"

const SPopupPhrase* PopupScrollPhrase;
int32_t PopupScrollPos, PopupScrollX, PopupScrollY, PopupLastCode;
DWORD TimerForPopupScroll;
HWND PopupScrollHwnd;

namespace {

// PP_1 to PP_26.  PP_1 to PP_11 are the information buttons 0 to 10, in
// the order of the pages they open (gotoinfo6).
const SPopupPhrase kPhrases[26] = {
    {"Relations internationales", "Etablir différents traités entre les Pays."},
    {"Gestion", "Salaires, production, budget de la recherche et commerce extérieur de l'État."},
    {"Recherche", "Choisir les recherches à mener et appliquer les inventions découvertes."},
    {"Terrain", "Urbaniser, explorer ou construire sur la parcelle choisie."},
    {"Marché", "Les achats et les ventes du pays sur le marché mondial."},
    {"Grands travaux", "Transformer toute une région autour d'une ville."},
    {"Conseillers", "Recevoir les conseillers qui demandent audience."},
    {"Lois", "Voter ou abroger les lois de l'État."},
    {"Archives", "Revoir les derniers reportages."},
    {"Élections", "Préparer votre programme et affronter les électeurs."},
    {"Options", "Musique, bulles d'aide, sauvegardes et fin de partie."},
    {"Zoom niveau Monde (F5)", "Le monde entier et ses cinq pays."},
    {"Zoom niveau Pays (F6)", "Le pays sélectionné et ses États."},
    {"Zoom niveau État (F7)", "L'État sélectionné et ses régions."},
    {"Zoom niveau Région (F8)", "La région vue de près, parcelle par parcelle."},
    {"Économie (F9)", "Production, budgets, salaires et commerce."},
    {"Sciences (F12)", "Recherche, inventions et enseignement."},
    {"Société (F11)", "Population, santé, culture et opinion."},
    {"Environnement (F10)", "Pollution, ressources naturelles et climat."},
    {"Avancer d'une année", "Le temps passe d'un coup jusqu'à la même date l'an prochain."},
    {"Disponibilité", "Le temps que vous accordez à vos conseillers."},
    {"Avancer d'un mois", "Le temps passe d'un coup jusqu'au mois prochain."},
    {"Année ", "Le sujet de campagne de cette année."},
    {"Avancer d'un jour", "Le temps passe d'un jour."},
    {"Sujet de campagne", "Cliquez pour le rendre important, le taire ou le rendre normal."},
    {"Lance les élections !", ""},
};

char g_titre[48];
SPopupPhrase g_temp;
// What the timer drew last: the text and its x.
const char* g_texte_vu;
int g_x_vu;

}  // namespace

const SPopupPhrase* PhrasePopup(int numero) { return numero >= 1 && numero <= 26 ? &kPhrases[numero - 1] : nullptr; }

const SPopupPhrase* PhraseAction(int a, bool dialogue) {
  if (dialogue) {
    if (a >= 0x2D00 && a <= 0x2D13) return PhrasePopup(25);
    if (a == 0x2701) return PhrasePopup(26);
    struct Plage {
      int de, a;
    };
    constexpr Plage kAnnees[] = {{5000, 5010}, {5011, 5027}, {5028, 5033}, {5034, 5050}};
    for (const Plage& p : kAnnees)
      if (a >= p.de && a <= p.a) {
        std::snprintf(g_titre, sizeof g_titre, "%s %d", kPhrases[22].Titre, a - p.de + 1);
        g_temp = {g_titre, kPhrases[22].Texte};
        return &g_temp;
      }
    return nullptr;
  }
  if (a >= 0x1401 && a <= 0x1404) return PhrasePopup(12 + (a - 0x1401));
  switch (a) {
    case 0x1501: return PhrasePopup(16);
    case 0x1502: return PhrasePopup(19);
    case 0x1503: return PhrasePopup(18);
    case 0x1504: return PhrasePopup(17);
    case 0x1601:
    case 0x1602: return PhrasePopup(21);
    case 0x1901: return PhrasePopup(20);
    case 0x1902: return PhrasePopup(22);
    case 0x1903: return PhrasePopup(24);
    default: break;
  }
  if (a >= 0x1700 && a <= 0x170A) return PhrasePopup(1 + (a - 0x1700));
  return nullptr;
}

namespace {

// The control of a window that shows popups, null for the others.
CHyperControl* ControlePopup(HWND h) {
  if (!h) return nullptr;
  if (h == hWndinfo6) return pHCinfo6;
  if (h == hWndtheme3) return pHCtheme3;
  if (h == hWndzoom2) return pHCzoom2;
  if (h == hWndthermometre5) return pHCthermometre5;
  if (h == hWndDialog) return pHCDialog;
  return nullptr;
}

// Where the popup goes, in the frame's client coordinates.
POINT PlacePopup(int x, int y) {
  POINT p = {0, 0};
  if (PopupScrollHwnd && PopupScrollHwnd != hWndDialog) MapWindowPoints(PopupScrollHwnd, hWndApp, &p, 1);
  if (PopupScrollHwnd == hWndinfo6 || PopupScrollHwnd == hWndthermometre5) return {x + p.x - POPUP_LARGEUR, y + p.y - POPUP_HAUTEUR};
  if (PopupScrollHwnd == hWndtheme3) return {x + p.x - POPUP_LARGEUR, y + p.y};
  if (PopupScrollHwnd == hWndzoom2) return {x + p.x + 2, y + p.y + 2};
  return {x + 2, y + 2};
}

void Ecrire(HDC dc, int x, const char* texte) {
  char ligne[300];
  std::snprintf(ligne, sizeof ligne, "%s  ", texte ? texte : "");
  TextOutA(dc, x, 0, ligne, static_cast<int>(std::strlen(ligne)));
}

int LargeurTexte(HDC dc, const char* texte) {
  char ligne[300];
  std::snprintf(ligne, sizeof ligne, "%s  ", texte ? texte : "");
  SIZE t = {0, 0};
  GetTextExtentPoint32A(dc, ligne, static_cast<int>(std::strlen(ligne)), &t);
  return t.cx;
}

}  // namespace

namespace {

// The point of the last look that opened no popup: looking again at the
// same point finds the same buttons.
struct PointVu {
  HWND h = nullptr;
  int32_t x = 0, y = 0;
};
PointVu g_vu;

bool FenetrePopup(HWND h) {
  return h && (h == hWndinfo6 || h == hWndtheme3 || h == hWndzoom2 || h == hWndthermometre5 || h == hWndDialog);
}

}  // namespace

void PopupScroll() {
  if (!Popup_On || hWndStatus || !FenetrePopup(hWndMouse)) return;
  const HWND h = hWndMouse;
  const DWORD maintenant = GetTickCount();
  if (maintenant - TimerForPopupScroll <= 35) return;
  TimerForPopupScroll = maintenant;
  PopupScrollHwnd = hWndMouse;
  PopupScrollRect = {MouseX, MouseY, MouseX, MouseY};
  tStatus = GetPopupScroll(ControlePopup(h), MouseX, MouseY);
  g_vu = hWndStatus ? PointVu{} : PointVu{h, MouseX, MouseY};
}

DWORD PopupScrollAttente() {
  if (!Popup_On || hWndStatus || !FenetrePopup(hWndMouse)) return INFINITE;
  if (g_vu.h == hWndMouse && g_vu.x == MouseX && g_vu.y == MouseY) return INFINITE;
  const DWORD passe = GetTickCount() - TimerForPopupScroll;
  return passe > 35 ? 0 : 36 - passe;
}

const char* GetPopupScroll(CHyperControl* c, int x, int y) {
  if (!c) return nullptr;
  for (int i = 0; i < c->ZoneCount && i < kMaxZones; ++i) {
    const ZONE& z = c->Zones[i];
    if (!z.hc || !z.hc->Action) continue;
    if (x > z.rc.left && x < z.rc.right && y > z.rc.top && y < z.rc.bottom) {
      InitPopupScroll(z.hc->Action, x, y, &z.rc);
      break;
    }
  }
  return nullptr;
}

void EcarterStatus(const RECT& zone, bool aGauche) {
  if (!hWndStatus || !hWndApp) return;
  RECT r, cadre;
  GetWindowRect(hWndStatus, &r);
  MapWindowPoints(nullptr, hWndApp, reinterpret_cast<POINT*>(&r), 2);
  GetClientRect(hWndApp, &cadre);
  const int largeur = r.right - r.left, hauteur = r.bottom - r.top;
  int x = std::clamp<int>(r.left, 0, std::max<int>(0, cadre.right - largeur));
  int y = r.top;
  const bool couvre = x < zone.right && zone.left < x + largeur && y < zone.bottom && zone.top < y + hauteur;
  if (couvre && aGauche && zone.left - largeur - 2 >= 0) x = zone.left - largeur - 2;
  else if (couvre) y = zone.top - hauteur - 2 >= 0 ? zone.top - hauteur - 2 : zone.bottom + 2;
  if (x != r.left || y != r.top) SetWindowPos(hWndStatus, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitPopupScroll(int action, int x, int y, const RECT* zone) {
  if (PopupScrollEnCours) return;
  const SPopupPhrase* phrase = PhraseAction(action, PopupScrollHwnd && PopupScrollHwnd == hWndDialog);
  if (!phrase || !hWndApp) return;
  PopupScrollPhrase = phrase;
  PopupScrollPos = 180;
  PopupScrollX = x;
  PopupScrollY = y;
  PopupLastCode = action;
  PopupDelais = 0;
  StatusX = x;
  StatusY = y;
  const POINT p = PlacePopup(x, y);
  hWndStatus = CreateWindowExA(0, "NRStatus", nullptr, WS_CHILD, p.x, p.y, POPUP_LARGEUR, POPUP_HAUTEUR, hWndApp,
                               nullptr, hInst, nullptr);
  if (!hWndStatus) {
    MessageBoxA(hWndApp, "La bulle d'aide ne peut pas s'ouvrir.", "Kalvenor", MB_OK | MB_ICONWARNING);
    return;
  }
  PopupScrollEnCours = 1;
  g_texte_vu = nullptr;
  SetWindowPos(hWndStatus, HWND_TOP, p.x, p.y, POPUP_LARGEUR, POPUP_HAUTEUR, SWP_NOACTIVATE);
  if (zone) {
    // Mend: the bubble keeps clear of the button it names (beside the
    // pointer, where the plain place puts it, it hid it), and a bubble of
    // the gauges' arrows of the whole column, standing left of it: above
    // an arrow it hid the availability written between them.
    RECT z = *zone;
    const bool jauges = PopupScrollHwnd && PopupScrollHwnd == hWndthermometre5;
    if (jauges) GetClientRect(PopupScrollHwnd, &z);
    if (PopupScrollHwnd) MapWindowPoints(PopupScrollHwnd, hWndApp, reinterpret_cast<POINT*>(&z), 2);
    EcarterStatus(z, jauges);
  }
  SetTimer(hWndApp, TIMER_POPUP, 50, RunPopupScroll);
}

void PeindrePopupScroll(HDC dc) {
  RECT r = {0, 0, POPUP_LARGEUR, POPUP_HAUTEUR};
  HBRUSH fond = CreateSolidBrush(RGB(10, 10, 10));
  FillRect(dc, &r, fond);
  DeleteObject(fond);
  if (g_texte_vu) {
    HGDIOBJ ancienne = SelectObject(dc, hFont[3]);
    SetBkColor(dc, RGB(10, 10, 10));
    SetTextColor(dc, RGB(250, 250, 250));
    Ecrire(dc, g_x_vu, g_texte_vu);
    SelectObject(dc, ancienne);
  }
  // A light edge: the bubble reads as one over the dark panels.
  HBRUSH bord = CreateSolidBrush(RGB(140, 132, 140));
  FrameRect(dc, &r, bord);
  DeleteObject(bord);
}

namespace {

// Whether the button a bubble names is gone from under the still pointer:
// its window gone or hidden, or its page replaced by one with no such
// button there.  A window without its panel (none built) is not looked at.
bool BoutonParti() {
  if (PopupScrollHwnd && !IsWindow(PopupScrollHwnd)) return true;
  CHyperControl* c = ControlePopup(PopupScrollHwnd);
  if (!c) return false;
  if (!IsWindowVisible(PopupScrollHwnd)) return true;
  for (int i = 0; i < c->ZoneCount && i < kMaxZones; ++i) {
    const ZONE& z = c->Zones[i];
    if (z.hc && z.hc->Action == PopupLastCode && PopupScrollX > z.rc.left && PopupScrollX < z.rc.right &&
        PopupScrollY > z.rc.top && PopupScrollY < z.rc.bottom)
      return false;
  }
  return true;
}

}  // namespace

void CALLBACK RunPopupScroll(HWND, UINT, UINT_PTR, DWORD) {
  if (!PopupScrollEnCours || !hWndStatus || !PopupScrollPhrase) return;
  // Mend: a bubble ends with its button.  It ended only when the pointer
  // moved, so one stood over the page that replaced its own (the verdict's
  // page after "Lance les élections !") naming a button no longer there.
  if (BoutonParti()) {
    DestroyStatus(0, 0);
    return;
  }
  const SPopupPhrase& ph = *PopupScrollPhrase;
  const bool vide = !ph.Texte || !*ph.Texte;
  if (PopupDelais < (vide ? 4 : 60)) ++PopupDelais;
  if (PopupDelais >= 3 && !IsWindowVisible(hWndStatus)) ShowWindow(hWndStatus, SW_SHOWNA);
  HDC dc = GetDC(hWndStatus);
  if (!dc) return;
  if (PopupDelais < 60) {
    HGDIOBJ ancienne = SelectObject(dc, hFont[3]);
    g_x_vu = 85 - LargeurTexte(dc, ph.Titre) / 2;
    SelectObject(dc, ancienne);
    if (PopupDelais > 17) g_x_vu -= 4 * (PopupDelais - 17);
    g_texte_vu = ph.Titre;
  } else {
    g_x_vu = PopupScrollPos;
    g_texte_vu = ph.Texte;
    PopupScrollPos -= 4;
    if (PopupScrollPos <= 180 - 4 * (static_cast<int>(std::strlen(ph.Texte)) + 90)) PopupScrollPos = 180;
  }
  PeindrePopupScroll(dc);
  ReleaseDC(hWndStatus, dc);
}
