// The game's implementations of IModelMonde and IPaysEtats, and the
// installed host.
//
// The classes of the states, countries, persons and world plug in here as
// they come; until then their monthly runs do nothing.  Research forwards to
// ptRecherche, the countries to ptPays, the world to pMonde.
#include "model/monde.h"

#include "model/champs.h"
#include "model/espionnage.h"
#include "model/ethnie.h"
#include "model/parti.h"
#include "model/religion.h"
#include "model/gouvernement.h"
#include "model/economie_types.h"
#include "model/etat.h"
#include "model/etat_pays.h"
#include "model/host.h"
#include "model/lois.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/pays.h"
#include "model/pays_etats.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "model/revendicateur.h"

namespace {

// The default world the model talks to. Each method checks its index range and whether the object
// it needs exists. When either check fails it does nothing, or returns a neutral value (0, -1, an
// empty string or false).
class CModelMonde final : public IModelMonde {
  // Null for states out of range, as well as for states without an object.
  static CEtat* Etat(int etat) { return etat >= 0 && etat < NB_ETATS ? ptEtat[etat] : nullptr; }

 public:
  void RunRecherche(int etat) override {
    if (etat >= 0 && etat < NB_ETATS && ptRecherche[etat]) ptRecherche[etat]->RunRecherche();
  }
  void EtatRunMois(int etat) override {
    if (CEtat* e = Etat(etat)) e->RunMois();
  }
  void GouvernementRunMois(int acteur) override {
    // Actors 0 to 35 are accepted and passed on narrowed to uint8_t.
    if (pGouvernement && acteur >= 0 && acteur <= 35) pGouvernement->RunMois(static_cast<uint8_t>(acteur));
  }
  void RevendicateurRunMois(int acteur) override {
    if (pRevendicateur && acteur >= 0 && acteur <= 35) pRevendicateur->RunMois(static_cast<uint8_t>(acteur));
  }
  void PaysRunMois(int pays) override {
    if (pays >= 0 && pays < NB_PAYS && ptPays[pays]) ptPays[pays]->RunMois();
  }
  void PresidenceRunMois(int pays) override {
    if (pPresidence) pPresidence->RunMois(pays);
  }
  void EspionnageRunMois(int acteur) override {
    if (pEspionnage && acteur >= 0 && acteur <= 35) pEspionnage->RunMois(static_cast<uint8_t>(acteur));
  }
  int PolitiqueRevendicateur(int etat) override {
    return pRevendicateur && etat >= 0 && etat < NB_ETATS ? pRevendicateur->GetPolitique(etat) : 0;
  }
  int ReligionRevendicateur(int etat) override {
    return pRevendicateur && etat >= 0 && etat < NB_ETATS ? pRevendicateur->GetReligion(etat) : 0;
  }
  int PolitiqueGouvernement(int etat) override {
    // Reads the politics of row 0 of the ministers for this state.
    return pGouvernement && etat >= 0 && etat < NB_ETATS ? pGouvernement->Ministres[0][etat].Politique : 0;
  }
  void MondeRunAn() override {
    if (pMonde) pMonde->RunAn();
  }
  // A law is in force when its value is nonzero. Out-of-range laws and states read 0, so they are
  // never in force.
  bool LoiEnVigueur(int loi, int etat) override { return ValeurLoi(loi, etat) != 0; }
  // The laws in force are the game's table (saved with the game).
  float ValeurLoi(int loi, int etat) override { return ValeurLoiEtat(loi, etat); }
  float PoidsLoi(int loi) override { return loi >= 0 && loi < NB_LOIS_TABLE ? sLois[loi].Poids : 0; }
  bool EtatJoueur(int etat) override { return etat >= 0 && etat < NB_ETATS && tEtatJoueur[etat]; }
  // Checks the five countries' inclusive state ranges in order; the first range holding the state
  // wins. Returns -1 when none does.
  int PaysDeEtat(int etat) override {
    for (int p = 0; p < 5; ++p)
      if (etat >= tNumEtat[p][0] && etat <= tNumEtat[p][1]) return p;
    return -1;
  }
  int PremierEtat(int pays) override { return pays >= 0 && pays < 5 ? tNumEtat[pays][0] : 0; }
  // An invalid country gives the range 0 to -1, so a loop from PremierEtat to DernierEtat runs no
  // steps.
  int DernierEtat(int pays) override { return pays >= 0 && pays < 5 ? tNumEtat[pays][1] : -1; }
  double GetPointsRecherche(int etat) override { return Etat(etat) ? Etat(etat)->PointsRecherche : 0; }
  void SetPointsRecherche(int etat, double points) override {
    if (CEtat* e = Etat(etat)) e->PointsRecherche = points;
  }
  void RendreTypeDisponible(int pays, int type) override {
    if (pays < 0 || pays >= NB_PAYS || !ptPays[pays] || type < 0 || type >= NB_TYPES_EXPLO) return;
    // Adds the available flag and keeps the type's other rule bits.
    ptPays[pays]->tTypeExplo[type].Regles |= REGLE_DISPONIBLE;
  }
  void AllongerVie(int etat) override {
    if (CEtat* e = Etat(etat); e && e->Gens()) e->Gens()->AllongerVie();
  }
  void EtatMonteeDesEaux(int etat) override {
    if (CEtat* e = Etat(etat)) e->MonteeDesEaux();
  }
  void ElectionRunMois(int etat) override { PaysEtats().ElectionRunMois(etat); }
  // Argument 0 asks the installed states object for the political orientation, and 1 for the
  // religious one.
  float OrientationPolitique(int etat) override { return PaysEtats().ElectionOrientation(etat, 0); }
  float OrientationReligieuse(int etat) override { return PaysEtats().ElectionOrientation(etat, 1); }
  int PosteExploitation(int pays, int type) override {
    SModeleExplo m;
    // Without a type record, the last post, NB_POSTES - 1, is returned.
    return ModeleExplo(pays, type, m) ? m.Poste() : NB_POSTES - 1;
  }
  int PosteGrandTravail(int pays, int genre) override {
    SModeleBat b;
    return ModeleBat(pays, genre, b) ? b.Poste() : NB_POSTES - 1;
  }
  bool VilleProche(int etat, int32_t parcelle, CVille& ville) override {
    CEtat* e = Etat(etat);
    return e && e->GetVilleProx(parcelle, ville);
  }
  void SetVieillissementPays(int pays, bool vieux) override {
    if (pays >= 0 && pays < NB_PAYS && ptPays[pays]) ptPays[pays]->Vieillissement = vieux ? 1 : 0;
  }
  bool VilleCapitaleEtat(int etat, CVille& ville) override {
    CEtat* e = Etat(etat);
    // The state's capital is the city stored at its CaseCapitale entry.
    return e && e->Villes() && LireVille(*e->Villes(), e->CaseCapitale, ville);
  }
  bool CapitalePays(int pays, CVille& ville) override {
    return pays >= 0 && pays < NB_PAYS && ptPays[pays] && ptPays[pays]->GetCapitale(ville);
  }
  const char* NomEtat(int etat) override { return etat >= 0 && etat < NB_ETATS ? ttEtat[etat] : ""; }
  const char* NomPays(int pays) override { return pays >= 0 && pays < NB_PAYS ? ttPays[pays] : ""; }
  // The groups once the game has built them; before, no group weighs: a
  // need of 1, a wish of 2 % of the free money for every good but 7, and
  // no representativity.
  float CoefBesoin(int etat, int produit) override {
    return pEthnie ? pEthnie->GetCoefBesoin(etat, produit) : 1.0f;
  }
  float Envie(int etat, int produit) override {
    return pEthnie ? pEthnie->GetEnvie(etat, produit) : produit == 7 ? 0.0f : 0.02f;
  }
  // Groups 0 to 2 are parties, 3 and 4 religions, and 5 to 10 ethnic groups, each counted from 0
  // within its own kind. For example, group 7 asks for ethnic group 2. Any other group, or a
  // missing object, gives 0.
  float Representativite(int groupe, int etat) override {
    if (etat < 0 || etat >= NB_ETATS) return 0;
    const auto e = static_cast<unsigned char>(etat);
    if (groupe >= 0 && groupe <= 2 && pParti) return pParti->GetRepresentativite(e, static_cast<unsigned char>(groupe));
    if (groupe >= 3 && groupe <= 4 && pReligion)
      return pReligion->GetRepresentativite(e, static_cast<unsigned char>(groupe - 3));
    if (groupe >= 5 && groupe <= 10 && pEthnie)
      return pEthnie->GetRepresentativite(e, static_cast<unsigned char>(groupe - 5));
    return 0;
  }
  // The countries' own type records (from the start state or the saved
  // game); none without the country.
  bool ModeleExplo(int pays, int type, SModeleExplo& m) override {
    // On failure the caller's record is left untouched; on success it receives a copy of the
    // country's record.
    if (pays < 0 || pays >= NB_PAYS || !ptPays[pays] || type < 0 || type >= NB_TYPES_EXPLO) return false;
    m = ptPays[pays]->tTypeExplo[type];
    return true;
  }
  bool ModeleBat(int pays, int genre, SModeleBat& m) override {
    if (pays < 0 || pays >= NB_PAYS || !ptPays[pays] || genre < 0 || genre >= NB_TYPES_BAT) return false;
    m = ptPays[pays]->tTypeBat[genre];
    return true;
  }
  bool UniteUrbaine(int pays, SUniteUrbaine& u) override {
    if (pays < 0 || pays >= NB_PAYS || !ptPays[pays]) return false;
    u.De(*ptPays[pays]);
    return true;
  }
};

// The states and their population answer through ptEtat (etat_pays.cpp);
// elections keep the neutral answers until they come.
class CPaysEtatsJeu final : public CPaysEtatsEtats {
 public:
  int StatutOperationEspion(int pays, int operation) override {
    // Only operations 0 to 2 exist; with no espionage object, or bad indexes, the status is 0.
    if (!pEspionnage || pays < 0 || pays >= NB_PAYS || operation < 0 || operation >= 3) return 0;
    return pEspionnage->Operations[pays][operation].Statut;
  }
};

CModelMonde g_monde;
CPaysEtatsJeu g_etats;
IPaysEtats* g_etats_installe = &g_etats;
IModelMonde* g_installe = &g_monde;
// An IModelHost with its default behaviour, used whenever no host has been installed.
IModelHost g_host_vide;
IModelHost* g_host = &g_host_vide;

}  // namespace

IModelMonde& ModelMonde() { return *g_installe; }
// Returns the previous world so the caller can put it back. Null restores the default, so
// ModelMonde never has nothing to point to.
IModelMonde* SetModelMonde(IModelMonde* monde) {
  IModelMonde* ancien = g_installe;
  g_installe = monde ? monde : &g_monde;
  return ancien;
}

// Without an election window, every caller gets the same static object, so changes made to it
// carry over to later calls.
SFenetreElection& IModelHost::FenetreElection() {
  static SFenetreElection sansFenetre;
  return sansFenetre;
}

IModelHost& ModelHost() { return *g_host; }
// Like SetModelMonde: returns the previous host, and null brings back the empty default host.
IModelHost* SetModelHost(IModelHost* host) {
  IModelHost* ancien = g_host;
  g_host = host ? host : &g_host_vide;
  return ancien;
}

IPaysEtats& PaysEtats() { return *g_etats_installe; }
// Returns the previous object; null brings back the game's own states object.
IPaysEtats* SetPaysEtats(IPaysEtats* etats) {
  IPaysEtats* ancien = g_etats_installe;
  g_etats_installe = etats ? etats : &g_etats;
  return ancien;
}

// Returns 0 when the state has no research object; otherwise the result of the save.
int IPaysEtats::RechercheSave(int etat, HANDLE h) {
  return etat >= 0 && etat < NB_ETATS && ptRecherche[etat] ? model::Sauver(h, *ptRecherche[etat]) : 0;
}
int IPaysEtats::RechercheLoad(int etat, HANDLE h) {
  return etat >= 0 && etat < NB_ETATS && ptRecherche[etat] ? model::Charger(h, *ptRecherche[etat]) : 0;
}
// Returns status 0 for a bad research index, a missing research object or an invention out of
// range.
int IPaysEtats::StatutInvention(int recherche, int invention) {
  if (recherche < 0 || recherche >= NB_ETATS || !ptRecherche[recherche]) return 0;
  if (invention < 0 || invention >= NB_INVENTIONS) return 0;
  return ptRecherche[recherche]->tInvention[invention].Etat();
}
// Returns -1 when there is no research object to ask for a new patent.
int IPaysEtats::NouveauBrevet(int recherche) {
  return recherche >= 0 && recherche < NB_ETATS && ptRecherche[recherche] ? ptRecherche[recherche]->GetNewBrevet()
                                                                          : -1;
}
