// The game's implementations of IModelMonde and IPaysEtats, and the
// installed host.
//
// The classes of the states, countries, persons and world plug in here as
// they come; until then their monthly runs do nothing.  Research forwards to
// ptRecherche, the countries to ptPays, the world to pMonde.
#include "model/monde.h"

#include "model/espionnage.h"
#include "model/gouvernement.h"
#include "model/host.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/pays.h"
#include "model/pays_etats.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "model/revendicateur.h"

namespace {

class CModelMonde final : public IModelMonde {
 public:
  void RunRecherche(int etat) override {
    if (etat >= 0 && etat < NB_ETATS && ptRecherche[etat]) ptRecherche[etat]->RunRecherche();
  }
  void EtatRunMois(int) override {}
  void GouvernementRunMois(int acteur) override {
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
  void MondeRunAn() override {
    if (pMonde) pMonde->RunAn();
  }
  bool LoiEnVigueur(int, int) override { return false; }
  bool EtatJoueur(int etat) override { return etat >= 0 && etat < NB_ETATS && tEtatJoueur[etat]; }
  int PaysDeEtat(int etat) override {
    for (int p = 0; p < 5; ++p)
      if (etat >= tNumEtat[p][0] && etat <= tNumEtat[p][1]) return p;
    return -1;
  }
  int PremierEtat(int pays) override { return pays >= 0 && pays < 5 ? tNumEtat[pays][0] : 0; }
  int DernierEtat(int pays) override { return pays >= 0 && pays < 5 ? tNumEtat[pays][1] : -1; }
  double GetPointsRecherche(int) override { return 0; }
  void SetPointsRecherche(int, double) override {}
  void RendreTypeDisponible(int, int) override {}
  void AllongerVie(int) override {}
  void EtatMonteeDesEaux(int) override {}
  int PosteExploitation(int) override { return 19; }
  int PosteGrandTravail(int) override { return 19; }
  bool VilleProche(int, int32_t, CVille&) override { return false; }
  bool VilleCapitaleEtat(int, CVille&) override { return false; }
  bool CapitalePays(int pays, CVille& ville) override {
    return pays >= 0 && pays < NB_PAYS && ptPays[pays] && ptPays[pays]->GetCapitale(ville);
  }
  const char* NomEtat(int etat) override { return etat >= 0 && etat < NB_ETATS ? ttEtat[etat] : ""; }
  const char* NomPays(int pays) override { return pays >= 0 && pays < NB_PAYS ? ttPays[pays] : ""; }
};

// The states, their population and elections: the neutral answers of
// IPaysEtats until those classes are plugged in here.
class CPaysEtatsJeu final : public IPaysEtats {
 public:
  int StatutOperationEspion(int pays, int operation) override {
    if (!pEspionnage || pays < 0 || pays >= NB_PAYS || operation < 0 || operation >= 3) return 0;
    return pEspionnage->Operations[pays][operation].Statut;
  }
};

CModelMonde g_monde;
CPaysEtatsJeu g_etats;
IPaysEtats* g_etats_installe = &g_etats;
IModelMonde* g_installe = &g_monde;
IModelHost g_host_vide;
IModelHost* g_host = &g_host_vide;

}  // namespace

IModelMonde& ModelMonde() { return *g_installe; }
IModelMonde* SetModelMonde(IModelMonde* monde) {
  IModelMonde* ancien = g_installe;
  g_installe = monde ? monde : &g_monde;
  return ancien;
}

IModelHost& ModelHost() { return *g_host; }
IModelHost* SetModelHost(IModelHost* host) {
  IModelHost* ancien = g_host;
  g_host = host ? host : &g_host_vide;
  return ancien;
}

IPaysEtats& PaysEtats() { return *g_etats_installe; }
IPaysEtats* SetPaysEtats(IPaysEtats* etats) {
  IPaysEtats* ancien = g_etats_installe;
  g_etats_installe = etats ? etats : &g_etats;
  return ancien;
}

int IPaysEtats::RechercheSave(int etat, HANDLE h) {
  return etat >= 0 && etat < NB_ETATS && ptRecherche[etat] ? ptRecherche[etat]->Save(h) : 0;
}
int IPaysEtats::RechercheLoad(int etat, HANDLE h) {
  return etat >= 0 && etat < NB_ETATS && ptRecherche[etat] ? ptRecherche[etat]->Load(h) : 0;
}
int IPaysEtats::StatutInvention(int recherche, int invention) {
  if (recherche < 0 || recherche >= NB_ETATS || !ptRecherche[recherche]) return 0;
  if (invention < 0 || invention >= NB_INVENTIONS) return 0;
  return ptRecherche[recherche]->tInvention[invention].Etat();
}
int IPaysEtats::NouveauBrevet(int recherche) {
  return recherche >= 0 && recherche < NB_ETATS && ptRecherche[recherche] ? ptRecherche[recherche]->GetNewBrevet()
                                                                          : -1;
}
