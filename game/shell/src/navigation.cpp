// Selection levels, map clicks down and up, the statistics page of a level
// and theme, the page stack and the themes' task lists.
#include "shell/navigation.h"

#include <algorithm>
#include <cstring>

#include "model/election.h"
#include "model/etat.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "platform/tablelong.h"
#include "shell/carte.h"
#include "shell/globals.h"
#include "shell/hooks.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"

// The code last given to InitSelection; 39 is also the code Monter uses to climb from level 1 to
// level 0.
int32_t EtatSelect = 39;
int32_t Lastetatp = 0, Lastetate = 0, Lastetatr = 0;
int32_t last_etat[5] = {};
int32_t Lastx = 400, Lasty = 197;
int32_t SaveNumHWin = -1;
int32_t PaysStatSelect[4] = {-1, -1, -1, -1};
// Row by Theme, column by Niveau, both clamped to 0–3. For example, Theme 2 at Niveau 1 gives page
// 21.
const int32_t tHWinStat[4][4] = {{0, 1, 5, 24}, {17, 18, 19, 24}, {20, 21, 48, 24}, {28, 41, 42, 24}};

namespace {

// A code outside the states maps to country 0.
int Pays(int etat) { return etat >= 0 && etat < NB_ETATS ? tPaysEtat[etat] : 0; }

void Zoom(int z) {
  if (pMap) pMap->InitZoom(z, LargMap, HautMap);
}

// The frame's rectangle redrawn on a level change (the frame draws nothing
// of its own: an empty rectangle).
void InvaliderSynthese() {
  if (hWndApp) {
    RECT r = {0, 0, 0, 0};
    InvalidateRect(hWndApp, &r, FALSE);
  }
}

}  // namespace

void InitSelection(int code) {
  // Negative codes and 31, 32 and 38 leave the selection unchanged.
  if (code < 0 || code == 31 || code == 32 || code == 38) return;
  EtatSelect = code;
  std::memset(tEtatSelect, 0, sizeof tEtatSelect);
  // Codes below NB_ETATS pick one state, codes from 33 pick country code−33, and anything above
  // picks the whole world with every state selected.
  if (code < NB_ETATS) {
    NumEtatSelect = code;
    NumPaysSelect = Pays(code);
    tEtatSelect[code] = 1;
    // At level 3 the map selection and zoom are left untouched.
    if (Niveau != 3) {
      carte::InitSelect(code);
      if (Niveau == 2) Zoom(4);
    }
  } else if (code < 33 + NB_PAYS) {
    const int c = code - 33;
    carte::InitSelect(code);
    Niveau = 1;
    // tNumEtat[c][0]..[1] is the country's inclusive range of states; [2] is the state it shows as
    // current.
    NumEtatSelect = tNumEtat[c][2];
    NumPaysSelect = c;
    Zoom(2);
    for (int e = tNumEtat[c][0]; e <= tNumEtat[c][1]; ++e) tEtatSelect[e] = 1;
    InitPaysImpExp(c);
  } else {
    std::memset(tEtatSelect, 1, sizeof tEtatSelect);
    carte::InitSelect(code);
    Niveau = 0;
    NumPaysSelect = 0;
    NumEtatSelect = 0;
    Zoom(1);
  }
  InvaliderSynthese();
}

void Descendre(int x, int y) {
  if (!pMap) return;
  const int s = pMap->GetEtatXY(x, y);
  kvhooks::EffaceJournal();
  // Any result outside the states counts as the sea.
  const bool etat = s >= 0 && s < NB_ETATS;
  // At level 3 a click on a state reselects it, and the map still gets the button press. A click
  // on the sea resets the page to 0.
  if (Niveau == 3) {
    if (etat) {
      iso_select = 1;
      InitSelection(s);
    }
    carte::LeftButtonDown(x, y);
    if (!etat) NumHWinStat = 0;
  } else if (!etat) {
    return;  // the sea: nothing to go down into
  } else if (Niveau == 0) {
    Niveau = 1;
    Lastetatp = s;
    InitSelection(33 + Pays(s));
    SelectNumHWin(-1);
  } else if (!tEtatSelect[s]) {
    const int avant = NumPaysSelect;
    Lastetate = s;
    if (Niveau == 2) InitSelection(s);
    else InitSelection(33 + Pays(s));
    if (NumPaysSelect != avant) SelectNumHWin(-1);
  } else if (Niveau == 1) {
    Lastetate = s;
    last_etat[Pays(s)] = s;
    Niveau = 2;
    InitSelection(s);
    SelectNumHWin(-1);
  } else {
    Niveau = 3;
    TimerAnim = Timer16;
    MouseMapX = MouseMapY = 0;
    Lastetatr = s;
    Lastx = x;
    Lasty = y;
    last_region[s] = {x, y};
    carte::SelectVille(x, y);
    Zoom(8);
    SelectNumHWin(-1);
  }
  kvhooks::Update_Dispo_info();
  kvhooks::UpdateStatis();
  kvhooks::UpdateMap();
  kvhooks::Updatezoom2();
  kvhooks::Updateinfo6();
  // Page 21 gets its statistics refreshed a second time, after the map and panels.
  if (NumHWinStat == 21) kvhooks::UpdateStatis();
}

void Monter() {
  kvhooks::EffaceJournal();
  switch (Niveau) {
    case 0:
      return;
    case 1:
      InitSelection(39);
      break;
    case 2:
      // The clamp makes a bad NumPaysSelect still land on a valid country code.
      InitSelection(33 + std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1));
      break;
    default:
      // Level 3 and above close the parcel window and return to the state at level 2.
      carte::DestroyWinParc();
      Niveau = 2;
      InitSelection(NumEtatSelect);
      break;
  }
  InvaliderSynthese();
  SelectNumHWin(-1);
  kvhooks::UpdateStatis();
  kvhooks::UpdateMap();
  kvhooks::Updatezoom2();
  kvhooks::Update_Dispo_info();
  kvhooks::Updateinfo6();
}

void SelectNumHWin(int page) {
  if (page != -1) {
    NumHWinStat = page;
    return;
  }
  // PopHWin refreshes the visio when leaving page 25 or 26 and empties the saved slot; the page it
  // restores is then replaced by the computed one.
  PopHWin();
  const int t = std::clamp<int>(Theme, 0, 3), n = std::clamp<int>(Niveau, 0, 3);
  page = tHWinStat[t][n];
  // Page 49 when no valid country is selected; at levels 1 and 2, page 4 when the country is
  // neither the player's nor spied on for this theme.
  if (NumPaysSelect > NB_PAYS - 1 || NumPaysSelect < 0) {
    page = 49;
  } else if (n > 0 && n < 3 && !tPaysJoueur[NumPaysSelect] && !tEspions[NumPaysSelect][t]) {
    page = 4;  // no spy there for this theme
  }
  NumHWinStat = page;
}

void PushHWin() {
  // A single slot: a second push before a pop keeps the first saved page.
  if (SaveNumHWin == -1) SaveNumHWin = NumHWinStat;
}

void PopHWin() {
  if (SaveNumHWin == -1) return;
  if (NumHWinStat == 25 || NumHWinStat == 26) kvhooks::UpdateVisio();
  NumHWinStat = SaveNumHWin;
  SaveNumHWin = -1;
}

int InitTheme(int t) {
  // Choosing the current theme again returns 0 and keeps the task list. A theme of 4 or more is
  // set, but ends with an empty list.
  if (t < 4 && t == Theme) return 0;
  kvhooks::EffaceJournal();
  Theme = t;
  tTaches.clear();
  NbTaches = 0;
  if (Theme < 0 || Theme > 3) return 1;
  const int pays = PaysStatSelect[Theme];
  if (pays < 0 || pays >= NB_PAYS) return 1;
  for (int e = 0; e < NB_ETATS; ++e) {
    CEtat* etat = ptEtat[e];
    if (!etat || tPaysEtat[e] != pays || !etat->Villes()) continue;
    // At most one task a city, and one for the state.
    const size_t avant = tTaches.size();
    // Makes room for one task per city plus one, then shrinks the list to the end pointer that
    // GetListeTache returns.
    tTaches.resize(avant + static_cast<size_t>(etat->Villes()->GetCount()) + 1);
    STache* fin = etat->GetListeTache(tTaches.data() + avant, Theme);
    tTaches.resize(static_cast<size_t>(fin - tTaches.data()));
  }
  return 1;
}
