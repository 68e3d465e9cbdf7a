// Neutral answers of IModelMonde to the states and their populations until
// the laws, groups, countries and elections hold their own: the sample
// laws and group shares, the sample type tables, no election.
#include "model/economie_types.h"
#include "model/etat_exemple.h"
#include "model/monde.h"

float IModelMonde::ValeurLoi(int loi, int) { return LoiExemple(loi).Valeur; }
float IModelMonde::PoidsLoi(int loi) { return LoiExemple(loi).Poids; }
float IModelMonde::CoefBesoin(int, int) { return 1.0f; }
float IModelMonde::Envie(int, int produit) { return produit == 7 ? 0.0f : 0.02f; }
float IModelMonde::Representativite(int groupe, int etat) { return RepresentativiteExemple(groupe, etat); }
int IModelMonde::PolitiqueRevendicateur(int) { return 0; }
int IModelMonde::ReligionRevendicateur(int) { return 0; }
int IModelMonde::PolitiqueGouvernement(int) { return 0; }
void IModelMonde::ElectionRunMois(int) {}
float IModelMonde::OrientationPolitique(int) { return 0; }
float IModelMonde::OrientationReligieuse(int) { return 0; }
bool IModelMonde::ModeleExplo(int pays, int type, SModeleExplo& m) {
  if (pays < 0 || pays >= NB_PAYS || type < 0 || type >= NB_TYPES_EXPLO) return false;
  m = TypesExploExemple()[type];
  return true;
}
bool IModelMonde::ModeleBat(int pays, int genre, SModeleBat& m) {
  if (pays < 0 || pays >= NB_PAYS || genre < 0 || genre >= NB_TYPES_BAT) return false;
  m = TypesBatExemple()[genre];
  return true;
}
bool IModelMonde::UniteUrbaine(int pays, SUniteUrbaine& u) {
  if (pays < 0 || pays >= NB_PAYS) return false;
  u = UniteUrbaineExemple();
  return true;
}
void IModelMonde::SetVieillissementPays(int, bool) {}
