// CPaysEtatsEtats: the states' answers to the countries and the world.
//
// Migration by age: a category's ages run from its age of entry (18 for
// the "Employés") to its last tracked age; moving persons of an age moves
// them in the category's array and in the whole population's, and their
// count among the available persons.
#include "model/etat_pays.h"

#include <algorithm>

#include "model/etat.h"

namespace {

// Maps a state number to its entry in ptEtat. Numbers outside 0..NB_ETATS-1 give null, so each
// forwarding method below falls back to its own default (0, 1, false or -1) instead of indexing
// past the table.
CEtat* E(int etat) { return etat >= 0 && etat < NB_ETATS ? ptEtat[etat] : nullptr; }
// The state's population object; null when the number is out of range or the state is missing.
CGens* G(int etat) {
  CEtat* e = E(etat);
  return e ? e->Gens() : nullptr;
}
// Checked before any tEmploi or tCat array is indexed by a category.
bool Cat(int c) { return c >= 0 && c < NB_CATEGORIES; }

}  // namespace

CCompta* CPaysEtatsEtats::Compta(int etat) { return E(etat) ? E(etat)->Compta() : nullptr; }

void CPaysEtatsEtats::EtatBilan(int etat) {
  if (CEtat* e = E(etat)) e->Bilan();
}

void CPaysEtatsEtats::EtatRunAn(int etat) {
  if (CEtat* e = E(etat)) e->RunAn();
}

void CPaysEtatsEtats::EtatReset(int etat) {
  if (CEtat* e = E(etat)) e->Reset();
}

int CPaysEtatsEtats::EtatSave(int etat, HANDLE h) { return E(etat) ? E(etat)->Save(h) : 0; }

int CPaysEtatsEtats::EtatLoad(int etat, HANDLE h) { return E(etat) ? E(etat)->Load(h) : 0; }

void CPaysEtatsEtats::EtatInitGeo(int etat) {
  if (CEtat* e = E(etat)) e->InitGeo();
}

void CPaysEtatsEtats::EtatDeclarerGuerre(int etat, int attaquant) {
  if (CEtat* e = E(etat)) e->DeclarerGuerre(attaquant);
}

void CPaysEtatsEtats::EtatCessezLeFeu(int etat, int attaquant) {
  if (CEtat* e = E(etat)) e->CessezLeFeu(attaquant);
}

bool CPaysEtatsEtats::EtatIsDesequilibre(int etat) { return E(etat) && E(etat)->IsDesequilibre(); }

float CPaysEtatsEtats::EtatValeurSujet(int etat, UIdSujet sujet) {
  return E(etat) ? E(etat)->GetValeurSujet(sujet) : 0;
}

int32_t CPaysEtatsEtats::EtatPollutionVilles(int etat) { return E(etat) ? E(etat)->PollutionVilles : 0; }

float CPaysEtatsEtats::EtatNbConst(int etat, int k) {
  // Only the three construction entries 0..2 exist; any other k answers 0.
  return E(etat) && k >= 0 && k < 3 ? E(etat)->tNbConst[k].Nombre : 0;
}

float CPaysEtatsEtats::EtatEfficaciteConst(int etat, int k) {
  return E(etat) && k >= 0 && k < 3 ? E(etat)->tNbConst[k].Efficacite : 0;
}

double CPaysEtatsEtats::EtatProdRecherche(int etat) { return E(etat) ? E(etat)->PointsRechercheMois : 0; }

float CPaysEtatsEtats::EtatForceEspion(int etat) { return E(etat) ? E(etat)->Coef874 : 0; }

uint32_t CPaysEtatsEtats::EtatEmploi(int etat, int c) {
  // A negative need is clamped to 0 before the unsigned cast, so a Besoin of -5 reads as 0 instead
  // of wrapping to a huge count.
  return E(etat) && Cat(c) ? static_cast<uint32_t>(std::max(E(etat)->tEmploi[c].Besoin, 0)) : 0;
}

float CPaysEtatsEtats::EtatEmploiRempli(int etat, int c) {
  // With no state or a bad category, the filled share defaults to 1, a fully filled post, not 0.
  return E(etat) && Cat(c) ? E(etat)->tEmploi[c].Part : 1;
}

double CPaysEtatsEtats::Personnes(int etat) { return G(etat) ? G(etat)->NbPersTot : 0; }

void CPaysEtatsEtats::AjouterPersonnes(int etat, double n) {
  // The total never goes below zero: 100 persons plus an n of -150 leaves 0.
  if (CGens* g = G(etat)) g->NbPersTot = std::max(g->NbPersTot + n, 0.0);
}

uint32_t CPaysEtatsEtats::GetNbGens(int etat, int c) { return E(etat) ? E(etat)->GetNbGens(c) : 0; }

float CPaysEtatsEtats::GetMoral(int etat) { return G(etat) ? G(etat)->GetMoral() : 1; }

float CPaysEtatsEtats::GetFecondite(int etat) { return G(etat) ? G(etat)->Fecondite : 0; }

void CPaysEtatsEtats::SetFecondite(int etat, float f) {
  if (CGens* g = G(etat)) g->Fecondite = f;
}

double CPaysEtatsEtats::SalairesAn(int etat) { return G(etat) ? G(etat)->SalairesAnPasse : 0; }

// Researchers are the population of category 3.
double CPaysEtatsEtats::NbChercheurs(int etat) { return E(etat) ? E(etat)->GetNbGens(3) : 0; }

void CPaysEtatsEtats::Assassiner(int etat, int c, int32_t n) {
  // Counts of zero or less are dropped, so the unsigned cast never turns a negative into a large
  // number.
  if (CGens* g = G(etat); g && n > 0) g->Assassiner(c, static_cast<uint32_t>(n));
}

int CPaysEtatsEtats::PremierAge(int etat, int c) {
  return G(etat) && Cat(c) ? G(etat)->tCat[c].AgeEntree : 0;
}

int CPaysEtatsEtats::DernierAge(int etat, int c) {
  // Answers -1 when unknown, so a loop from PremierAge (0 in that case) to DernierAge runs no
  // turn.
  return G(etat) && Cat(c) ? G(etat)->tCat[c].NbAges - 1 : -1;
}

uint32_t CPaysEtatsEtats::NbAge(int etat, int c, int age) { return G(etat) ? G(etat)->NbAgeCat(c, age) : 0; }

// Nothing moves when either state is missing, both are the same, the category is invalid or the
// age is outside the source's tracked ages; the target's age range is not checked.
void CPaysEtatsEtats::DeplacerAge(int de, int vers, int c, int age, uint32_t n) {
  CGens* a = G(de);
  CGens* b = G(vers);
  if (!a || !b || a == b || !Cat(c) || age < 0 || age >= a->tCat[c].NbAges) return;
  // The count is capped at what the source holds at that age: asking for 500 where 300 live moves
  // 300.
  n = std::min(n, a->NbAgeCat(c, age));
  a->tCat[c].tAge[age] -= n;
  b->tCat[c].tAge[age] += n;
  // Category 0 is moved too when another category moves, so the whole population follows; the min
  // keeps the source's count there from wrapping below zero.
  if (c != 0) {
    a->tCat[0].tAge[age] -= std::min(n, a->tCat[0].tAge[age]);
    b->tCat[0].tAge[age] += n;
  }
  // Available persons move only up to both the moved count and the source's available count:
  // moving 300 with 120 available moves 120.
  const uint32_t dispo = std::min(n, a->tCat[c].Disponibles);
  a->tCat[c].Disponibles -= dispo;
  b->tCat[c].Disponibles += dispo;
}
