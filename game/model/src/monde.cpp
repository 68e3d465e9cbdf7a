// The game's implementation of IModelMonde and the installed host.
//
// The classes of the states, countries, persons and world plug in here as
// they come; until then their monthly runs do nothing.  Research forwards to
// ptRecherche. 
#include "model/monde.h"

#include "model/host.h"
#include "model/monde_tables.h"
#include "model/recherche.h"

namespace {

class CModelMonde final : public IModelMonde {
 public:
  void RunRecherche(int etat) override {
    if (etat >= 0 && etat < NB_ETATS && ptRecherche[etat]) ptRecherche[etat]->RunRecherche();
  }
  void EtatRunMois(int) override {}
  void GouvernementRunMois(int) override {}
  void RevendicateurRunMois(int) override {}
  void PaysRunMois(int) override {}
  void PresidenceRunMois(int) override {}
  void EspionnageRunMois(int) override {}
  void MondeRunAn() override {}
  bool LoiEnVigueur(int, int) override { return false; }
  bool EtatJoueur(int) override { return false; }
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
  bool CapitalePays(int, CVille&) override { return false; }
  const char* NomEtat(int etat) override { return etat >= 0 && etat < NB_ETATS ? ttEtat[etat] : ""; }
  const char* NomPays(int pays) override { return pays >= 0 && pays < NB_PAYS ? ttPays[pays] : ""; }
};

CModelMonde g_monde;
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
