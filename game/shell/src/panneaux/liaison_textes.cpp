// Binding callback: the texts of the panels.  Formatted results go into
// the shared line `_txtBufLine`, bounded; names come from the tables.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "liaison_interne.h"
#include "dialogue/dialogue.h"
#include "model/election.h"
#include "model/etat_terres.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/lois.h"
#include "model/monde_classe.h"
#include "model/perso.h"
#include "model/partie.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "model/textes.h"
#include "platform/files.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"
#include "shell/noms.h"
#include "shell/textes.h"

using namespace liaison;

namespace {

const char* Ligne(const char* format, ...) {
  va_list a;
  va_start(a, format);
  std::vsnprintf(_txtBufLine, sizeof _txtBufLine, format, a);
  va_end(a);
  return _txtBufLine;
}

template <size_t N>
const char* Nom(const char* const (&table)[N], int i) {
  return i >= 0 && static_cast<size_t>(i) < N && table[i] ? table[i] : "";
}

// A number of the same id (or another) with French separators.
const char* Nombre(int code, int i, int decimales = 0) {
  return Mille(GetValeur(ItemId(static_cast<uint8_t>(code), static_cast<uint8_t>(i))), 0, decimales);
}

const char* Pourcent(double v, bool signe) {
  const char* m = Mille(v, 0, 0);
  return Ligne(signe && v > 0.5 ? "+%s %%" : "%s %%", m);
}

int Annee() { return static_cast<int>(cHorloge.Annee); }

int StatutSel() {
  if (InventionSelect < 0 || InventionSelect >= NB_INVENTIONS) return -1;
  if (NumEtatSelect < 0 || NumEtatSelect >= NB_ETATS || !ptRecherche[NumEtatSelect]) return 0;
  return ptRecherche[NumEtatSelect]->GetStatInvention(InventionSelect) & 7;
}

// Line `ligne` of an exploitation kind's card: its name, then its
// production, its life and its cost as the country of the current parcel's
// state has the kind (" Aucune." for no kind).
const char* CarteExploitation(int kind, int ligne) {
  if (kind < 0 || kind >= NB_TYPES_EXPLO) return ligne == 0 ? " Aucune." : "";
  if (ligne == 0) return ttExploCourt(kind);
  SModeleExplo m;
  const CEtat* e = carte::EtatParc(NumParcCour);
  if (!e || !e->TypeExplo(kind, m)) return "";
  switch (ligne) {
    case 1: {
      const int produit = m.Produit();
      if (produit < 0 || produit >= NB_NOMS_PRODUITS) return "Production : Aucune.";
      return Ligne("Production : %s: %d %s par mois", ttProduit[produit], static_cast<int>(m.Production),
                   ttUniteProduit[produit]);
    }
    case 2: return Ligne("Durée de vie : %d mois ", 12 * m.DureeVie);  // the kind counts it in years
    case 3: return Ligne("Coût : %s M#", Mille(m.Cout, 0, 0));
    default: return "";
  }
}

const char* LoiTexte(int i) {
  const int n = (NumHWinTrans - 7) * 22 + i;
  if (n < 0 || n >= NB_LOIS_TABLE || !sLois[n].Nom) return "";
  const float v = LoisElec_On ? LoisElec[n]
                  : (NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS) ? sLois[n].Valeur[NumEtatSelect]
                                                                     : 0.0f;
  if (sLois[n].Min == 0 && sLois[n].Max == 1) return v != 0 ? "Oui" : "Non";
  if (sLois[n].Max == 100) return Ligne("%d %%", static_cast<int>(v));
  return Ligne("%d", static_cast<int>(v));
}

const char* NiveauPriorite(int priorite) {
  return priorite >= 13 ? "Très importante" : priorite >= 11 ? "Importante" : priorite >= 4 ? "Moyenne" : "Faible";
}

// A person's religion, 0 or 1: a religious claimant's byte holds his group
// (3 or 4), anyone else's the religion itself.
int ReligionDe(const CPerso& p) { return p.Religion >= 3 ? p.Religion - 3 : p.Religion; }

// The representativity of the group a person speaks for in its state: a
// religious claimant's religion, anyone else's party.
float Representativite(const CPerso& p) {
  if (!pMonde) return 0;
  const int groupe = p.Type == PERSO_RELIGION ? 3 + ReligionDe(p) : p.Politique;
  return pMonde->GetRepresentativite(p.Etat, static_cast<unsigned char>(groupe));
}

constexpr int NB_LIGNES_FICHE = 7;

// Line i of the card of the person in dialogue, else of the adviser whose
// head is pressed (the dialogue's request is the last conversation's until
// one runs): who the person is, and how pressing the request is.
const char* FichePerso(int i) {
  const SRequete* r = nullptr;
  if (pDialogue && pDialogue->Occupe) r = &pDialogue->Requete;
  for (int k = 0; !r && k < NB_TETES; ++k)
    if (Tete_Enfonce[k] == 1 && pPresidence) r = pPresidence->GetRequete(k);
  if (!r) return "";
  if (i == NB_LIGNES_FICHE - 1) return Ligne("Priorité %s", NiveauPriorite(r->Priorite));
  const CPerso* p = CPerso::DeId(r->Perso());
  if (!p) return "";
  switch (i) {
    case 0:
      return Ligne("%s, %d ans", p->Sexe == 1 ? Nom(ttFonctionFemme, p->Type) : Nom(ttFonction, p->Type), p->Age);
    case 1: return Ligne("De : %s", p->Etat < NB_ETATS ? ttEtat[p->Etat] : Nom(ttPays, p->Etat - NB_ETATS));
    case 2: return Ligne("Ethnie : %s", Nom(ttEthnie, p->Ethnie));
    case 3: return Ligne("Religion : %s", Nom(ttReligion, ReligionDe(*p)));
    case 4: return Ligne("Parti : %s", Nom(ttParti, p->Politique));
    case 5: return Ligne("Représentativité : %.0f", 100.0 * Representativite(*p));
    default: return "";
  }
}

// Index 0: next year's objective; 1 + k: state rate k (V_TAUX) in percent;
// from 128: account line i - 128 (V_COMPTE) in thousands.
const char* Objectif(int i) {
  if (i == 0) return Ligne("Obj: %d", Annee() + 1);
  if (i < 128) return Ligne("%.0f %%", GetValeur(ItemId(V_TAUX, static_cast<uint8_t>(i - 1))));
  return Ligne("%s M#", Nombre(V_COMPTE, i - 128));
}

const char* Montant(int i) {
  if (i == 6) return Ligne("%s M#", Mille(0.001 * LigneBudget(6), 0, 0));
  return Ligne("%s M#", Nombre(V_BUDGET, i));
}

const char* TitreAnnee(int i) {
  switch (i) {
    case 0: return Ligne("Budget de %d", Annee() - 1);
    case 1: return Ligne("Comptes de %d", Annee() - 1);
    case 2: return Ligne("Vos résultats en %d", Annee() - 1);
    case 3: return Ligne("Vos comptes de %d", Annee() - 1);
    case 4: return Ligne("À la fin de %d", Annee() - 1);
    case 5: return Ligne("Richesse en %d", Annee() - 1);
    default: return "";
  }
}

const char* DepenseVilles() {
  CEtat* e = EtatSel();
  return Ligne("%s %s", Mille(e ? 0.001 * e->GetDepenseVilles() : 0.0, 0, 0), "M#");
}

const char* Performance() {
  CGens* g = GensSel();
  return Ligne("Performance : %s %%", Mille(g ? 100.0 * g->GetPerformance() : 0.0, 0, 0));
}

// The budget areas' effort against the usual (100 %); the secret services'
// force as its share.
const char* EffortBudget(int i) {
  const double p = GetValeur(ItemId(V_BUDGET_PART, static_cast<uint8_t>(i)));
  const int v = static_cast<int>(std::lround(i == 8 ? p : p - 100));
  return Ligne(v > 0 ? "+%d %%" : "%d %%", v);
}

// Line i of the parcel window: its text, or its action's name.
const char* LigneParc(int i, bool action) {
  const SFenetreParc* f = FenetresPanneaux().FenetreParc();
  if (!f || i >= NB_LIGNES_PARC) return "";
  const SLigneParc& l = f->Info.Ligne[i];
  if (!action) return Ligne("%s", l.Texte);
  return l.Action ? l.Action : "";
}

// The parcel window's title: what stands there, or its ground.
const char* TitreParc() { return pEtatCour ? pEtatCour->GetTitreParc() : ""; }

// The cursor city's name; in the selection's form, only in the region view.
const char* NomVille(bool selection) {
  if (selection && Niveau < 3) return "";
  CVille v;
  if (!VilleCour(&v)) return "Rien";
  return Ligne("%.*s", static_cast<int>(sizeof v.Nom), v.Nom);
}

const char* NomLoi(int i) {
  const int n = (NumHWinTrans - 7) * 22 + i;
  return n >= 0 && n < NB_LOIS_TABLE && sLois[n].Nom ? sLois[n].Nom : "";
}

// The texts of the moment: the telex shown (title, text, date), the
// question to confirm, the speaker's phrase and the answers.
const char* TexteCourant(int i) {
  switch (i) {
    case 0: return pInfo && pInfo->Titre ? pInfo->Titre : "";
    case 1: return pInfo && pInfo->Texte ? pInfo->Texte : "";
    case 2: return pInfo ? Ligne("%s %s %s %s", pInfo->Date[0] ? pInfo->Date[0] : "",
                                 pInfo->Date[1] ? pInfo->Date[1] : "", pInfo->Date[2] ? pInfo->Date[2] : "",
                                 pInfo->Date[3] ? pInfo->Date[3] : "")
                         : "";
    case 3: return txtConfirmation;
    case 4: return pDialogue ? pDialogue->Texte : "";  // the speaker's text
    case 5:
    case 6:
    case 7:
    case 8: return pDialogue && i - 4 <= pDialogue->NbReponses ? pDialogue->Reponses[i - 5] : "";
    default: return "";
  }
}

// The state of the telex shown, else the selected one.
const char* EtatInfo() {
  if (pInfo && pInfo->NumEtat >= 0 && pInfo->NumEtat < NB_ETATS) return ttEtat[pInfo->NumEtat];
  return Nom(ttEtat, NumEtatSelect);
}

// The selected invention (its description once found, else its aim), else
// what the parcel window's choice misses.
const char* DescriptionInvention() {
  if (InventionSelect >= 0 && InventionSelect < NB_INVENTIONS) {
    const int s = StatutSel();
    return Ligne("%s : %s", CRecherche::GetNom(InventionSelect),
                 s >= 2 ? CRecherche::GetDescription(InventionSelect) : CRecherche::GetObjectif(InventionSelect));
  }
  const SFenetreParc* f = FenetresPanneaux().FenetreParc();
  if (f && f->txtExpEmpManque[0]) return Ligne("Il manque des %s.", f->txtExpEmpManque);
  if (f && f->txtExpProdManque[0]) return Ligne("Il manque : %s.", f->txtExpProdManque);
  return "";
}

const char* InventionDialogue() {
  const int s = FenetresPanneaux().SelectionDialogue();
  return s >= 0 && s < NB_INVENTIONS ? CRecherche::GetNom(s) : "";
}

const char* Date(int i) {
  switch (i) {
    case 1: return Ligne("%d", Annee());
    case 2: return Nom(ttMois, cHorloge.Mois);
    case 3: return Ligne("%s %d", Nom(ttJour, cHorloge.JourSemaine), cHorloge.Jour);
    default: return "";
  }
}

const char* Selection() {
  if (bPresident) return Ligne("Pays : %s", Nom(ttPays, NumPaysSelect));
  return Ligne("Etat : %s", Nom(ttEtat, NumEtatSelect));
}

const char* StatutTraite(int i) {
  const int p = PartenairePage(NumHWinTrans);
  if (p < 0 || i >= NB_TRAITES) return "";
  return Nom(ttTraiteStatus, tTraiteStatus[p][i]);
}

// The invention under research in domain i of the selected state.
const char* RechercheEnCours(int i) {
  CRecherche* r = NumEtatSelect >= 0 && NumEtatSelect < NB_ETATS ? ptRecherche[NumEtatSelect] : nullptr;
  const int a = r && i < NB_DOMAINES_RECHERCHE ? r->GetRechercheEnCour(i) : -1;
  // The domain's interface word, the four in order from the first.
  static const int mot = ChercherMotInterface("Environnement et énergie :");
  const char* domaine = mot >= 0 && i < NB_DOMAINES_RECHERCHE ? ttInterface[mot + i] : "";
  return Ligne("%s %s", domaine, a >= 0 ? CRecherche::GetNom(a) : "Aucune");
}

const char* StatutInvention() {
  const int s = StatutSel();
  return s < 0 ? "" : Nom(tStatusInv, s);
}

// The player's world total i: money in thousands, people in persons, the
// cities' pollution as its level.
const char* TotalJoueurTexte(int i) {
  const double v = GetValeur(ItemId(V_TOTAL_JOUEUR, static_cast<uint8_t>(i)));
  if (i == 6) return Mille(v, 0, 0);
  if (i == 16) return Ligne("%s habitants", Mille(v, 0, 0));
  return Ligne("%s M#", Mille(0.001 * v, 0, 0));
}

// The title and year of the i-th clip of the archive.
const char* ClipArchive(int i) {
  const SArchiveFli a = LireArchiveFli(i);
  return a.Vide() ? "" : Ligne("%s %s", a.Titre.c_str(), a.Annee.c_str());
}

}  // namespace

// One line per code: the code's own text where it takes more than one.
const char* GetTexte(int id) {
  if (!EstVariable(id)) return "Texte";
  const int i = IndexDe(id);
  switch (CodeDe(id)) {
    case T_INTERFACE: return i < NB_MOTS_INTERFACE ? ttInterface[i] : "";
    case T_INTERFACE2: return 256 + i < NB_MOTS_INTERFACE ? ttInterface[256 + i] : "";
    case T_PAYS:
    case T_PAYS2: return Nom(ttPays, i);
    case T_MILLIERS: return Ligne("%s M#", Nombre(V_PAYS_TOTAL, i));
    case T_ETAT: return Nom(ttEtat, i);
    case T_RESULTAT_GC: return ptxtResultGrandChantier ? ptxtResultGrandChantier : "";
    case T_MONTANT: return Montant(i);
    case T_UNITE_PAGE:
    case T_QUANTITE: return i < NB_PRODUITS ? Ligne("%s %s", Nombre(V_TABLE_COMPTE, i), ttUniteProduit[i]) : "";
    case T_PRODUIT: return Nom(ttProduit, i);
    case T_BATIMENT: return Nom(ttBatiment, i);
    case T_EXPLO: return Nom(ttExplo, i);
    case T_EXPLO_COURT: return ttExploCourt(i);
    case T_SECTEUR: return Nom(ttSecteur, i);
    case T_MARCHE: return Ligne("%s %%", Nombre(V_MARCHE_TAUX, i));
    case T_DEPENSES_AN: return Ligne("Dépenses en %d", Annee() - 1);
    case T_RECETTES_AN: return Ligne("Recettes en %d", Annee() - 1);
    case T_TITRE_AN: return TitreAnnee(i);
    case T_OBJECTIF: return Objectif(i);
    case T_ANNEE:
    case T_ANNEE_NOMBRE: return Ligne("%d", Annee());
    case T_COMPTE: return Ligne("%s M#", Nombre(V_COMPTE, i));
    case T_POURCENT_SIGNE: return Pourcent(GetValeur(ItemId(V_TAUX, static_cast<uint8_t>(i))), true);
    case T_DEPENSE_VILLES: return DepenseVilles();
    case T_DEVISE: return Ligne("%s #", Nombre(V_DEPENSE, i));
    case T_PAYS_FLOTTANT: return Nombre(V_PAYS_FLOTTANT, i);
    case T_TONNES: return Ligne("%s T", Nombre(V_POLLUTION, i));
    case T_ETHNIE: return Nom(ttEthnie, i);
    case T_KM: return Ligne("%s Km", Nombre(V_VILLE, i));
    case T_PAYS_DEMO: return Nombre(V_PAYS_DEMO, i);
    case T_POURCENT_9C: return Pourcent(GetValeur(ItemId(V_NIV_RECHERCHE, static_cast<uint8_t>(i))), false);
    case T_NOMBRE_MOT: return Ligne("%s habitants", Nombre(V_SOMME_PAYS, i));
    case T_PERFORMANCE: return Performance();
    case T_EFFECTIF: return Nombre(V_AGES, i);
    case T_CAT_POP: return Nom(ttCatPop, i);
    case T_NB_GENS: return Nombre(V_NB_GENS, 0);
    case T_CHOMAGE: return Ligne("%s %%", Nombre(V_CHOMAGE, i, 1));
    case T_VALEUR_ETAT:  // a spending line of the state, in thousands as every amount of the pages
      return Ligne("%s M#", Mille(0.001 * GetValeur(ItemId(V_DEPENSE, static_cast<uint8_t>(i))), 0, 0));
    case T_POURCENT_ENTIER: return EffortBudget(i);
    case T_STAT_PARC: return LigneParc(i, false);
    case T_STAT_PARC2: return LigneParc(i, true);
    case T_TITRE_PARC: return TitreParc();
    case T_TITRE_CHANTIER: return ChantierCour.GetTitre();
    case T_DESC_CHANTIER: return ChantierCour.GetDescription();
    case T_FICHE_EXPLO: {
      // Lines 0-3 of the card of the kind chosen in the overlay; 4-7 of
      // the exploitation on the parcel.
      const SFenetreParc* f = FenetresPanneaux().FenetreParc();
      return CarteExploitation(i < 4 ? ExploSelect : f ? f->TypeAffiche : -1, i & 3);
    }
    case T_VILLE_NB: return Nombre(V_VILLE_NB, i);
    case T_VILLE: return NomVille(false);
    case T_VILLE_SELECT: return NomVille(true);
    case T_RELIGION: return Nom(ttReligion, i);
    case T_LOI: return NomLoi(i);
    case T_TEXTE: return TexteCourant(i);
    case T_LOI_TEXTE: return LoiTexte(i);
    case T_FICHE_PERSO: return FichePerso(i);
    case T_NB_REQUETES: return Nombre(V_NB_REQUETES, 0);
    case T_INFO_ETAT: return EtatInfo();
    case T_GENS_ETAT: return Nombre(V_GENS_ETAT, i);
    case T_DESC_INVENTION: return DescriptionInvention();
    case T_DIALOGUE_LISTE: return InventionDialogue();
    case T_CHOMAGE_ETAT: return Ligne("%s %%", Nombre(V_CHOMAGE_ETAT, i, 1));
    case T_PAYS_SELECT: return Niveau >= 1 ? Nom(ttPays, NumPaysSelect) : "Monde";
    // A country's level has its state too (its default one, whose figures
    // the state's pages show); the world has none.
    case T_ETAT_SELECT: return Niveau >= 1 ? Nom(ttEtat, NumEtatSelect) : "";
    case T_DISPO: return Ligne("%d / 10", DispoJoueur);
    case T_JOUEUR: return Ligne("%.*s", 64, PlayerName);
    case T_REQUETES: {
      // Against the tube of the gauges, which the pile can pass: it has
      // no bound.
      const int n = pPresidence ? pPresidence->GetNbRequete() : 0;
      if (n > nb_message_max) return Ligne("%d requêtes, le tube s'arrête à %d", n, nb_message_max);
      return Ligne(n > 1 ? "%d requêtes sur %d" : "%d requête sur %d", n, nb_message_max);
    }
    case T_DATE: return Date(i);
    case T_SELECTION: return Selection();
    case T_PARTI: return Nom(ttParti, i);
    case T_PARTENAIRE: return i < 4 && tPaysTraite[i] < NB_PAYS ? ttPays[tPaysTraite[i]] : "";
    case T_STATUT_TRAITE: return StatutTraite(i);
    case T_RECHERCHE_SLOT: return RechercheEnCours(i);
    case T_STATUT_INVENTION: return StatutInvention();
    case T_ELEC_CHANGE:
      return i < NB_PROGRAMME ? Ligne("%d %%", static_cast<int>(BoutonsElectionsOnOff[i].Changement)) : "";
    case T_NOM_SAUVEGARDE: return i == 0 ? txtNomSave : i == 1 ? txtNomLoad : txtNomJoueur;
    case T_PAYS_CHIFFRE: return Ligne("%s M#", Nombre(V_ETAT_RECETTES, i));
    case T_PAYS_CHIFFRE2: return Ligne("%s M#", Nombre(V_ETAT_DEPENSES, i));
    case T_POURCENT_MOIS:
      return Ligne("%d %%", static_cast<int>(GetValeur(ItemId(V_ETAT_POURCENT, static_cast<uint8_t>(i)))));
    case T_VALEUR: return TotalJoueurTexte(i);
    case T_ANNEE_TEXTE: return ClipArchive(i);
    case T_NOM_ETAT: return Nom(ttEtat, EtatDuPays(i));
    case T_VIDE: return "";
    default: return "Texte";
  }
}
