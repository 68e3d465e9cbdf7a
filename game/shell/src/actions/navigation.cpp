// Selection levels, map clicks down and up, the statistics page of a level
// and theme, the page stack and the themes' task lists.
#include "shell/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/election.h"
#include "model/economie_types.h"
#include "model/etat.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "platform/tablelong.h"
#include "shell/actions_jeu.h"
#include "shell/aide.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/hypercontrol.h"
#include "shell/mainloop.h"
#include "shell/popup.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

// The last code passed to InitSelection; 39 is the code that Monter and gotozoom2 pass for the
// whole world.
int32_t EtatSelect = 39;
// The state last gone down into from the world, country and state levels; gotozoom2 returns to
// them.
int32_t Lastetatp = 0, Lastetate = 0, Lastetatr = 0;
// Indexed by country: the state last opened inside that country.
int32_t last_etat[5] = {};
// The map point of the last descent to the region level; it is replaced by a point inside the
// state when it falls outside it (see PointDansEtat).
int32_t Lastx = 400, Lasty = 197;
// A one-slot page stack, -1 when empty.
int32_t SaveNumHWin = -1;
// For each theme, the country whose task list InitTheme builds, or -1 for none.
int32_t PaysStatSelect[4] = {-1, -1, -1, -1};
// The default statistics page by [theme][level]: theme 1 at level 2 gives 19, and level 3 gives 24
// in every theme.
const int32_t tHWinStat[4][4] = {{0, 1, 5, 24}, {17, 18, 19, 24}, {20, 21, 48, 24}, {28, 41, 42, 24}};

namespace {

// A state number out of range gives country 0.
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

// State codes lie below NB_ETATS, country codes from 33 to 33 + NB_PAYS - 1, and larger codes
// select the world; negative codes and 31, 32 and 38 change nothing. The state branch leaves
// Niveau to the caller, while the other two branches set it.
void InitSelection(int code) {
  if (code < 0 || code == 31 || code == 32 || code == 38) return;
  EtatSelect = code;
  std::memset(tEtatSelect, 0, sizeof tEtatSelect);
  if (code < NB_ETATS) {
    NumEtatSelect = code;
    NumPaysSelect = Pays(code);
    tEtatSelect[code] = 1;
    // At the region level the map's selection is left as it is; at the state level the map zooms
    // to 4.
    if (Niveau != 3) {
      carte::InitSelect(code);
      if (Niveau == 2) Zoom(4);
    }
  } else if (code < 33 + NB_PAYS) {
    // For example, code 34 selects country 1, flags its states from tNumEtat[1][0] to
    // tNumEtat[1][1], and makes tNumEtat[1][2] the current state.
    const int c = code - 33;
    carte::InitSelect(code);
    Niveau = 1;
    NumEtatSelect = tNumEtat[c][2];
    NumPaysSelect = c;
    Zoom(2);
    for (int e = tNumEtat[c][0]; e <= tNumEtat[c][1]; ++e) tEtatSelect[e] = 1;
    InitPaysImpExp(c);
  } else {
    // Every byte is set to 1, so every state is selected.
    std::memset(tEtatSelect, 1, sizeof tEtatSelect);
    carte::InitSelect(code);
    Niveau = 0;
    NumPaysSelect = 0;
    NumEtatSelect = 0;
    Zoom(1);
  }
  InvaliderSynthese();
}

// A click at (x, y) goes one level deeper, or sideways to another country or state at the same
// level.
void Descendre(int x, int y) {
  if (!pMap) return;
  const int s = pMap->GetEtatXY(x, y);
  // The journal is cleared before anything else, even for a click on the sea at levels 0 to 2,
  // which then changes nothing.
  EffaceJournal();
  const bool etat = s >= 0 && s < NB_ETATS;
  // At the region level, land selects its state and marks a parcel as selected before the map
  // handles the click.
  if (Niveau == 3) {
    if (etat) {
      iso_select = 1;
      InitSelection(s);
    }
    carte::LeftButtonDown(x, y);
    // The sea leaves no current state: page 0.  Land opens its parcel's
    // window, whatever page was up.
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
  Update_Dispo_info();
  UpdateStatis();
  UpdateMap();
  Updatezoom2();
  Updateinfo6();
  if (NumHWinStat == 21) UpdateStatis();
}

// Goes one level up: the world stays as it is, a country goes to the world, a state to its
// country, and a region back to its state after its parcel window is destroyed.
void Monter() {
  EffaceJournal();
  switch (Niveau) {
    case 0:
      return;
    case 1:
      InitSelection(39);
      break;
    case 2:
      InitSelection(33 + std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1));
      break;
    default:
      carte::DestroyWinParc();
      Niveau = 2;
      InitSelection(NumEtatSelect);
      break;
  }
  InvaliderSynthese();
  SelectNumHWin(-1);
  UpdateStatis();
  UpdateMap();
  Updatezoom2();
  Update_Dispo_info();
  Updateinfo6();
}

// Page -1 asks for the default page of the current theme and level; any other value is set as it
// is. For example, theme 2 at level 1 gives 21, or 4 when the player neither holds the country nor
// has a spy there for that theme; a country out of range gives 49.
void SelectNumHWin(int page) {
  // Mend: the telex journal that another page replaces goes as EffaceJournal
  // takes it away, its flags given back: the plain steps left time stopped
  // with no telex shown (F9 or the tab of the theme already chosen).
  if (NumHWinStat == 39 && page != 39) RendreRunFlags(Arret::Journal);
  if (page != -1) {
    NumHWinStat = page;
    return;
  }
  // Empties the page stack (refreshing the visio window when it leaves page 25 or 26) before the
  // default page overwrites the result.
  PopHWin();
  const int t = std::clamp<int>(Theme, 0, 3), n = std::clamp<int>(Niveau, 0, 3);
  page = tHWinStat[t][n];
  if (NumPaysSelect > NB_PAYS - 1 || NumPaysSelect < 0) {
    page = 49;
  } else if (n > 0 && n < 3 && !tPaysJoueur[NumPaysSelect] && !tEspions[NumPaysSelect][t]) {
    page = 4;  // no spy there for this theme
  }
  NumHWinStat = page;
}

void PushHWin() {
  // Only the first push is kept until a pop empties the slot.
  if (SaveNumHWin == -1) SaveNumHWin = NumHWinStat;
}

void PopHWin() {
  if (SaveNumHWin == -1) return;
  if (NumHWinStat == 25 || NumHWinStat == 26) UpdateVisio();
  NumHWinStat = SaveNumHWin;
  SaveNumHWin = -1;
}

// Choosing the theme already shown (below 4) returns 0 and keeps its list; otherwise the task list
// is rebuilt. Setting Theme to -1 before the call forces the rebuild, as SelectStatPays does.
int InitTheme(int t) {
  if (t < 4 && t == Theme) return 0;
  EffaceJournal();
  Theme = t;
  tTaches.clear();
  NbTaches = 0;
  // An out-of-range theme, or a theme with no country chosen, leaves the list empty but still
  // returns 1.
  if (Theme < 0 || Theme > 3) return 1;
  const int pays = PaysStatSelect[Theme];
  if (pays < 0 || pays >= NB_PAYS) return 1;
  for (int e = 0; e < NB_ETATS; ++e) {
    CEtat* etat = ptEtat[e];
    if (!etat || tPaysEtat[e] != pays || !etat->Villes()) continue;
    // At most one task a city, and one for the state.
    const size_t avant = tTaches.size();
    // Room is made for one task per city plus one; GetListeTache returns the end of what it wrote,
    // and the list shrinks to it. The write pointer is taken after the resize, so a reallocation
    // cannot leave it stale.
    tTaches.resize(avant + static_cast<size_t>(etat->Villes()->GetCount()) + 1);
    STache* fin = etat->GetListeTache(tTaches.data() + avant, Theme);
    tTaches.resize(static_cast<size_t>(fin - tTaches.data()));
  }
  return 1;
}

// --- the navigation actions ---

namespace {

// No navigation on the start pages, during an adviser's dialogue or a
// video; a running help viewer is ended first.
bool Bloque() {
  if (DepartJeuEnCours || interlocuteur_selectionne || FlagOnRvf) return true;
  if (HelpProcessEnCours) TermineHelpProcess();
  return false;
}

// Rebuilds the zoom, the default page, the info buttons, the map and the statistics after a level
// change.
void Rafraichir() {
  Updatezoom2();
  SelectNumHWin(-1);
  Update_Dispo_info();
  Updateinfo6();
  UpdateMap();
  UpdateStatis();
}

// Unlike a yes-or-no check, this returns the state itself, or the default when it is out of range.
int EtatValide(int e, int defaut) { return e >= 0 && e < NB_ETATS ? e : defaut; }

// A research centre (an exploitation of the research category) stands in
// the state.
bool CentreRecherche(int etat) {
  CEtat* e = ptEtat[etat];
  if (!e || !e->Exploitations()) return false;
  for (int32_t i = 0; i < e->Exploitations()->GetCount(); ++i)
    if (CategorieExplo(CConst::FromLongs(e->Exploitations()->GetRecord(i)).Type()) == 24) return true;
  return false;
}

// A point of the state's view inside the state: the remembered one when
// it is, else the state's point nearest the middle of its points (the
// remembered points start at the design screen's (400, 197), which on a
// small state or a larger screen falls outside it).
POINTZOOM PointDansEtat(int etat, POINTZOOM p) {
  if (!pMap || pMap->GetEtatXY(p.x, p.y) == etat) return p;
  std::vector<POINTZOOM> points;
  int64_t sx = 0, sy = 0;
  // The view is sampled on a grid of 8-pixel steps with a 4-pixel margin; for a view 800 wide, x
  // runs 4, 12, … 788.
  for (int y = 4; y < pMap->HauteurVue - 4; y += 8)
    for (int x = 4; x < pMap->LargeurVue - 4; x += 8)
      if (pMap->GetEtatXY(x, y) == etat) {
        points.push_back({x, y});
        sx += x;
        sy += y;
      }
  // When no sampled point lies in the state, the point is returned unchanged.
  if (points.empty()) return p;
  const int64_t n = static_cast<int64_t>(points.size());
  // The mean uses integer division; distances are compared squared, and min_element keeps the
  // first of equal points.
  const auto distance = [mx = sx / n, my = sy / n](const POINTZOOM& q) {
    return (q.x - mx) * (q.x - mx) + (q.y - my) * (q.y - my);
  };
  return *std::min_element(points.begin(), points.end(),
                           [&](const POINTZOOM& a, const POINTZOOM& b) { return distance(a) < distance(b); });
}

}  // namespace

// Takes the player's first state by index, or else the central state of the player's first
// country; with neither, nothing is remembered.
void RetenirEtatJoueur() {
  int e = -1;
  for (int s = 0; s < NB_ETATS && e < 0; ++s)
    if (tEtatJoueur[s]) e = s;
  for (int p = 0; p < NB_PAYS && e < 0; ++p)
    if (tPaysJoueur[p]) e = tNumEtat[p][2];
  if (e < 0) return;
  Lastetate = Lastetatp = Lastetatr = e;
  last_etat[Pays(e)] = e;
}

// Buttons 1 to 4 stand for levels 0 to 3; choosing the current level does nothing and returns 0.
int gotozoom2(int niveau) {
  if (niveau < 1 || niveau > 4 || Bloque()) return 0;
  const int cible = niveau - 1;
  if (cible == Niveau) return 0;
  // The newspaper goes with the level it was read at, and time runs again.
  EffaceJournal();
  // The parcel window is kept only for a jump straight from the world to the region level.
  if (!(Niveau == 0 && cible == 3)) carte::DestroyWinParc();
  const int pays = std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1);
  switch (niveau) {
    case 1:
      Niveau = 0;
      InitSelection(39);
      break;
    case 2:
      if (Niveau == 0) {
        // From the world, the country of the state last gone down into (state 0 when that is out
        // of range); otherwise the current state's country, which is remembered.
        InitSelection(33 + Pays(EtatValide(Lastetatp, 0)));
      } else {
        InitSelection(33 + Pays(NumEtatSelect));
        Lastetatp = NumEtatSelect;
      }
      break;
    case 3: {
      // The state is the current one when coming up from the region, the last remembered one from
      // the world, and otherwise the country's last state or its central state tNumEtat[pays][2].
      const int e = Niveau == 3 ? NumEtatSelect : Niveau == 0 ? EtatValide(Lastetate, 0) : EtatValide(last_etat[pays], tNumEtat[pays][2]);
      Niveau = 2;
      InitSelection(e);
      Lastetate = Lastetatp = NumEtatSelect;
      break;
    }
    // The state level is set up and the map updated first, so PointDansEtat samples that state's
    // view before the region level is entered at the point found.
    default: {
      int e = NumEtatSelect;
      POINTZOOM p{Lastx, Lasty};
      if (Niveau == 0) {
        e = EtatValide(Lastetatr, 0);
      } else if (Niveau == 1) {
        e = EtatValide(last_etat[pays], tNumEtat[pays][2]);
        Lastetatr = Lastetate = Lastetatp = e;
      }
      // From the world, the global last point is used; otherwise the point remembered for this
      // state.
      if (Niveau != 0) p = last_region[e];
      Niveau = 2;
      InitSelection(e);
      carte::Update();
      p = PointDansEtat(e, p);
      Niveau = 3;
      carte::SelectVille(p.x, p.y);
      Zoom(8);
      break;
    }
  }
  Rafraichir();
  return 1;
}

int gototheme3(int t) {
  // Buttons 1 to 4 stand for themes 0 to 3.
  if (t < 1 || t > 4 || Bloque()) return 0;
  InitTheme(t - 1);
  SelectNumHWin(-1);
  Updatetheme3();
  UpdateStatis();
  UpdateMap();
  return 1;
}

// The info buttons hold 0 for free, 1 for active and 2 for unavailable; Update_Dispo_info never
// overwrites a 3.
int gotoinfo6(int b) {
  if (b < 0 || b >= NB_BOUTONS_INFO || Bloque()) return 0;
  if (dial_ouvert && NumHWinTrans >= 15 && NumHWinTrans <= 18) ExitDialog(0);
  const uint8_t etat = info[b];
  // Button 10 is refused only while it is active; every other button is refused when it is active,
  // unavailable or 3.
  if (b == 10 ? etat == 1 : (etat >= 1 && etat <= 3)) return 0;
  // At most one button is active at a time.
  for (uint8_t& i : info)
    if (i == 1) i = 0;
  info[b] = 1;
  // The window opened takes the place of the one shown: an outside
  // election's programme left there goes with its law table, so that the
  // law pages show the state's own laws again.
  if (!Election_On) LoisElec_On = 0;
  // A page per button; button 3 has -1 because it chooses its page at run time. For example,
  // button 4 gives page 33.
  static const int8_t kPages[NB_BOUTONS_INFO] = {11, 0, 23, -1, 33, 15, 31, 7, 36, 1, 37};
  int page = kPages[b];
  if (b == 3) {
    CEtat* e = EtatValide(NumEtatSelect, -1) >= 0 ? ptEtat[NumEtatSelect] : nullptr;
    if (FenetreParc.VilleSelect && e && ParcVilleCour >= 0) {
      // The city's buildings: the counts already ordered.
      page = 32;
      for (int i = 0; i < NB_BATIMENTS_URBAINS; ++i) {
        CChantier site;
        const SModeleBat* bat = e->pPays ? &e->pPays->tTypeBat[i] : nullptr;
        const bool ok = e->GetChantierBat(0x700 + i, site) && bat && bat->CoutNiveau > 0;
        // Levels ordered = ceil(But / CoutNiveau), kept within 0 to 255; But 250 with CoutNiveau
        // 100 gives 3.
        ConstructionUrbaine[i] = ok ? static_cast<uint8_t>(std::clamp<int>(static_cast<int>(std::ceil(site.But / bat->CoutNiveau)), 0, 255)) : 0;
      }
    } else if (FenetreParc.ExploSelect) {
      page = 34;
    } else {
      // The construction choice, its site prepared by the parcel's
      // construction line.
      page = 19;
      NumHWinTrans = NumHWinDial = page;
      ExecStatParc(2);
    }
  } else if (b == 6) {
    // The adviser button clears any adviser and head selection before the page opens.
    interlocuteur_selectionne = interlocuteur_selectionne_icone = 0;
    for (int32_t& t : Tete_Enfonce) t = 0;
    if (pHCtransparance1) pHCtransparance1->DeselectAll();
  }
  NumHWinTrans = NumHWinDial = page;
  Updateinfo6();
  // Button 9 opens the election window for the current level; every other button uses the
  // transparency panel.
  if (b == 9) {
    NiveauElec = Niveau;
    CreateElecWin();
  } else {
    Updatetransparance1();
  }
  return 1;
}

// Choosing the same country again clears it; an out-of-range country becomes -1. Theme is set to
// -1 so that InitTheme rebuilds the task list.
int SelectStatPays(int pays) {
  const int t = std::clamp<int>(Theme, 0, 3);
  if (PaysStatSelect[t] == pays) {
    PaysStatSelect[t] = -1;
    if (pHCStatis) pHCStatis->DeselectAll();
  } else {
    PaysStatSelect[t] = pays >= 0 && pays < NB_PAYS ? pays : -1;
  }
  const int avant = Theme;
  Theme = -1;
  InitTheme(avant);
  UpdateStatis();
  UpdateMap();
  return 1;
}

int GotoHWin(int p) {
  // Button value p opens page p - 1; 0 does nothing but still returns 1.
  if (p == 0) return 1;
  EffaceJournal();
  PopHWin();
  SelectNumHWin(p - 1);
  UpdateStatis();
  UpdateMap();
  return 1;
}

int GotoSaveHWin(int) {
  EffaceJournal();
  PopHWin();
  UpdateStatis();
  return 1;
}

// Every button not locked at 3 starts as unavailable (2), and the level then frees some (0).
// Button 8 is always freed, and button 6 when requests are waiting. Button 9 takes the election's
// IsElectionPossible, or 2 when there is none.
void Update_Dispo_info() {
  NoterRafraichir("Update_Dispo_info");
  for (uint8_t& b : info)
    if (b != 3) b = 2;
  auto libre = [](int b) {
    if (info[b] != 3) info[b] = 0;
  };
  libre(8);
  if (pPresidence && pPresidence->GetNbRequete() > 0) libre(6);
  // Treaties need a president, and tPaysTraite[0] must differ from 0xFF.
  const bool traite = tPaysTraite[0] != 0xFF && bPresident;
  switch (Niveau) {
    case 0:
      if (traite) libre(0);
      break;
    case 1:
      if (NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS) {
        if (tPaysJoueur[NumPaysSelect]) {
          if (traite) libre(0);
          libre(1);
          libre(4);
        }
        // Country elections sit at ACTEUR_PAYS plus the country; state elections sit at the
        // state's own index.
        CElection* el = ptElection[ACTEUR_PAYS + NumPaysSelect];
        if (info[9] != 3) info[9] = static_cast<uint8_t>(el ? el->IsElectionPossible() : 2);
      } else if (info[9] != 3) {
        info[9] = 2;
      }
      break;
    case 2:
      if (NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS) {
        CElection* el = ptElection[NumEtatSelect];
        if (info[9] != 3) info[9] = static_cast<uint8_t>(el ? el->IsElectionPossible() : 2);
        if (tEtatJoueur[NumEtatSelect]) {
          if (CentreRecherche(NumEtatSelect)) libre(2);
          libre(1);
          if (bGouverneur) libre(7);
        }
      }
      break;
    // At the region level a governor always gets buttons 2 and 7, and gets 5 (and 3 when no site
    // is running) once a parcel is selected.
    default:
      if (NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS && tEtatJoueur[NumEtatSelect]) {
        libre(1);
        if (!bGouverneur) {
          if (CentreRecherche(NumEtatSelect)) libre(2);
          if (iso_select && !Chantier_On) libre(3);
        } else {
          libre(2);
          libre(7);
          if (iso_select) {
            if (!Chantier_On) libre(3);
            libre(5);
          }
        }
      }
      break;
  }
}

// Back to the world level with its default page.
void SelectMonde() {
  carte::DestroyWinParc();
  InitSelection(39);
  EffaceJournal();
  SelectNumHWin(-1);
  UpdateStatis();
  UpdateMap();
}

// The country is clamped into range before it is selected and its imports and exports are
// prepared.
void SelectPays() {
  carte::DestroyWinParc();
  EffaceJournal();
  InitSelection(33 + std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1));
  SelectNumHWin(-1);
  UpdateStatis();
  UpdateMap();
  InitPaysImpExp(std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1));
}

// An out-of-range current state falls back to state 0.
void SelectEtat() {
  Niveau = 2;
  carte::DestroyWinParc();
  EffaceJournal();
  InitSelection(EtatValide(NumEtatSelect, 0));
  UpdateMap();
}

void SelectRegion() {
  EffaceJournal();
  carte::DestroyWinParc();
  // The map is redrawn only when CentrerVille reports a change.
  if (carte::CentrerVille()) UpdateMap();
}

namespace {
void ChoisirTheme(int t) {
  InitTheme(t);
  SelectNumHWin(-1);
  UpdateStatis();
}
}  // namespace

void GotoThemeEco() { ChoisirTheme(0); }
void GotoThemeEnv() { ChoisirTheme(1); }
void GotoThemeSoc() { ChoisirTheme(2); }
void GotoThemeSci() { ChoisirTheme(3); }

// The city is reselected at the last remembered point, and the panels are refreshed only when the
// current city changes; the starting value of -2 makes the first call always refresh.
void UpdateStatisRb() {
  static int32_t avant = -2;
  carte::SelectVille(Lastx, Lasty);
  if (ParcVilleCour == avant) return;
  avant = ParcVilleCour;
  Update_Dispo_info();
  Updateinfo6();
  UpdateStatis();
  Updatezoom2();
}
