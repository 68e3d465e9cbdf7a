// The game's IActeurMonde: holdings, countries, names and war from the
// world tables, subjects and shares from pMonde, relations, conflicts and
// espionage force from ptPays, unrest and the computer's management from
// ptEtat; a killed head of research is reported to the state's research.
#include "model/acteur_monde.h"

#include "model/etat.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/pays.h"
#include "model/recherche.h"

namespace {
// Range check on a country index, used before indexing ttPays, tNumEtat and ptPays.
bool Pays(int pays) { return pays >= 0 && pays < NB_PAYS; }
// Gives null both for an index out of range and for an empty ptEtat slot, so every caller's `if
// (CEtat* e = Etat(etat))` skips either case without touching a state.
CEtat* Etat(int etat) { return etat >= 0 && etat < NB_ETATS ? ptEtat[etat] : nullptr; }

// The fallback world: ActeurMonde() returns it until SetActeurMonde installs another, so the
// installed pointer is never null.
IActeurMonde g_defaut;
IActeurMonde* g_installe = &g_defaut;
}  // namespace

bool IActeurMonde::PaysJoueur(int pays) { return pays >= 0 && pays < NB_PAYS && tPaysJoueur[pays] != 0; }
bool IActeurMonde::EtatJoueur(int etat) { return etat >= 0 && etat < NB_ETATS && tEtatJoueur[etat] != 0; }
bool IActeurMonde::President() { return bPresident != 0; }

int IActeurMonde::PaysDeEtat(int etat) {
  if (etat < 0 || etat >= NB_ETATS) return -1;
  // GetPaysEtat answers in an unsigned char, and any value of NB_PAYS or more is reported as -1,
  // the same as a bad state index.
  unsigned char p = GetPaysEtat(static_cast<unsigned char>(etat));
  return p < NB_PAYS ? p : -1;
}
// Each tNumEtat row holds the first state, the last state and the capital, in that order.
int IActeurMonde::CapitalePays(int pays) { return Pays(pays) ? tNumEtat[pays][2] : 0; }
// For a bad country the first state is 0 and the last is -1, so a loop from PremierEtat to
// DernierEtat runs zero times.
int IActeurMonde::PremierEtat(int pays) { return Pays(pays) ? tNumEtat[pays][0] : 0; }
int IActeurMonde::DernierEtat(int pays) { return Pays(pays) ? tNumEtat[pays][1] : -1; }
// Names out of range come back as an empty string rather than null, so callers can print them
// directly.
const char* IActeurMonde::NomEtat(int etat) { return etat >= 0 && etat < NB_ETATS ? ttEtat[etat] : ""; }
const char* IActeurMonde::NomPays(int pays) { return Pays(pays) ? ttPays[pays] : ""; }

// Actors run from 0 up to ACTEUR_PAYS + NB_PAYS - 1, and countries sit after the ACTEUR_PAYS
// offset. With no pMonde, or with any other actor, the value is 0.
float IActeurMonde::GetValeurSujet(uint16_t sujet, int acteur) {
  return pMonde && acteur >= 0 && acteur < ACTEUR_PAYS + NB_PAYS
             ? pMonde->GetValeurSujet(sujet, static_cast<unsigned char>(acteur))
             : 0.0f;
}
// Only state actors and groups 0 to 10 are accepted. Anything else, or no pMonde, gives a
// representativeness of 0.
float IActeurMonde::GetRepresentativite(int acteur, int groupe) {
  return pMonde && acteur >= 0 && acteur < NB_ETATS && groupe >= 0 && groupe < 11
             ? pMonde->GetRepresentativite(static_cast<unsigned char>(acteur), static_cast<unsigned char>(groupe))
             : 0.0f;
}

void IActeurMonde::NewGreve(int etat, float v) {
  if (CEtat* e = Etat(etat)) e->NewGreve(v);
}
void IActeurMonde::NewManif(int etat, float v) {
  if (CEtat* e = Etat(etat)) e->NewManif(v);
}
void IActeurMonde::NewEmeute(int etat, float v) {
  if (CEtat* e = Etat(etat)) e->NewEmeute(v);
}
void IActeurMonde::GererScience(int etat) {
  if (CEtat* e = Etat(etat)) e->GererScience();
}
void IActeurMonde::GererDechets(int etat) {
  if (CEtat* e = Etat(etat)) e->GererDechets();
}
void IActeurMonde::GererMiseAJourExploit(int etat) {
  if (CEtat* e = Etat(etat)) e->GererMiseAJourExploit();
}

// An invalid pair, or a country with no ptPays entry, reads as relation 0. SetRelation below
// ignores the same cases without saying so.
uint8_t IActeurMonde::GetRelation(int pays, int autre) {
  return Pays(pays) && ptPays[pays] && autre >= 0 && autre < NB_PAYS ? ptPays[pays]->tRelation[autre] : 0;
}
void IActeurMonde::SetRelation(int pays, int autre, uint8_t valeur) {
  if (Pays(pays) && ptPays[pays] && autre >= 0 && autre < NB_PAYS) ptPays[pays]->tRelation[autre] = valeur;
}
// AddConflit takes a state as its second index, while DelConflit takes a country.
void IActeurMonde::AddConflit(int pays, int etat) {
  if (Pays(pays) && ptPays[pays] && etat >= 0 && etat < NB_ETATS) ptPays[pays]->AddConflit(etat);
}
void IActeurMonde::DelConflit(int pays, int autre) {
  if (Pays(pays) && ptPays[pays] && Pays(autre)) ptPays[pays]->DelConflit(autre);
}
float IActeurMonde::GetForceEspion(int pays) { return Pays(pays) && ptPays[pays] ? ptPays[pays]->GetForceEspion() : 0.0f; }

// Only the two countries and the flag are recorded here. DureeGuerre is reset by TerminerGuerre
// instead.
void IActeurMonde::DebuterGuerre(int attaquant, int cible) {
  Pays_Attaquant = attaquant;
  Pays_Cible = cible;
  GuerreEnCours = 1;
}
// The attacker and target are kept after the war ends, so PaysAttaquant and PaysCible still name
// the last war's countries.
void IActeurMonde::TerminerGuerre() {
  GuerreEnCours = 0;
  DureeGuerre = 0;
}
int IActeurMonde::PaysAttaquant() { return Pays_Attaquant; }
int IActeurMonde::PaysCible() { return Pays_Cible; }

void IActeurMonde::RechercheAssassiner(int etat, CPerso* perso) {
  if (etat >= 0 && etat < NB_ETATS && ptRecherche[etat]) ptRecherche[etat]->Assassiner(perso);
}

IActeurMonde& ActeurMonde() { return *g_installe; }
// Returns the world that was installed before, so a caller can put it back later. Passing null
// reinstalls the fallback.
IActeurMonde* SetActeurMonde(IActeurMonde* monde) {
  IActeurMonde* ancien = g_installe;
  g_installe = monde ? monde : &g_defaut;
  return ancien;
}
