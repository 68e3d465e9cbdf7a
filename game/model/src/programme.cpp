// The election-programme lines of states and countries at their present
// value, through the states' and countries' own GetElec... (the values the
// election charts show), all parts before the two total lines.
#include "model/programme.h"

#include "model/compta.h"
#include "model/etat.h"
#include "model/pays.h"
#include "model/pays_etats.h"

bool ProgrammeEtat(int etat, double (&l)[NB_LIGNES_PROG]) {
  for (double& v : l) v = 0;
  CEtat* e = etat >= 0 && etat < NB_ETATS ? ptEtat[etat] : nullptr;
  if (!e || !e->Compta() || !e->Gens()) return false;
  // The two total lines add the slots as they stand: their parts first.
  l[0] = e->GetElecProductionStart();
  l[2] = e->GetElecProdResNat(0);
  l[3] = e->GetElecProdAgr(0);
  l[4] = e->GetElecProdIndu(0);
  l[5] = e->GetElecProdEner(0);
  l[1] = e->GetElecProduction(0);
  l[6] = e->GetElecTaxes(0);
  l[7] = e->GetElecPollution(0);
  l[8] = e->GetElecRecherche(0);
  l[9] = e->GetElecDefense(0);
  l[10] = e->GetElecSalaires(0);
  l[11] = e->GetElecVillesStart();
  l[13] = e->GetElecSante(0);
  l[14] = e->GetElecCulture(0);
  l[15] = e->GetElecEducation(0);
  l[16] = e->GetElecAdministration(0);
  l[17] = e->GetElecInfrastructures(0);
  l[12] = e->GetElecVilles(0);
  l[18] = e->GetElecDemographie(0);
  l[19] = e->GetElecImportExport(0);
  l[20] = e->GetElecBudgetEtat(0);
  l[21] = e->GetElecDette(0);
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
