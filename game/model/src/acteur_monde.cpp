// The game's IActeurMonde: holdings, countries and names from IModelMonde,
// the availability from IModelHost; everything the states and countries
// will answer is neutral until they are wired here.
#include "model/acteur_monde.h"

#include "model/host.h"
#include "model/monde.h"

namespace {
// Capital state of each country (tNumEtat's third column).
constexpr int tCapitale[5] = {1, 7, 16, 23, 28};

// The war globals until the countries' war lands.
int g_attaquant = 0, g_cible = 0;

IActeurMonde g_defaut;
IActeurMonde* g_installe = &g_defaut;
}  // namespace

bool IActeurMonde::PaysJoueur(int) { return false; }
bool IActeurMonde::EtatJoueur(int etat) { return etat >= 0 && etat < 31 && ModelMonde().EtatJoueur(etat); }
bool IActeurMonde::President() { return false; }
int IActeurMonde::DispoJoueur() { return 5; }

int IActeurMonde::PaysDeEtat(int etat) { return etat >= 0 && etat < 31 ? ModelMonde().PaysDeEtat(etat) : -1; }
int IActeurMonde::CapitalePays(int pays) { return pays >= 0 && pays < 5 ? tCapitale[pays] : 0; }
int IActeurMonde::PremierEtat(int pays) { return ModelMonde().PremierEtat(pays); }
int IActeurMonde::DernierEtat(int pays) { return ModelMonde().DernierEtat(pays); }
const char* IActeurMonde::NomEtat(int etat) { return ModelMonde().NomEtat(etat); }
const char* IActeurMonde::NomPays(int pays) { return ModelMonde().NomPays(pays); }

float IActeurMonde::GetValeurSujet(uint16_t, int) { return 0.0f; }
float IActeurMonde::GetRepresentativite(int, int) { return 0.0f; }

void IActeurMonde::NewGreve(int, float) {}
void IActeurMonde::NewManif(int, float) {}
void IActeurMonde::NewEmeute(int, float) {}
void IActeurMonde::GererScience(int) {}
void IActeurMonde::GererDechets(int) {}
void IActeurMonde::GererMiseAJourExploit(int) {}

uint8_t IActeurMonde::GetRelation(int, int) { return 0; }
void IActeurMonde::SetRelation(int, int, uint8_t) {}
void IActeurMonde::AddConflit(int, int) {}
void IActeurMonde::DelConflit(int, int) {}
float IActeurMonde::GetForceEspion(int) { return 0.0f; }

void IActeurMonde::DebuterGuerre(int attaquant, int cible) {
  g_attaquant = attaquant;
  g_cible = cible;
}
void IActeurMonde::TerminerGuerre() {}
int IActeurMonde::PaysAttaquant() { return g_attaquant; }
int IActeurMonde::PaysCible() { return g_cible; }

void IActeurMonde::RechercheAssassiner(int) {}

void IActeurMonde::SelectionnerDialogue() {}
void IActeurMonde::AvisUrgent() {}
void IActeurMonde::OuvrirDialogueTraite() {}
void IActeurMonde::ReponseTraiteDia(int, int, int) {}

IActeurMonde& ActeurMonde() { return *g_installe; }
IActeurMonde* SetActeurMonde(IActeurMonde* monde) {
  IActeurMonde* ancien = g_installe;
  g_installe = monde ? monde : &g_defaut;
  return ancien;
}
