// Binding callbacks: on/off states, colours, cursors, sprites, row counts
// and ranges; the helpers the callbacks share.
#include <algorithm>
#include <cmath>

#include "liaison_interne.h"
#include "dialogue/dialogue.h"
#include "model/banque.h"
#include "model/election.h"
#include "model/etat_terres.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/lois.h"
#include "model/monde_classe.h"
#include "model/partie.h"
#include "model/perso.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "platform/bitmap.h"
#include "platform/music.h"
#include "platform/tablelong.h"
#include "shell/actions.h"
#include "shell/cinema.h"
#include "shell/codes_liaison.h"
#include "shell/evenements.h"
#include "shell/globals.h"
#include "shell/etat_panneaux.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"
#include "shell/windows.h"

namespace liaison {

// Out-of-range selection indices give nullptr instead of reading past ptEtat or ptPays.
CEtat* EtatSel() { return NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS ? ptEtat[NumEtatSelect] : nullptr; }
CPays* PaysSel() { return NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS ? ptPays[NumPaysSelect] : nullptr; }
CCompta* ComptaSel() {
  CEtat* e = EtatSel();
  return e ? e->Compta() : nullptr;
}
CGens* GensSel() {
  CEtat* e = EtatSel();
  return e ? e->Gens() : nullptr;
}

// At Niveau 0 no states are listed. Otherwise the country's states are the inclusive index range
// tNumEtat[p][0] to tNumEtat[p][1]; for example, 4 to 7 gives 4 states.
int NbEtatsPays() {
  if (Niveau == 0 || NumPaysSelect < 0 || NumPaysSelect >= NB_PAYS) return 0;
  return tNumEtat[NumPaysSelect][1] - tNumEtat[NumPaysSelect][0] + 1;
}

// Maps position k in the selected country's list to a global state index, or -1 outside the list.
int EtatDuPays(int k) {
  if (k < 0 || k >= NbEtatsPays()) return -1;
  return tNumEtat[NumPaysSelect][0] + k;
}

CEtat* EtatK(int k) {
  const int e = EtatDuPays(k);
  return e >= 0 ? ptEtat[e] : nullptr;
}

// Reads record ParcVilleCour of the selected state's cities. On failure it returns false and
// leaves *out untouched.
bool VilleCour(CVille* out) {
  CEtat* e = EtatSel();
  if (!e || !e->Villes() || ParcVilleCour < 0) return false;
  const int32_t* r = e->Villes()->GetItem(ParcVilleCour, 0);
  if (!r) return false;
  *out = CVille::FromLongs(r);
  return true;
}

// A negative cat sums every category. The rate is unemployed over unemployed plus hired, in
// percent; for example, 30 and 70 give 30.
double Chomage(const CGens* g, int cat) {
  if (!g) return 0;
  double sans = 0, avec = 0;
  for (int c = 0; c < NB_CATEGORIES; ++c) {
    if (cat >= 0 && c != cat) continue;
    sans += g->GetNbChomeur(c);
    avec += g->GetNbEmbauche(c);
  }
  // A rate of 0 only when nobody counts at all.
  return sans + avec > 0 ? 100.0 * sans / (sans + avec) : 0.0;
}

// Overlay pages from 7 on show 22 laws each, so page 8, row 3 is law 25. Rows outside the table
// give -1.
int Loi(int i) {
  const int n = (NumHWinTrans - 7) * 22 + i;
  return n >= 0 && n < NB_LOIS_TABLE ? n : -1;
}

}  // namespace liaison

using namespace liaison;

namespace {

// The treaty partner of the overlay page shown.
int Partenaire() { return PartenairePage(NumHWinTrans); }

bool InventionChoisie() { return InventionSelect >= 0 && InventionSelect < NB_INVENTIONS; }

// The frames of a panel's buttons, drawn into its bitmap through a device
// context of its window (released at the end).
class Cadres {
 public:
  // The device context is taken once here and released once in the destructor, which is why
  // copying is deleted. Without a bitmap every frame call does nothing.
  Cadres(HWND h, CBitmap* s) : h_(h), s_(s), dc_(h ? GetDC(h) : nullptr) {}
  ~Cadres() {
    if (dc_) ReleaseDC(h_, dc_);
  }
  Cadres(const Cadres&) = delete;
  Cadres& operator=(const Cadres&) = delete;
  void Bosse(const RECT& r) {
    if (s_) CadreBosse(dc_, r, s_, kClair, kSombre);
  }
  void Creux(const RECT& r) {
    if (s_) CadreCreux(dc_, r, s_, kClair, kSombre);
  }
  void Bouton(const RECT& r, bool enfonce) { enfonce ? Creux(r) : Bosse(r); }
  // The whole panel.
  RECT Tout() const {
    // Right and bottom are the last pixel, not one past it.
    return s_ ? RECT{0, 0, static_cast<LONG>(s_->Width) - 1, static_cast<LONG>(s_->Height) - 1} : RECT{};
  }

 private:
  static constexpr COLORREF kClair = PALETTERGB(0x8C, 0x84, 0x8C), kSombre = PALETTERGB(0, 0, 0);
  HWND h_;
  CBitmap* s_;
  HDC dc_;
};

// The tabs of a bar (zoom or theme): sprite i + 1 in a sunken frame for
// the chosen one, i in a raised frame for the others; the first tab's
// sprite frames the whole bar first.
int Onglet(int i, const int (&onglets)[4], int choisi, const RECT (&rects)[4], HWND h, CBitmap* s) {
  // Only a sprite listed in onglets is a tab; any other i comes back unchanged. For example,
  // S_NIVEAU with i = 10 and Niveau 1 matches n = 1, draws it sunken and returns 11. Sprite 1 is
  // the first entry in both tables, so it also frames the whole bar.
  for (int n = 0; n < 4; ++n) {
    if (i != onglets[n]) continue;
    Cadres c(h, s);
    if (i == 1) c.Bosse(c.Tout());
    c.Bouton(rects[n], n == choisi);
    return n == choisi ? i + 1 : i;
  }
  return i;
}

// The time button k of the information panel (0 day, 1 month, 2 year) as
// its control placed it, grown as the information buttons' frames are.
bool BoutonTemps(int k, RECT* r) {
  if (!pHCinfo6) return false;
  // Day, month and year (k = 0, 1, 2) match action arguments 3, 2 and 1.
  const uint16_t mot = MotAction(A_gotoavancetime, 3 - k);
  for (int32_t z = 0; z < pHCinfo6->ZoneCount; ++z)
    if (pHCinfo6->Zones[z].hc && pHCinfo6->Zones[z].hc->Action == mot) {
      const RECT& rc = pHCinfo6->Zones[z].rc;
      *r = RECT{rc.left - 2, rc.top - 2, rc.right, rc.bottom};
      return true;
    }
  return false;
}

CRecherche* RechercheSel() {
  return NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS ? ptRecherche[NumEtatSelect] : nullptr;
}

// Only the low three bits are the status. A missing research object or an out-of-range invention
// gives 0.
int StatutInvention(int a) {
  CRecherche* r = RechercheSel();
  return r && a >= 0 && a < NB_INVENTIONS ? r->GetStatInvention(a) & 7 : 0;
}

}  // namespace

// Constant ids are always on, and so is any unknown code. Otherwise CodeDe picks the test and
// IndexDe its row.
int GetOnOff(int id) {
  if (!EstVariable(id)) return 1;
  const int i = IndexDe(id);
  switch (CodeDe(id)) {
    case O_STAT_PARC: {
      const SFenetreParc* f = FenetresPanneaux().FenetreParc();
      // A line is lit only while ExploSelect differs from NB_TYPES_EXPLO and the line has an
      // action.
      return f && f->ExploSelect != NB_TYPES_EXPLO && i < NB_LIGNES_PARC && f->Info.Ligne[i].Action ? 1 : 0;
    }
    case O_PARC_CHANTIER:
      return pEtatCour && pEtatCour->IsChantier(NumParcCour) ? 1 : 0;
    case O_LIGNE_EXPLO:
      if (NumHWinTrans < 19) {
        // The kind can be built by the selected state's country as a large work.
        CEtat* e = EtatSel();
        CPays* p = e && e->NumPays >= 0 && e->NumPays < NB_PAYS ? ptPays[e->NumPays] : nullptr;
        return p && i < NB_TYPES_EXPLO && (p->tTypeExplo[i].Regles & REGLE_DISPONIBLE) ? 1 : 0;
      }
      // From page 19 on, indices below 240 match a ListeConst entry exactly. From 240 on they
      // match its group entry / 4; for example, entry 13 is in group 3 and lights index 243.
      if (i < 240) {
        for (int k = 0; k < NbListeConst && k < NB_TYPES_EXPLO; ++k)
          if (ListeConst[k] == i) return 1;
        return 0;
      }
      for (int k = 0; k < NbListeConst && k < NB_TYPES_EXPLO; ++k)
        if (ListeConst[k] / 4 == i - 240) return 1;
      return 0;
    case O_LOI_NOMMEE: {
      const int n = Loi(i);
      return n >= 0 && sLois[n].Nom ? 1 : 0;
    }
    case O_REPONSE:
      // The test uses <=, so index NbReponses itself still counts as an answer.
      return pDialogue && i <= pDialogue->NbReponses ? 1 : 0;
    case O_REQUETE:
      return pPresidence && pPresidence->GetRequete(i) ? 1 : 0;
    case O_SELECTION_JOUEUR:
      if (Niveau > 1) return NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS && tEtatJoueur[NumEtatSelect] ? 1 : 0;
      return NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS && tPaysJoueur[NumPaysSelect] ? 1 : 0;
    case O_MANQUE: {
      const SFenetreParc* f = FenetresPanneaux().FenetreParc();
      if (!f || i > 1) return 0;
      return (i == 0 ? f->txtExpEmpManque[0] : f->txtExpProdManque[0]) != 0 ? 1 : 0;
    }
    case O_INVENTION_TROUVEE:
      return StatutInvention(i) > 1 ? 1 : 0;
    case O_INVENTION_POSSIBLE: {
      CRecherche* r = RechercheSel();
      return StatutInvention(i) >= 2 || (r && i < NB_INVENTIONS && r->IsInventionPossible(i)) ? 1 : 0;
    }
    case O_ESPION:
      // Indices 1 and 2 read their own slot of tEspions, and index 3 reads slot 0.
      return NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS && i >= 1 && i <= 3 &&
                     tEspions[NumPaysSelect][i == 3 ? 0 : i]
                 ? 1
                 : 0;
    case O_TRAITE_PARTENAIRE: {
      const int p = Partenaire();
      const bool tenu = p >= 0 && tPaysJoueur[p];
      // Row 0 is on when a player holds the partner country, and every other row when none does.
      return i == 0 ? tenu : !tenu;
    }
    case O_INTERLOCUTEUR:
      if (i == 5) return interlocuteur_selectionne_icone != 1;
      if (i == 4 && DialogueTraites == 1) return 0;
      return interlocuteur_selectionne_icone == 1;
    case O_RECHERCHE_LIBRE: {
      CRecherche* r = RechercheSel();
      return r && r->GetRechercheEnCour(i) == -1 && InventionChoisie() && StatutInvention(InventionSelect) == 0;
    }
    case O_INVENTION_TROUVEE_SEL:
      return InventionChoisie() && StatutInvention(InventionSelect) == 2;
    case O_GRAND_CHANTIER:
      return i < 4 && tGrandChantier[i] != 0xFFFF;
    case O_CONSTRUCT_SELECT:
      return construct_select != 0;
    case O_VILLE_SELECT: {
      const SFenetreParc* f = FenetresPanneaux().FenetreParc();
      return f && f->VilleSelect == 1;
    }
    case O_PRESIDENT:
      return bPresident;
    case O_GOUVERNEUR:
      return bGouverneur;
    case O_BOUTON_ELEC:
      return i < NB_PROGRAMME && BoutonsElectionsOnOff[i].Poids != 0;
    case O_LOIS_ELEC:
      return LoisElec_On != 0;
    case O_CONFIRMATION:
      // With no confirmation pending only row 0 is on. Otherwise the row number itself is
      // returned, so every nonzero row is on.
      return FlgConfirmation == 0 ? (i == 0) : i;
    case O_GRANDS_CHANTIERS:
      for (uint16_t g : tGrandChantier)
        if (g != 0xFFFF) return 1;
      return 0;
    case O_TRAITE:
      return i < 4 && tPaysTraite[i] != 0xFF;
    case O_ELEC_ACTIF:
      return i < NB_PROGRAMME && BoutonsElectionsOnOff[i].OnOff == 1;
    case O_TELEX_ATTENTE:
      if (NumEtatSelect < 0 || NumEtatSelect >= NB_ETATS || !tEtatJoueur[NumEtatSelect]) return 0;
      for (int k = 0; k < NB_ETATS; ++k)
        if (cJournal.JournalEnAttente(k)) return 1;
      return 0;
    case O_VIDEO_SOUSTRAITANCE:
      if (i == 0) return FlagOnRvf == 1;
      // This check has a side effect: with fewer than two player states it also turns
      // subcontracting off through ChoisirSousTraitance(false).
      if (i == 1) {
        int n = 0;
        for (int e = 0; e < NB_ETATS; ++e) n += tEtatJoueur[e] ? 1 : 0;
        if (n >= 2) return 1;
        ChoisirSousTraitance(false);
        return 0;
      }
      return 1;
    case O_ROLE:
      switch (i) {
        case 0: return bPresident;
        case 1: return bGouverneur;
        case 2: return !bPresident;
        case 3: return !bGouverneur;
        default: return 1;
      }
    case O_CONFIRMER:
      return FlgConfirmation != 0;
    case O_ERREUR_CHARGEMENT:
      return Erreur_Chargement == 1;
    case O_SON:
      return SoundOn == 1;
    case O_SANS_SON:
      return SoundOn == 0;
    case O_SAUVEGARDES:
      // Row 0 is on when saves exist, every other row when there are none.
      return i == 0 ? !TableSave.Vide : TableSave.Vide;
    default:
      return 1;
  }
}

// Constant ids are returned as the colour itself. Variable ids pick fixed colours (11, 13, 16, 17,
// 18) or the colour Signe gives for a value.
int GetColor(int id) {
  if (!EstVariable(id)) return id;
  const int i = IndexDe(id);
  switch (CodeDe(id)) {
    case C_COMPTE: {
      CCompta* c = ComptaSel();
      return c && i < NB_PRODUITS && (c->tFlagProduit[i] & 1) ? 13 : 11;
    }
    case C_PARCELLE:
      return pEtatCour && pEtatCour->IsChantier(NumParcCour) ? 18 : 16;
    case C_TOTAL_JOUEUR: {
      // Rows 5 and 6 map to totals 17 and 18, and rows past 6 get colour 13.
      static const int totaux[7] = {0, 1, 2, 3, 4, 17, 18};
      return i <= 6 ? Signe(TotalJoueur(totaux[i])) : 13;
    }
    case C_SCORE_ELEC: {
      static const int lignes[7] = {0, 1, 2, 3, 4, 17, 18};
      return i <= 6 ? Signe(ScoreElecSigne(lignes[i])) : 13;
    }
    case C_BUDGET:
      return i <= 6 ? Signe(LigneBudget(i)) : 13;
    case C_SIGNE_COMPTE:
    case C_SIGNE_DEPENSE:
      return Signe(GetValeur(id));
    case C_SIGNE_TABLE:
      // From 91 on the sign of 0x8F9C + i: account line i - 100 from 100 on.
      if (i > 90) return Signe(GetValeur(0x8F9C + i));
      // Up to 90, an account line that is not negative is colour 17 and a negative one 11.
      return GetValeur(ItemId(V_COMPTE, static_cast<uint8_t>(i))) >= 0 ? 17 : 11;
    default:
      return 0;
  }
}

int GetSprCurseur(int id) {
  if (!EstVariable(id)) return id;
  // The cursor is the low bit of the selected state's player flag, and 0 when nothing is selected.
  if (CodeDe(id) == K_JOUEUR)
    return NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS ? tEtatJoueur[NumEtatSelect] & 1 : 0;
  return 0;
}

int Getspr(int id) {
  if (!EstVariable(id)) return id;
  const int i = IndexDe(id);
  switch (CodeDe(id)) {
    case S_NIVEAU: {
      // Tabs 1, 10, 7, 4 are levels 0, 1, 2, 3.
      static const int niveaux[4] = {1, 10, 7, 4};
      return Onglet(i, niveaux, Niveau, btZ, hWndzoom2, pbmzoom2);
    }
    case S_THEME: {
      static const int themes[4] = {1, 4, 7, 10};
      return Onglet(i, themes, Theme, btT, hWndtheme3, pbmtheme3);
    }
    case S_THERMO:
      // The minus arrow is sprite 1 or 0 and the plus arrow 3 or 2, depending on whether the
      // thermometer can still move. Row 1 keeps its own number.
      if (i == 0) return FenetresPanneaux().ThermoMoins() ? 1 : 0;
      if (i == 2) return FenetresPanneaux().ThermoPlus() ? 3 : 2;
      return i;
    case S_INFO: {
      // Button k is sprite 8 + 3k: open (1) sunken, i + 1; otherwise
      // raised, i + 2 when unavailable (2).  The first frames the panel and
      // the time buttons, the running one sunken.
      if (i < 8 || i >= 8 + 3 * 10 || (i - 8) % 3 != 0) return i;
      const int k = (i - 8) / 3;
      Cadres c(hWndinfo6, pbminfo6);
      if (i == 8) {
        c.Bosse(c.Tout());
        RECT r;
        for (int t = 0; t < 3; ++t)
          if (BoutonTemps(t, &r)) c.Bouton(r, isclik == t + 1);
      }
      c.Bouton(btI[k], info[k] == 1);
      return info[k] == 1 ? i + 1 : info[k] == 2 ? i + 2 : i;
    }
    case S_GLOBE:
      return i + FenetresPanneaux().TourneGlobe();
    case S_TRAITE: {
      const int p = Partenaire();
      return p >= 0 && i < NB_TRAITES && tTraiteStatus[p][i] ? 12 : 11;
    }
    case S_GRAND_CHANTIER: {
      // An empty or out-of-range slot, or a kind with no sprite, gives 15. Otherwise the sprite
      // bank s[1] is selected on the surface before s[0] + 16 is returned.
      if (i >= 4 || tGrandChantier[i] >= NB_TYPES_EXPLO) return 15;
      const int8_t* s = tSprGrandChantier[tGrandChantier[i]];
      if (s[0] < 0) return 15;
      if (CBitmap* b = FenetresPanneaux().SurfaceGrandsTravaux()) b->SelectBankSpr(s[1]);
      return s[0] + 16;
    }
    case S_TETE: {
      // The adviser's face: the ethnic group of the request's person.
      int s = 26;
      if (SRequete* r = pPresidence ? pPresidence->GetRequete(i) : nullptr)
        if (const CPerso* p = CPerso::DeId(r->Perso())) s += p->Ethnie;
      if (i < NB_TETES && Tete_Enfonce[i] == 1) s += 7;
      return s;
    }
    case S_OBJECTIF: {
      CCompta* c = ComptaSel();
      if (!c || i >= NB_PRODUITS) return 15;
      // This year's output so far against the share of the yearly plan.
      const double attendu = cHorloge.Mois / 12.0 * c->tPrevuAn[i], fait = c->tProduit[i];
      // For example, in month 6 with a plan of 120 the expected output is 60. An output of 70
      // gives 13, 50 gives 14, and exactly 60 gives 15.
      return attendu < fait ? 13 : fait < attendu ? 14 : 15;
    }
    case S_INVENTION: {
      if (i >= NB_INVENTIONS) return i;
      const int s = StatutInvention(i);
      // A found invention (status above 1) uses its own sprite, i + 15, or i + 63 at status 4.
      // Otherwise the sprite depends only on the page, 2·NumHWinTrans + 65, plus 1 at status 1.
      if (s > 1) return s == 4 ? i + 63 : i + 15;
      return 2 * NumHWinTrans + (s == 1 ? 66 : 65);
    }
    case S_ELEC:
      return i < NB_PROGRAMME && BoutonsElectionsOnOff[i].OnOff == 1 ? 25 : 24;
    case S_SUJET:
      // An out-of-range row falls back to weight 1, so sprite 42.
      return 41 + (i < NB_PROGRAMME ? BoutonsElectionsOnOff[i].Poids : 1);
    case S_OPTION: {
      const int on = i == 0 ? Musique_On : i == 1 ? Popup_On : SousTraitanceOn;
      return on ? 25 : 24;
    }
    default:
      return id;
  }
}

int GetNbItem(int id) {
  if (EstVariable(id) && (CodeDe(id) == N_ETATS || CodeDe(id) == N_ETATS2)) return NbEtatsPays();
  // Any other id gives its own value with the low byte cleared; for example, 0x0512 gives 0x0500.
  return id & ~0xFF;
}

// Constant ids are their own range. Every computed value goes through Fini. Most gauges are set 5%
// or 10% above the largest value they show, and some are also scaled by 0.001.
float GetRange(int id) {
  if (!EstVariable(id)) return static_cast<float>(id);
  const int i = IndexDe(id);
  auto f = [](double v) { return static_cast<float>(Fini(v)); };
  switch (CodeDe(id)) {
    case R_PAYS_TOTAL:
      return f(1.05 * 0.001 * cBanque.MaxTotalEco);
    case R_ETATS_PAYS: {
      CPays* p = PaysSel();
      return p ? f(1.05 * 0.001 * std::max(p->MaxRecettes, p->MaxDepenses)) : 0.0f;
    }
    case R_FLOTTANT:
      return f(2 * std::max({0.0, GetValeur(ItemId(V_COMPTE, 12)), GetValeur(ItemId(V_COMPTE, 11))}));
    case R_COMPTE_TOTAL: {
      CCompta* c = ComptaSel();
      return c ? f(1.05 * 0.001 * std::max(c->Recettes, c->DepensesBilan)) : 0.0f;
    }
    case R_SALAIRES: {
      CCompta* c = ComptaSel();
      if (!c) return 0.0f;
      return f(0.001 * std::max({c->MaxDepense, LigneCompte(14), LigneCompte(15), LigneCompte(17)}));
    }
    case R_DEFENSE:
      return f(LigneDepense(4) + LigneDepense(5) + LigneDepense(6));
    case R_RECHERCHE: {
      double m = 0;
      for (int k = 0; k < 4; ++k) m = std::max(m, GetValeur(ItemId(V_DEPENSE, static_cast<uint8_t>(k))));
      return f(1.1 * m);
    }
    case R_VILLES: {
      CEtat* e = EtatSel();
      return e ? f(e->GetDepenseVilles()) : 0.0f;
    }
    case R_LIGNES: {
      double m = 0;
      for (int k = 0; k < 5; ++k) m = std::max(m, std::fabs(LigneBudget(k)));
      return f(1.05 * m);
    }
    case R_PLAN: {
      CCompta* c = ComptaSel();
      return c && i < NB_PRODUITS ? f(c->tPrevuAn[i]) : 0.0f;
    }
    case R_POLLUTION: {
      CEtat* e = EtatSel();
      return e ? f(50 * e->PollutionOteeAn) : 0.0f;
    }
    case R_POP_PAYS: {
      CPays* p = PaysSel();
      return p ? f(1.05 * p->GetMustPopulation()) : 0.0f;
    }
    case R_POP_ETAT: {
      CGens* g = GensSel();
      return g ? f(g->NbPersTot) : 0.0f;
    }
    case R_AGES: {
      double m = 0;
      for (int k : {0, 2, 3, 4, 5, 6}) m = std::max(m, GetValeur(ItemId(V_NB_GENS, static_cast<uint8_t>(k))));
      return f(0.01 * 110 * m);
    }
    case R_PARCELLE: {
      CTableLong* t = pEtatCour ? pEtatCour->Exploitations() : nullptr;
      const int32_t* r = t && t->GetRecordLength() > 2 ? t->GetItem(NumParcCour, 0) : nullptr;
      // The range is the third long of the parcel's record, and 100 when there is no record or it
      // is shorter than three longs.
      return r ? static_cast<float>(r[2]) : 100.0f;
    }
    case R_70:
      return 70.0f;
    case R_BESOIN_VILLE: {
      // Twice what the city's people need of a kind of building (the
      // network that meets the need shows at half the gauge).
      CVille v;
      CGens* g = GensSel();
      CEtat* e = EtatSel();
      // With no current city, no people or no state the gauge keeps a range of 100.
      if (!VilleCour(&v) || !g || !e) return 100.0f;
      if (i >= 13 && i <= 15) return f(4.0 * v.tChiffres[i - 13]);
      auto b = [g](std::initializer_list<int> genres) {
        double s = 0;
        for (int k : genres) s += g->GetBesoinBat(k);
        return s;
      };
      // Rows below 16 (other than 13 to 15) take one building kind each. Row 16 takes kinds 6 and
      // 7, 17 takes 8 and 9, 18 takes 0 to 5, and 19 and above take 10 to 12.
      const double besoin = i < 16 ? b({i}) : i == 16 ? b({6, 7}) : i == 17 ? b({8, 9}) : i == 18 ? b({0, 1, 2, 3, 4, 5})
                                                                                             : b({10, 11, 12});
      return f(2.0 * e->HabitantsVille(v) * besoin);
    }
    case R_MAX_CONST:
      return i < NB_BATIMENTS_URBAINS ? MaxConstBat[i] : 0.0f;
    case R_LOI: {
      const int n = Loi(i);
      return n >= 0 ? f(sLois[n].Max - sLois[n].Min) : 0.0f;
    }
    case R_60000:
      return 60000.0f;
    case R_RECH_PAYS:
      return f(CPays::GetMustProdRech());
    case R_10:
      return 10.0f;
    case R_VOLUME:
      return static_cast<float>(i == 0 ? Max_Volume : Max_Musique);
    case R_POP_MONDE:
      return pMonde ? f(pMonde->GetMustPopulation()) : 0.0f;
    case R_POP_ETATS: {
      double m = 0;
      for (int k = 0; k < NbEtatsPays(); ++k)
        m = std::max(m, GetValeur(ItemId(V_GENS_ETAT, static_cast<uint8_t>(k))));
      return f(1.1 * m);
    }
    case R_COMPTES: {
      double m = 0;
      for (int k : {10, 8, 9, 14, 12, 11})
        m = std::max(m, std::fabs(std::trunc(GetValeur(ItemId(V_COMPTE, static_cast<uint8_t>(k))))));
      return f(1.1 * m);
    }
    case R_ELEC_BILAN: {
      const double t[5] = {Elec_Bilan_Max, Elec_Bilan_Prod_Max, Elec_Bilan_Pollu_Max, Elec_Bilan_Villes_Max,
                           Elec_Bilan_Demo_Max};
      return i < 5 ? f(t[i]) : 0.0f;
    }
    case R_ELEC_PROG: {
      const double t[5] = {Elec_Prog_Max, Elec_Prog_Prod_Max, Elec_Prog_Pollu_Max, Elec_Prog_Villes_Max,
                           Elec_Prog_Demo_Max};
      return i < 5 ? f(t[i]) : 0.0f;
    }
    case R_BUDGET: {
      double m = 0;
      for (int k = 0; k < 6; ++k) m = std::max(m, LigneBudget(k));
      m = std::max(m, std::fabs(std::trunc(LigneBudget(6))));
      return f(1.1 * 0.001 * m);
    }
    case R_PAYS_ELEC: {
      double m = 0;
      for (int p = 0; p < NB_PAYS; ++p) m = std::max(m, GetValeur(ItemId(V_PAYS_DEMO, static_cast<uint8_t>(p))));
      return f(1.05 * m);
    }
    case R_ETATS_TOTAL: {
      double m = 0;
      // States without a state object or accounts are skipped.
      for (int e = 0; e < NB_ETATS; ++e)
        if (ptEtat[e] && ptEtat[e]->Compta())
          m = std::max(m, ptEtat[e]->Compta()->ValeurProduction);
      return f(1.05 * m);
    }
    default:
      // An unknown code uses its index as the range.
      return static_cast<float>(i);
  }
}
