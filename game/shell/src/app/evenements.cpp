// The dated script of the game, the yearly ruin and tax tests and the
// election chart scales.
#include "dialogue/animation.h"
#include "shell/evenements.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "model/etat.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/election.h"
#include "model/pays.h"
#include "shell/actions_jeu.h"
#include "shell/cinema.h"
#include "shell/etat_panneaux.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/mainloop.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"

// Each chart scale is twice the largest of its lines, computed through Max2. The pollution scales
// are the exception and stay fixed at 60000.
double Elec_Bilan_Max, Elec_Bilan_Prod_Max, Elec_Bilan_Pollu_Max, Elec_Bilan_Villes_Max, Elec_Bilan_Demo_Max;
double Elec_Prog_Max, Elec_Prog_Prod_Max, Elec_Prog_Pollu_Max, Elec_Prog_Villes_Max, Elec_Prog_Demo_Max;

namespace {

// An out-of-range state index counts as not held, so it never reaches tEtatJoueur.
bool Joueur(int etat) { return etat >= 0 && etat < NB_ETATS && tEtatJoueur[etat] != 0; }

int EtatDefaut(int pays) { return tNumEtat[pays][2]; }

// The state a whole-game telex is filed under: the default state of the
// player's first country when held, else the lowest held state, else the
// first country's default state.
int EtatDuTelexFinal() {
  // A FirstPaysJoueur outside 0..NB_PAYS-1 falls back to country 0.
  const int pays = FirstPaysJoueur >= 0 && FirstPaysJoueur < NB_PAYS ? FirstPaysJoueur : 0;
  if (Joueur(EtatDefaut(pays))) return EtatDefaut(pays);
  for (int e = 0; e < NB_ETATS; ++e)
    if (Joueur(e)) return e;
  return EtatDefaut(pays);
}

// This is true only when every entry of tPaysJoueur is nonzero.
bool TousLesPays() {
  for (int32_t p : tPaysJoueur)
    if (!p) return false;
  return true;
}

// Steps 3 to 6 of the end of the year.
int TestsFinAnnee() {
  const SFinAnnee f = BilanEtatsJoueur();
  // Two or more ruined states end the game. The telex is filed under the first ruined state, and
  // the tax test is then skipped. A single ruin does not end the game.
  if (f.ruines >= 2) {
    cJournal.AddNewTelex(TELEX_RUINE, f.premierRuine, ttEtat[f.premierRuine], -1);
    SetRunFlags(RF_GAME_OVER);
    return 0;
  }
  // The tax branch shows its sequence and then runs the game-over path. The function still returns
  // 0 either way.
  if (f.impots) {
    GoRvfPlayer("SKE26");
    GameOverSequence();
  }
  return 0;
}

// The largest of the values, the first one as start, times 2.
double Max2(std::initializer_list<double> valeurs) {
  // The list must not be empty, since its first element is read before any check. Values are
  // compared as given, so callers apply fabs to lines that can be negative. For example, {3, 5, 4}
  // gives 5 * 2 = 10.
  double m = *valeurs.begin();
  for (double v : valeurs)
    if (v > m) m = v;
  return m * 2.0;
}

}  // namespace

int RunEventAn() {
  const int32_t annee = cHorloge.Annee;
  // A dated event for this year takes the year over, and the final-year and end-of-year tests are
  // skipped.
  if (EvenementsDatesAn(annee)) return 1;
  // In the final year, holding every country wins. Otherwise a telex is filed and the game is
  // over. Both paths return 1 without running the yearly tests.
  if (annee == ANNEE_FIN) {
    if (TousLesPays()) {
      FinVictoire();
    } else {
      cJournal.AddNewTelex(TELEX_PEUT_MIEUX, EtatDuTelexFinal(), "", -1);
      SetRunFlags(RF_GAME_OVER);
    }
    return 1;
  }
  return TestsFinAnnee();
}

int RunEventMois() {
  EvenementJour();
  return 0;
}

void Calc_Elec_Bilan_Max() {
  if (!pMonde) return;
  const CMonde& m = *pMonde;
  Elec_Bilan_Max = Max2({std::fabs(m.GetProductionTotJoueur()), m.GetTaxesTotJoueur(), m.GetRechercheTotJoueur(),
                         m.GetDefenseTotJoueur(), m.GetSalairesTotJoueur(), m.GetVillesTotJoueur(),
                         std::fabs(m.GetImportExportTotJoueur()), std::fabs(m.GetBudgetEtatTotJoueur()),
                         m.GetDetteTotJoueur()});
  Elec_Bilan_Prod_Max = Max2({std::fabs(m.GetProdResNatTotJoueur()), std::fabs(m.GetProdAgrTotJoueur()),
                              std::fabs(m.GetProdInduTotJoueur()), std::fabs(m.GetProdEnerTotJoueur())});
  Elec_Bilan_Pollu_Max = 60000.0;
  Elec_Bilan_Villes_Max = Max2({m.GetSanteTotJoueur(), m.GetEducationTotJoueur(), m.GetCultureTotJoueur(),
                                m.GetAdministrationTotJoueur(), m.GetInfrastructuresTotJoueur()});
  // A president's scale uses the world population. Otherwise the selected country's population is
  // used. With no valid country selected, the previous value is kept.
  if (bPresident) {
    Elec_Bilan_Demo_Max = m.Population * 2.0;
  } else if (NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS && ptPays[NumPaysSelect]) {
    Elec_Bilan_Demo_Max = static_cast<float>(ptPays[NumPaysSelect]->Population) * 2.0;
  }
}

namespace {

// The programme lines of a country or a state, with no proposed change.
template <class T>
void ProgMax(T& o) {
  Elec_Prog_Max = Max2({std::fabs(o.GetElecProductionStart()), o.GetElecTaxes(0), o.GetElecRecherche(0),
                        o.GetElecDefense(0), o.GetElecSalaires(0), o.GetElecVillesStart(),
                        std::fabs(o.GetElecImportExport(0)), std::fabs(o.GetElecBudgetEtat(0)),
                        o.GetElecDette(0)});
  Elec_Prog_Prod_Max = Max2({std::fabs(o.GetElecProdResNat(0)), std::fabs(o.GetElecProdAgr(0)),
                             std::fabs(o.GetElecProdIndu(0)), std::fabs(o.GetElecProdEner(0))});
  Elec_Prog_Pollu_Max = 60000.0;
  Elec_Prog_Villes_Max = Max2({o.GetElecSante(0), o.GetElecEducation(0), o.GetElecCulture(0),
                               o.GetElecAdministration(0), o.GetElecInfrastructures(0)});
}

}  // namespace

// An invalid selection returns at once and leaves every programme scale at its previous value.
void Calc_Elec_Prog_Max() {
  if (bPresident) {
    if (NumPaysSelect < 0 || NumPaysSelect >= NB_PAYS || !ptPays[NumPaysSelect]) return;
    ProgMax(*ptPays[NumPaysSelect]);
    if (pMonde) Elec_Prog_Demo_Max = pMonde->GetMustPopulation() * 2.0;
  } else {
    if (NumEtatSelect < 0 || NumEtatSelect >= NB_ETATS || !ptEtat[NumEtatSelect]) return;
    ProgMax(*ptEtat[NumEtatSelect]);
    if (NumPaysSelect >= 0 && NumPaysSelect < NB_PAYS && ptPays[NumPaysSelect])
      Elec_Prog_Demo_Max = static_cast<double>(ptPays[NumPaysSelect]->GetMustPopulation()) * 2.0;
  }
}

// The selection and head state are cleared and the window destroyed before the panels are
// refreshed, so the refresh sees no open dialogue.
void EffaceDialogue() {
  for (int32_t& t : Tete_Enfonce) t = 0;
  interlocuteur_selectionne_icone = 0;
  interlocuteur_selectionne = 0;
  DelayBlitHead3D = 0;
  DialogueTraites = 0;
  if (hWndVisio) ShowWindow(hWndVisio, SW_HIDE);
  if (hWndDialog && IsWindow(hWndDialog)) DestroyWindow(hWndDialog);
  hWndDialog = nullptr;
  dial_ouvert = 0;
  Updatethermometre5();
  Updatetransparance1();
  Update_Dispo_info();
}
