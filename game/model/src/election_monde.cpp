// The game's answers to the elections (IElectionMonde) and the elections'
// side of IPaysEtats.
#include "model/election.h"

#include "model/champs.h"
#include "model/groupe.h"
#include "model/lois.h"
#include "model/pays.h"
#include "model/pays_etats.h"
#include "model/parti.h"
#include "model/programme.h"
#include "model/religion.h"
#include "model/revendicateur.h"

// Applies the laws to the state currently selected in the election window.
void IElectionMonde::AppliquerLois() { ::AppliquerLois(ModelHost().FenetreElection().NumEtatSelect); }

// An out-of-range party gets an empty name.
const char* IElectionMonde::NomParti(int parti) { return parti >= 0 && parti < NB_PARTIS ? ttParti[parti] : ""; }

namespace {

// Checks that the index is in range and the record exists; every IPaysEtats election entry checks
// this before touching ptElection.
bool Acteur(int a) { return a >= 0 && a < NB_ELECTIONS && ptElection[a]; }

class CElectionMondeJeu final : public IElectionMonde {
 public:
  double Programme(int acteur, int ligne) override { return LigneProgramme(acteur, ligne); }
  // When no claimant object exists, the party in power reads as 0.
  int Politique(int acteur) override {
    return pRevendicateur ? pRevendicateur->GetPolitique(acteur) : 0;
  }
  // Groups 0-2 are parties and groups 3-4 are religions 0-1. A group above 4, or a missing source
  // object, gives 0.
  float Representativite(int acteur, int groupe) override {
    const auto a = static_cast<unsigned char>(acteur);
    if (groupe >= 0 && groupe <= 2) return pParti ? pParti->GetRepresentativite(a, static_cast<unsigned char>(groupe)) : 0;
    if (groupe <= 4) return pReligion ? pReligion->GetRepresentativite(a, static_cast<unsigned char>(groupe - 3)) : 0;
    return 0;
  }
  const char* NomCandidat(int etat, int parti) override {
    if (!pRevendicateur || etat < 0 || etat >= NB_ETATS || parti < 0 || parti > 4) return "";
    const char* nom = pRevendicateur->Claimants[etat][parti].Nom;
    return nom ? nom : "";
  }
  double PoidsEtat(int etat) override { return LigneProgramme(etat, 0); }
  float FigurePays(int pays) override {
    return pays >= 0 && pays < NB_PAYS && ptPays[pays] ? ptPays[pays]->GetForceMilitaire() : 0;
  }
  uint8_t RelationPays(int pays, int vers) override {
    if (pays < 0 || pays >= NB_PAYS || vers < 0 || vers >= NB_PAYS || !ptPays[pays]) return 0;
    return ptPays[pays]->tRelation[vers];
  }
};

// The game's answers are installed by default, and SetElectionMonde can replace them.
CElectionMondeJeu g_jeu;
IElectionMonde* g_installe = &g_jeu;

}  // namespace

IElectionMonde& ElectionMonde() { return *g_installe; }
// A null argument restores the game's answers. The previous pointer is returned so a caller can
// reinstall it.
IElectionMonde* SetElectionMonde(IElectionMonde* monde) {
  IElectionMonde* ancien = g_installe;
  g_installe = monde ? monde : &g_jeu;
  return ancien;
}

void IPaysEtats::ElectionRunMois(int acteur) {
  if (Acteur(acteur)) ptElection[acteur]->RunMois();
}
void IPaysEtats::ElectionRunAn(int acteur) {
  if (Acteur(acteur)) ptElection[acteur]->RunAn();
}
// Returns 1 only for a valid actor whose record was written.
int IPaysEtats::ElectionSave(int acteur, HANDLE h) { return Acteur(acteur) && model::Sauver(h, *ptElection[acteur]); }
// A record saved for another actor is refused (its first field).
int IPaysEtats::ElectionLoad(int acteur, HANDLE h) { return Acteur(acteur) && model::Charger(h, *ptElection[acteur]); }
// A `quel` of 0 sets the countdown to the election, and any other value sets the block on outside
// elections.
void IPaysEtats::ElectionDecompte(int acteur, int quel, int valeur) {
  if (!Acteur(acteur)) return;
  if (quel == 0) ptElection[acteur]->Duree = valeur;
  else ptElection[acteur]->Blocage = valeur;
}
// Reruns the representativeness evaluation, which rewrites the leans, Score and, for states,
// PartiAuPouvoir, then returns the political axis for 0 or the religious one for any other value.
float IPaysEtats::ElectionOrientation(int acteur, int quelle) {
  if (!Acteur(acteur)) return 0;
  CElection& e = *ptElection[acteur];
  if (e.EstPays()) e.EvalRepresentativitePays();
  else e.EvalRepresentativite();
  return quelle == 0 ? e.AxePolitique : e.AxeReligieux;
}
