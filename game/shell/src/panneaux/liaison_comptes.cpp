// Binding callbacks: the accounts of a state as the pages show them.
//
// Every money figure of the pages comes from here, so that the same
// quantity has the same value on every page.  Each line names its model
// value and the time it belongs to:
//   [an]      the accounts of last year, closed at the last year end (the
//             year the pages print: "Budget de 1999" in 2000);
//   [jour]    a stock read today;
//   [en cours] this year so far.
// The accounts' own definitions hold the pages together: receipts are the
// taxes and the production's gain, spending the cities, research and
// defence and the production's loss, the production's result being what
// its products sold or served for less what they cost (the sum of the
// sector balances, CCompta::Solde), so that
//   Solde = Recettes - Dépenses = Impôts + Bénéfices - Villes - Recherche
//           - Défense - Pertes.
#include <algorithm>
#include <cmath>

#include "liaison_interne.h"
#include "shell/kvapp.h"

namespace liaison {

namespace {

double Somme(const double* v, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += v[i];
  return s;
}

}  // namespace

// What last year made (its output and purchases, as the accounts count
// them) at the price its cost set.
double ValeurProduite(const CCompta& c, int secteur) {
  double v = 0;
  for (int p = 0; p < NB_PRODUITS; ++p)
    if (secteur < 0 || tProdSecteur[p] == secteur) v += c.tProduitAn[p] * c.tPrix[p];
  return Fini(v);
}

double LigneBudget(int i) {
  CCompta* c = ComptaSel();
  if (!c) return 0;
  switch (i) {
    case 0: return Fini(Somme(c->tDepenseServices, 5));         // Villes [an]: the five public services
    case 1: return Fini(c->BudgetRecherche);                     // Recherche [an]
    case 2: return Fini(Somme(c->tBudgetAn, 3));                 // Défense [an]: land, sea, air
    case 3: return Fini(std::max(0.0, -c->Solde));               // Pertes [an] of the production
    case 4: return Fini(c->ImpotsAn);                            // Impôts [an]: income tax, VAT, other taxes
    case 5: return Fini(std::max(0.0, c->Solde));                // Bénéfices [an] of the production
    case 6: return Fini(c->Recettes - c->DepensesBilan);         // Solde [an]
    default: return 0;
  }
}

double LigneCompte(int i) {
  CEtat* e = EtatSel();
  CCompta* c = ComptaSel();
  if (!e || !c) return 0;
  switch (i) {
    case 0: return Fini(c->Tresor);                               // Trésor [jour]
    case 1: return Fini(c->Dette);                                // Dette [jour]
    case 2: return Fini(c->Recettes);                             // Recettes [an]: budget lines 4 + 5
    case 3: return Fini(c->DepensesBilan);                        // Dépenses [an]: budget lines 0 to 3
    case 4: return LigneBudget(6);                                // Solde [an]
    case 5: case 6: case 7: return Fini(c->tImpotsAn[i - 5]);     // income tax, VAT, other taxes [an]
    case 8: return Fini(c->ExportAnneeAn);                        // Exportations [an]
    case 9: return Fini(c->ImportAnnee);                          // Importations [an]: the year-end trade's
    case 10: return ValeurProduite(*c, -1);                       // Production [an]: lines 15 to 19
    case 11: return LigneBudget(1);                               // Recherche [an]
    case 12: return LigneBudget(0);                               // Villes [an]
    case 13: return Fini(e->GetDepenseVillesAnneeEnCours());      // Villes cette année [en cours], planned
    case 14: return e->Gens() ? Fini(e->Gens()->SalairesAnPasse) : 0.0;  // Salaires [an]: every wage paid
    case 15: case 16: case 17: case 18: case 19:
      return ValeurProduite(*c, i - 15);                          // the value made by each sector [an]
    case 20: return Fini(c->ValeurConsommeeBilan);                // value sold or used [an]
    default: return 0;
  }
}

double LigneDepense(int i) {
  CEtat* e = EtatSel();
  CCompta* c = ComptaSel();
  if (!e || !c) return 0;
  if (i < 4) return Fini(e->GetDepenseRecherche(i));  // research budget by domain, this year's shares
  if (i < 7) return Fini(c->tBudgetAn[i - 4]);         // Armée de terre, Marine, Aviation [an]
  if (i < 12) return Fini(c->tDepenseServices[i - 7]); // Santé ... Infrastructures [an]
  switch (i) {
    case 12: return LigneCompte(8);
    case 13: return LigneCompte(9);
    case 14: return LigneCompte(20);
    case 15: return Fini(c->DepensesAn);  // budget lines 0 to 2 [an]
    case 16: return LigneBudget(4);
    default: return 0;
  }
}

}  // namespace liaison
