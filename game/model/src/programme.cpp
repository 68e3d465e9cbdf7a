// The election-programme lines of states and countries at their present
// value.  A state's lines follow its accounts: last year's production by
// group, taxes, research, defence and public-service spending, the trade
// balance, the year's spending and the debt; wages and persons come from
// its population and the pollution from its cities.
#include "model/programme.h"

#include "model/compta.h"
#include "model/pays.h"
#include "model/pays_etats.h"

namespace {
double Produits(const CCompta& c, int de, int a) {
  double s = 0;
  for (int g = de; g <= a; ++g) s += c.tProduitAn[g];
  return s;
}
}  // namespace

bool ProgrammeEtat(int etat, double (&l)[NB_LIGNES_PROG]) {
  for (double& v : l) v = 0;
  if (etat < 0 || etat >= NB_ETATS) return false;
  IPaysEtats& etats = PaysEtats();
  const CCompta* c = etats.Compta(etat);
  if (!c) return false;
  l[0] = Produits(*c, 0, 10);
  l[2] = Produits(*c, 0, 3);
  l[3] = Produits(*c, 4, 6);
  l[4] = Produits(*c, 8, 10);
  l[5] = Produits(*c, 7, 7);
  l[1] = l[2] + l[3] + l[4] + l[5];
  l[6] = c->ImpotsAn;
  l[7] = etats.EtatPollutionVilles(etat);
  l[8] = c->BudgetRecherche;
  l[9] = c->tBudgetAn[0] + c->tBudgetAn[1] + c->tBudgetAn[2];
  l[10] = etats.SalairesAn(etat);
  for (int i = 0; i < 5; ++i) {
    l[11] += c->tDepenseServices[i];
    l[13 + i] = c->tDepenseServices[i];
  }
  l[12] = l[13] + l[15] + l[14] + l[16] + l[17];
  l[18] = etats.Personnes(etat);
  l[19] = c->ExportAnnee - c->ImportAnnee;
  l[20] = c->DepensesAn;
  l[21] = c->Dette;
  return true;
}

bool ProgrammePays(int pays, double (&l)[NB_LIGNES_PROG]) {
  for (double& v : l) v = 0;
  if (pays < 0 || pays >= NB_PAYS || !ptPays[pays]) return false;
  CPays& p = *ptPays[pays];
  // The two total lines add the slots as they stand: their parts first.
  l[0] = p.GetElecProductionStart();
  l[2] = p.GetElecProdResNat();
  l[3] = p.GetElecProdAgr();
  l[4] = p.GetElecProdIndu();
  l[5] = p.GetElecProdEner();
  l[1] = p.GetElecProduction();
  l[6] = p.GetElecTaxes();
  l[7] = p.GetElecPollution();
  l[8] = p.GetElecRecherche();
  l[9] = p.GetElecDefense();
  l[10] = p.GetElecSalaires();
  l[11] = p.GetElecVillesStart();
  l[13] = p.GetElecSante();
  l[14] = p.GetElecCulture();
  l[15] = p.GetElecEducation();
  l[16] = p.GetElecAdministration();
  l[17] = p.GetElecInfrastructures();
  l[12] = p.GetElecVilles();
  l[18] = p.GetElecDemographie();
  l[19] = p.GetElecImportExport();
  l[20] = p.GetElecBudgetEtat();
  l[21] = p.GetElecDette();
  return true;
}

double LigneProgramme(int acteur, int ligne) {
  if (ligne < 0 || ligne >= NB_LIGNES_PROG) return 0;
  double l[NB_LIGNES_PROG];
  if (acteur >= ACTEUR_PAYS) ProgrammePays(acteur - ACTEUR_PAYS, l);
  else ProgrammeEtat(acteur, l);
  return l[ligne];
}
