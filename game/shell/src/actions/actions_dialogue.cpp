// The actions of the dialogue overlay: its pages, the advisers, the
// parcel's building sites and exploitations, the large works and the city
// buildings, research.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dialogue/dialogue.h"
#include "dialogue/voix.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/parcelle.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "platform/bitmap.h"
#include "platform/music.h"
#include "platform/tablelong.h"
#include "shell/actions_jeu.h"
#include "shell/carte.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

namespace {

// The state owning the current parcel, when the player holds it.
CEtat* EtatParcelle() {
  if (!pMap || NumParcCour < 0 || NumParcCour >= MAP_CELLULES) return nullptr;
  const int e = pMap->GetEtatParc(NumParcCour);
  return e < NB_ETATS ? ptEtat[e] : nullptr;
}

void RafraichirParcelle() {
  carte::UpdateParcCour(NumParcCour);
  Update_Dispo_info();
}

}  // namespace

void LancerChantierParcelle() {
  CEtat* e = EtatParcelle();
  if (!e) return;
  LancerChantier(e->Terres(), pMap);
  RafraichirParcelle();
  UpdateStatis();
  Updatethermometre5();
}

// --- closing the overlay ---

int ExitDialog(int lancer) {
  if (!dial_ouvert) return 0;
  // A conversation never outlives its window: closing the overlay ends it
  // as Delete does (its request dropped).  Left running, its face would stay
  // up with nowhere to answer, and time would never move again.
  if (pDialogue && pDialogue->Occupe) pDialogue->FinDialogueGameOver();
  construct_select = 0;
  // A choice under way on the parcel's first or second line runs its
  // routine now; a routine that prepared no site (a cancel) leaves nothing
  // to start, else the site prepared before would start again.
  bool demarrer = lancer != 0;
  if (type_explo_select == 1 || type_explo_select == 2) demarrer = RoutineParcelle(type_explo_select - 1) && demarrer;
  if (demarrer) LancerChantierParcelle();
  type_explo_select = 0;
  if (hWndGC && IsWindow(hWndGC)) DestroyWindow(hWndGC);
  hWndGC = nullptr;
  if (hWndDialog && IsWindow(hWndDialog)) DestroyWindow(hWndDialog);
  hWndDialog = nullptr;
  dial_ouvert = 0;
  FullWin_On = 0;
  // Mend: the page gives back the flags it found, where the plain 0xFF let
  // time run behind the telex journal it was opened over.
  RendreRunFlags(Arret::Page);
  UpdateMap();
  UpdateStatis();
  for (uint8_t& b : info)
    if (b == 1) b = 0;
  Updateinfo6();
  InventionSelect = AUCUNE_INVENTION;
  if (FlgConfirmation) Annuler(0);  // a question asked on the page goes with it
  return 0;
}

int FermerDialogue(int lancer) {
  // Closed by the player while no election is called: an outside
  // election's programme is given up with its law table.
  if (!Election_On) LoisElec_On = 0;
  ExitDialog(lancer);
  RetourDepart();
  return 0;
}

void FinishDialog() {
  if (dial_ouvert) ExitDialog(0);
}

// --- the overlay's pages ---

int GotoHDial(int p) {
  construct_select = 0;
  InventionSelect = AUCUNE_INVENTION;
  if (p == 0) return 1;
  if (pHCtransparance1) pHCtransparance1->DeselectAll();
  EffaceJournal();
  NumHWinTrans = NumHWinDial = p - 1;
  if (pbmtransparance1) pbmtransparance1->SelectBankSpr(BanqueTrans(NumHWinTrans));
  pbmDialog = pbmtransparance1;
  if (!dial_ouvert || !hWndDialog) {
    Updatetransparance1();
    return 0;
  }
  pHCDialog = pHCtransparance1;
  if (pHCDialog) {
    pHCDialog->NewHWin(NumHWinTrans);
    pHCDialog->DeselectAll();
    pHCDialog->Update(nullptr);
  }
  InvalidateRect(hWndDialog, nullptr, TRUE);
  return 0;
}

int Passage_X_480(int p) {
  ExitDialog(0);
  NumHWinTrans = NumHWinDial = p;
  Updatetransparance1();
  return 0;
}

int Passage_X_FullWin(int p) {
  ExitDialog(0);
  NumHWinTrans = NumHWinDial = p;
  CreateElecWin();
  return 0;
}

// --- the advisers ---

int Repondre(int n) {
  ViderFileVoix();
  if (pDialogue) pDialogue->ContDialogue(static_cast<uint8_t>(n));
  if (!hWndDialog) return 1;
  // The four bands of the dialogue window around the face.
  const RECT bandes[4] = {{0, 0, Largtransparance1, YVisio},
                          {0, YVisio, XVisio, YVisio + HautVisio},
                          {XVisio + LargVisio, YVisio, Largtransparance1, YVisio + HautVisio},
                          {XVisio, YVisio + HautVisio, XVisio + LargVisio, Hauttransparance1}};
  for (const RECT& r : bandes) InvalidateRect(hWndDialog, &r, TRUE);
  return 1;
}

int SelectPerso(int s) {
  if (interlocuteur_selectionne || !pPresidence || s < 0 || s >= NB_TETES) return 0;
  if (!pPresidence->SelectRequete(s)) return 0;
  for (int32_t& t : Tete_Enfonce) t = 0;
  Tete_Enfonce[s] = 1;
  interlocuteur_selectionne_icone = 1;
  UpdateDialog();
  return 0;
}

int Dialoguer(int) {
  if (!interlocuteur_selectionne_icone || !pPresidence) return 0;
  MusicFade(0);
  interlocuteur_selectionne = 1;
  UpdateDialog();
  pPresidence->StartDialogue();
  return 0;
}

void AffUrgent() {}

// --- building sites and exploitations ---

int AffExploitSelect(int) {
  NumCheckMap = pHCStatis ? pHCStatis->GetCheck() : 255;
  carte::InitCheck(NumCheckMap);
  UpdateMap();
  return 1;
}

int ExitChantier(int lancer) {
  construct_select = 0;
  PopHWin();
  if (lancer) LancerChantierParcelle();
  SetRunFlags(0xFF);
  return 0;
}

int SelectExplo(int k) {
  if (k < 0 || k >= NB_TYPES_EXPLO) return 0;
  construct_select = 1;
  UpdateDialog();
  type_explo_select = 0;
  LastExploSelect = k;
  // The site is prepared anew for the kind chosen, on the current parcel:
  // its cost, its workers and its parcel go with its kind, which alone
  // would otherwise change from the site prepared before.
  if (CEtat* e = iso_select ? EtatParcelle() : nullptr) Construire(e->Terres(), NumParcCour, k);
  if (k != ExploSelect) {
    EffaceJournal();
    ExploSelect = k;
    UpdateDialog();
  }
  return 0;
}

int RoutineParcelle(int a) {
  CEtat* e = EtatParcelle();
  if (!e || a < 0 || a >= NB_LIGNES_PARC) return 0;
  SFenetreParc f;
  e->GetInfoParc(f);
  ITerresEtat& t = e->Terres();
  switch (f.Info.Ligne[a].Code) {
    case AP_URBANISER: Amenager(t, NumParcCour); return 1;
    case AP_DESURBANISER: DesAmenager(t, NumParcCour); return 1;
    case AP_EXPLORER: Explorer(t, NumParcCour); return 1;
    case AP_RENOVER: Renover(t, NumParcCour); return 1;
    case AP_DEMOLIR: Demolir(t, NumParcCour); return 1;
    case AP_CONSTRUIRE: {
      const bool choisie = LastExploSelect >= 0 && LastExploSelect < NB_TYPES_EXPLO;
      if (choisie) Construire(t, NumParcCour, LastExploSelect);
      // No page open and no choice under way: the construction choice opens.
      if (!dial_ouvert && !type_explo_select) {
        NumHWinTrans = NumHWinDial = 19;
        Updatetransparance1();
      }
      return choisie ? 1 : 0;
    }
    case AP_ANNULER:
      InverseChantier(t, pMap, NumParcCour);
      RafraichirParcelle();
      return 0;
    default:
      return 0;
  }
}

int ExecStatParc(int a) {
  if (a == 0 || a == 1) {
    // A choice on the first or second line: its routine runs when the
    // overlay closes.
    type_explo_select = a + 1;
    construct_select = 1;
    if (dial_ouvert) UpdateDialog();
    return 1;
  }
  type_explo_select = 0;
  RoutineParcelle(a);
  return 1;
}

int Detruit(int a) {
  type_explo_select = 0;
  // A cancel prepares no site: nothing is started as the overlay closes.
  ExitDialog(RoutineParcelle(a));
  return 1;
}

int SelectExploGC(int slot) {
  if (slot < 0 || slot >= 4 || !pHCtransparance1 || pHCtransparance1->GetSelect() == 255) return 0;
  if (ExploSelect < 0 || ExploSelect >= NB_TYPES_EXPLO) return 0;
  tGrandChantier[slot] = tGrandChantier[slot] == ExploSelect ? 0xFFFF : static_cast<uint16_t>(ExploSelect);
  UpdateGC();
  return 0;
}

int LanceGrandChantier(int) {
  CEtat* e = EtatParcelle();
  if (!e) return 0;
  int ok = e->GrandChantier(nullptr, NumParcCour, tGrandChantier, 0);
  if (!ok) ok = e->GrandChantier(nullptr, NumParcCour, tGrandChantier, 1);
  ptxtResultGrandChantier = ttResultatGrandChantier[ok ? 1 : 0];
  UpdateGC();
  return 1;
}

int LanceConstructionUrbaine(int) {
  CEtat* e = EtatParcelle();
  if (!e || ParcVilleCour < 0 || !e->Villes() || !e->ChantiersT() || !e->pPays) return 0;
  for (int i = 0; i < NB_BATIMENTS_URBAINS; ++i) {
    const int n = ConstructionUrbaine[i];
    if (n <= 0) continue;
    const SModeleBat& bat = e->pPays->tTypeBat[i];
    const uint16_t code = static_cast<uint16_t>(0x700 + i);
    CChantier site;
    if (!e->GetChantierBat(code, site)) {
      e->InitChantierCour(code, 0, ParcVilleCour);
      if (int32_t* v = e->Villes()->GetItem(ParcVilleCour, 0)) {
        CVille ville = CVille::FromLongs(v);
        ville.tChiffres[0] |= 0x100;
        ville.ToLongs(v);
      }
      e->NewChantier(ChantierCour);
      // A site that could not be made is skipped.
      if (!e->GetChantierBat(code, site)) continue;
    }
    // The site's record, found by its code among the city's sites.
    int32_t index = -1;
    for (int32_t j = 0; j < e->ChantiersT()->GetCount() && index < 0; ++j) {
      const CChantier c = CChantier::FromLongs(e->ChantiersT()->GetRecord(j));
      if (c.Code == code && c.Parcelle == site.Parcelle) index = j, site = c;
    }
    if (index < 0) continue;
    const float u = bat.CoutNiveau;
    if (u > 0) {
      // Whole units already paid go to the city's count of that kind.
      const int payes = static_cast<int>(std::floor(std::max(0.0f, site.Progres) / u));
      if (payes > 0) {
        site.Progres -= static_cast<float>(payes) * u;
        if (int32_t* v = e->Villes()->GetItem(ParcVilleCour, 0)) {
          CVille ville = CVille::FromLongs(v);
          ville.tReseau[i] += static_cast<float>(payes);
          ville.ToLongs(v);
        }
      }
    }
    site.But = static_cast<float>(n) * u;
    site.ToLongs(e->ChantiersT()->GetRecord(index));
    e->EmbaucheChantier(index, n * bat.PersonnelUnite);
  }
  if (SousTraitanceOn)
    if (const int32_t* v = e->Villes()->GetItem(ParcVilleCour, 0)) e->ActionsSousTraitance(CVille::FromLongs(v), *e);
  std::memset(ConstructionUrbaine, 0, sizeof ConstructionUrbaine);
  ExitDialog(0);
  return 1;
}

// --- research ---

int SelectInvention(int i) {
  InventionSelect = i >= 0 && i < NB_INVENTIONS ? i : AUCUNE_INVENTION;
  UpdateDialog();
  return 0;
}

int LanceRecherche(int a) {
  const int ligne = pHCDialog ? pHCDialog->GetSelect() : 255;
  if (ligne < 0 || ligne >= NB_INVENTIONS || NumEtatSelect < 0 || NumEtatSelect >= NB_ETATS) return 0;
  CRecherche* r = ptRecherche[NumEtatSelect];
  if (!r) return 0;
  if (a == 0) r->LanceRecherche(ligne);
  else if (r->tInvention[ligne].Etat() > 1) r->tInvention[ligne].SetEtat(3);
  UpdateDialog();
  return 1;
}

double CalcNivRecherche(int pays) {
  if (pays < 0 || pays >= NB_PAYS) return 0;
  double somme = 0, meilleur = 0, classe3 = 0;
  int n = 0;
  for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e)
    if (ptRecherche[e]) {
      somme += ptRecherche[e]->GetNivRecherche();
      ++n;
    }
  // The largest country total of scientists (class 3).
  for (int p = 0; p < NB_PAYS; ++p) {
    double t = 0;
    for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e)
      if (ptEtat[e]) t += ptEtat[e]->GetNbGens(3);
    meilleur = std::max(meilleur, t);
    if (p == pays) classe3 = t;
  }
  if (n == 0) return 0;  // a country without states has no level
  double v = somme / n * 80;
  if (meilleur > 0) v += 20 * std::trunc(classe3) / meilleur;
  return v;
}

namespace {

// 20 x a state's scientists (population class 3) against the most of any
// state: the people's part of a state's research figures.
double PartScientifiques(int etat) {
  double meilleur = 0;
  for (CEtat* e : ptEtat)
    if (e) meilleur = std::max(meilleur, static_cast<double>(e->GetNbGens(3)));
  return meilleur > 0 ? 20 * ptEtat[etat]->GetNbGens(3) / meilleur : 0.0;
}

bool EtatDeRecherche(int etat) { return etat >= 0 && etat < NB_ETATS && ptRecherche[etat] && ptEtat[etat]; }

}  // namespace

double CalcPerfSectRecherche(int etat, int secteur) {
  if (!EtatDeRecherche(etat)) return 0;
  return ptRecherche[etat]->GetPerfSectRech(secteur) * 80 + PartScientifiques(etat);
}

double CalcNivRechercheEtat(int etat) {
  if (!EtatDeRecherche(etat)) return 0;
  return ptRecherche[etat]->GetNivRecherche() * 80 + PartScientifiques(etat);
}
