// Recording fakes of the model's two interfaces.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/economie_types.h"
#include "model/etat_exemple.h"
#include "model/host.h"
#include "model/monde.h"
#include "model/terre.h"

// The election window of the installed host (the shell's globals of these
// names are its fields).
inline SFenetreElection& Fenetre() { return ModelHost().FenetreElection(); }

// Each per-object monthly call is logged as its name followed by the number, so EtatRunMois(3)
// becomes "Etat3". MondeRunAn is logged as "MondeAn". Tests can then compare the order of calls.
struct FakeMonde : IModelMonde {
  std::vector<std::string> appels;
  bool lois[100][31] = {};
  bool joueur[31] = {};
  double points[31] = {};
  std::vector<std::pair<int, int>> types;
  std::vector<int> vies, montees;

  void note(const char* quoi, int n) { appels.push_back(std::string(quoi) + std::to_string(n)); }
  void RunRecherche(int e) override { note("Rech", e); }
  void EtatRunMois(int e) override { note("Etat", e); }
  void GouvernementRunMois(int a) override { note("Gouv", a); }
  void RevendicateurRunMois(int a) override { note("Rev", a); }
  void PaysRunMois(int p) override { note("Pays", p); }
  void PresidenceRunMois(int p) override { note("Pres", p); }
  void EspionnageRunMois(int a) override { note("Esp", a); }
  void MondeRunAn() override { appels.push_back("MondeAn"); }
  bool LoiEnVigueur(int loi, int etat) override { return lois[loi][etat]; }
  bool EtatJoueur(int e) override { return joueur[e]; }
  // Scans the first-state table from the last country down. For state 17, premier[4] = 28 and
  // premier[3] = 20 are too high, and premier[2] = 15 fits, so the result is country 2. Only a
  // negative state gives -1.
  int PaysDeEtat(int e) override {
    static const int premier[5] = {0, 6, 15, 20, 28};
    for (int p = 4; p >= 0; --p)
      if (e >= premier[p]) return p;
    return -1;
  }
  // Country ranges: 0 is states 0 to 5, 1 is 6 to 14, 2 is 15 to 19, 3 is 20 to 27, and 4 is 28 to
  // 30. This is the same split EtatExemple uses. p must lie in 0 to 4.
  int PremierEtat(int p) override {
    static const int t[5] = {0, 6, 15, 20, 28};
    return t[p];
  }
  int DernierEtat(int p) override {
    static const int t[5] = {5, 14, 19, 27, 30};
    return t[p];
  }
  double GetPointsRecherche(int e) override { return points[e]; }
  void SetPointsRecherche(int e, double v) override { points[e] = v; }
  void RendreTypeDisponible(int p, int t) override { types.emplace_back(p, t); }
  void AllongerVie(int e) override { vies.push_back(e); }
  void EtatMonteeDesEaux(int e) override { montees.push_back(e); }
  // Fixed posts from the arguments alone. Exploitation type 13 gives post 2, and grand work 7
  // gives post 15 + 2 = 17.
  int PosteExploitation(int, int type) override { return type % 11; }
  int PosteGrandTravail(int, int n) override { return 15 + n % 5; }
  std::map<int, CVille> villeProche, capitaleEtat, capitalePays;
  bool VilleProche(int e, int32_t, CVille& v) override { return Trouver(villeProche, e, v); }
  bool VilleCapitaleEtat(int e, CVille& v) override { return Trouver(capitaleEtat, e, v); }
  bool CapitalePays(int p, CVille& v) override { return Trouver(capitalePays, p, v); }
  // The returned pointer is into a static string that the next call to the same function rewrites.
  const char* NomEtat(int e) override {
    static std::string n;
    n = "Etat" + std::to_string(e);
    return n.c_str();
  }
  const char* NomPays(int p) override {
    static std::string n;
    n = "Pays" + std::to_string(p);
    return n.c_str();
  }
  // The sample world's laws, group shares and country tables; no group
  // weighs on needs or wishes, no election runs.
  float ValeurLoi(int loi, int) override { return LoiExemple(loi).Valeur; }
  float PoidsLoi(int loi) override { return LoiExemple(loi).Poids; }
  float CoefBesoin(int, int) override { return 1.0f; }
  // Product 7 is never wished. Every other product has a wish of 0.02.
  float Envie(int, int produit) override { return produit == 7 ? 0.0f : 0.02f; }
  float Representativite(int groupe, int etat) override { return RepresentativiteExemple(groupe, etat); }
  int PolitiqueRevendicateur(int) override { return 0; }
  int ReligionRevendicateur(int) override { return 0; }
  int PolitiqueGouvernement(int) override { return 0; }
  void ElectionRunMois(int) override {}
  float OrientationPolitique(int) override { return 0; }
  float OrientationReligieuse(int) override { return 0; }
  bool ModeleExplo(int pays, int type, SModeleExplo& m) override {
    // On a bad country or type it returns false and leaves m as it was. The sample model does not
    // vary by country.
    if (pays < 0 || pays >= NB_PAYS || type < 0 || type >= NB_TYPES_EXPLO) return false;
    m = TypesExploExemple()[type];
    return true;
  }
  bool ModeleBat(int pays, int genre, SModeleBat& m) override {
    if (pays < 0 || pays >= NB_PAYS || genre < 0 || genre >= NB_TYPES_BAT) return false;
    m = TypesBatExemple()[genre];
    return true;
  }
  bool UniteUrbaine(int pays, SUniteUrbaine& u) override {
    if (pays < 0 || pays >= NB_PAYS) return false;
    u = UniteUrbaineExemple();
    return true;
  }
  void SetVieillissementPays(int, bool) override {}
  // On a hit it copies the stored city into v. On a miss v is untouched and the result is false.
  static bool Trouver(const std::map<int, CVille>& m, int k, CVille& v) {
    auto it = m.find(k);
    if (it == m.end()) return false;
    v = it->second;
    return true;
  }
};

struct FakeHost : IModelHost {
  std::vector<std::string> appels;
  int32_t runFlags = 0;
  bool modal = false, dialogue = false;
  int stopApres = -1;  // RunEventMois returns 1 on this call (0-based)
  int nbEventMois = 0;
  std::vector<int> journaux;
  bool curseurNormal = true;
  int niveau = 0;
  SFenetreElection fenetre;
  bool etatsSelect[31] = {};
  bool CurseurCarteNormal() override { return curseurNormal; }
  int Niveau() override { return niveau; }
  SFenetreElection& FenetreElection() override { return fenetre; }
  bool EtatSelectionne(int e) override { return etatsSelect[e]; }

  bool Modal() override { return modal; }
  int32_t GetRunFlags() override { return runFlags; }
  bool DialogueOuvert() override { return dialogue; }
  void AfficherJour(const char* t) override { appels.push_back(std::string("Jour:") + t); }
  void AfficherAnnee(const char* t) override { appels.push_back(std::string("Annee:") + t); }
  void ChooseFli() override { appels.push_back("ChooseFli"); }
  void RunEventAn() override { appels.push_back("EventAn"); }
  // Counts every call and returns 1 only when the 0-based call number equals stopApres. For
  // example, stopApres = 2 makes the third call return 1. The default -1 never matches.
  int RunEventMois() override { return nbEventMois++ == stopApres ? 1 : 0; }
  void UpdateDialog() override { appels.push_back("UpdateDialog"); }
  void UpdateMap() override { appels.push_back("UpdateMap"); }
  void Update_Dispo_info() override { appels.push_back("Dispo"); }
  void UpdateStatis() override { appels.push_back("Statis"); }
  void Updateinfo6() override { appels.push_back("info6"); }
  void Updatethermometre5() override { appels.push_back("thermo5"); }
  void Journal(int e) override { journaux.push_back(e); }
};

// Installs the fakes for the life of a test.
struct AvecFakes {
  // The fakes are declared before the saved pointers, so they exist when the constructor installs
  // them. The destructor body restores the previous interfaces before the fakes are destroyed.
  FakeMonde monde;
  FakeHost host;
  IModelMonde* ancienMonde;
  IModelHost* ancienHost;
  AvecFakes() : ancienMonde(SetModelMonde(&monde)), ancienHost(SetModelHost(&host)) {}
  ~AvecFakes() {
    SetModelMonde(ancienMonde);
    SetModelHost(ancienHost);
  }
};
