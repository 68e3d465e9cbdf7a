// Fakes for the persons and advisers: a recording world (IActeurMonde), a
// dialogue driver behind IModelHost, and a fixture that builds the four
// advisers as the game's globals.
#pragma once

#include <gtest/gtest.h>

#include <compat/crt.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "model/acteur.h"
#include "model/acteur_monde.h"
#include "model/espionnage.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/presidence.h"
#include "model/revendicateur.h"

// A recording world for the advisers. Holdings and tables are plain fields the test fills. Each
// action that would change the world is appended to appels as a string, so a test can compare the
// exact sequence. War sides and relations are stored, so the getters read back what the setters
// wrote.
struct FakeActeurMonde : IActeurMonde {
  bool paysJoueur[5] = {};
  bool etatJoueur[31] = {};
  bool president = false;
  int dispo = 5;  // answered by the dialogue host (DispoJoueur)
  std::map<std::pair<int, int>, float> valeurs;  // (subject, actor)
  float repr[31][11] = {};
  uint8_t relations[5][5] = {};
  float force[5] = {};
  int attaquant = -1, cible = -1;
  bool guerre = false;
  std::vector<std::string> appels;

  void note(std::string s) { appels.push_back(std::move(s)); }
  bool PaysJoueur(int p) override { return p >= 0 && p < 5 && paysJoueur[p]; }
  bool EtatJoueur(int e) override { return e >= 0 && e < 31 && etatJoueur[e]; }
  bool President() override { return president; }
  // Walks countries from the last down and returns the first whose first state is not above e. For
  // example, e = 17 skips 28 and 20 and stops at 15, giving country 2. Anything outside 0..30
  // gives -1.
  int PaysDeEtat(int e) override {
    static const int premier[5] = {0, 6, 15, 20, 28};
    if (e < 0 || e >= 31) return -1;
    for (int p = 4; p >= 0; --p)
      if (e >= premier[p]) return p;
    return -1;
  }
  int CapitalePays(int p) override {
    static const int t[5] = {1, 7, 16, 23, 28};
    return p >= 0 && p < 5 ? t[p] : 0;
  }
  // PremierEtat and DernierEtat index without a range check, so p must be 0..4. CapitalePays
  // instead returns 0 for any other p.
  int PremierEtat(int p) override {
    static const int t[5] = {0, 6, 15, 20, 28};
    return t[p];
  }
  int DernierEtat(int p) override {
    static const int t[5] = {5, 14, 19, 27, 30};
    return t[p];
  }
  const char* NomEtat(int) override { return "Valmorée"; }
  const char* NomPays(int p) override {
    static const char* const n[5] = {"Arvanie", "Brenlande", "Castrovie", "Dormance", "Estaurie"};
    return p >= 0 && p < 5 ? n[p] : "?";
  }
  float GetValeurSujet(uint16_t s, int a) override {
    auto it = valeurs.find({s, a});
    return it == valeurs.end() ? std::numeric_limits<float>::quiet_NaN() : it->second;  // no test holds
  }
  float GetRepresentativite(int a, int g) override { return a >= 0 && a < 31 && g >= 0 && g < 11 ? repr[a][g] : 0; }
  // std::to_string prints a float with six decimals, so NewGreve(2, 0.25f) records
  // "Greve2:0.250000", the exact form the tests compare against.
  void NewGreve(int e, float v) override { note("Greve" + std::to_string(e) + ":" + std::to_string(v)); }
  void NewManif(int e, float v) override { note("Manif" + std::to_string(e) + ":" + std::to_string(v)); }
  void NewEmeute(int e, float v) override { note("Emeute" + std::to_string(e) + ":" + std::to_string(v)); }
  void GererScience(int e) override { note("Science" + std::to_string(e)); }
  void GererDechets(int e) override { note("Dechets" + std::to_string(e)); }
  void GererMiseAJourExploit(int e) override { note("MAJ" + std::to_string(e)); }
  // Relations and spy force are indexed directly, so both country arguments must be 0..4.
  uint8_t GetRelation(int p, int a) override { return relations[p][a]; }
  void SetRelation(int p, int a, uint8_t v) override { relations[p][a] = v; }
  void AddConflit(int p, int e) override { note("AddConflit" + std::to_string(p) + "," + std::to_string(e)); }
  void DelConflit(int p, int a) override { note("DelConflit" + std::to_string(p) + "," + std::to_string(a)); }
  float GetForceEspion(int p) override { return force[p]; }
  // TerminerGuerre only lowers guerre. PaysAttaquant and PaysCible still report the last war's
  // sides afterwards.
  void DebuterGuerre(int a, int c) override {
    attaquant = a;
    cible = c;
    guerre = true;
  }
  void TerminerGuerre() override { guerre = false; }
  int PaysAttaquant() override { return attaquant; }
  int PaysCible() override { return cible; }
  void RechercheAssassiner(int e, CPerso*) override { note("RechercheAssassiner" + std::to_string(e)); }
};

// The dialogue driver as the model sees it: one dialogue at a time; the
// test plays the script's part by writing the answer into _vava and
// ending it in the driver's order.
struct FakeDialogue : FakeHost {
  // Every override below dereferences this, so it must be set before the model calls the host.
  // AvecConseillers sets it in its constructor.
  FakeActeurMonde* acteurs = nullptr;  // its availability and call record
  int DispoJoueur() override { return acteurs->dispo; }
  void SelectionnerDialogue() override { acteurs->note("SelectionnerDialogue"); }
  void AvisUrgent() override { acteurs->note("AvisUrgent"); }
  void OuvrirDialogueTraite() override { acteurs->note("OuvrirDialogueTraite"); }
  void ReponseTraiteDia(int p, int g, int f) override {
    acteurs->note("ReponseTraiteDia" + std::to_string(p) + "," + std::to_string(g) + "," + std::to_string(f));
  }

  // occupe enforces one dialogue at a time. StartDialogue sets it and Terminer clears it.
  // refuserScript makes every start fail, as if the script could not run.
  bool occupe = false;
  bool refuserScript = false;
  SRequete courante;
  std::vector<SRequete> debuts;
  std::vector<uint8_t> vavaAuDebut;

  // Returns 0 and records nothing when busy or refused. On success it keeps the request as
  // courante, appends a copy to debuts, and snapshots the whole _vava block as the model left it
  // when the dialogue began.
  int StartDialogue(SRequete* r) override {
    if (occupe || refuserScript) return 0;
    courante = *r;
    debuts.push_back(*r);
    vavaAuDebut.assign(_vava, _vava + TAILLE_VAVA);
    occupe = true;
    return 1;
  }
  // The script's answer, then the end sequence of the driver.
  void Terminer(uint16_t flags, uint16_t delai, uint8_t resultat) {
    // The answer is written before the presidency is called, so anything it reads from _vava is
    // this answer and not a leftover.
    VavaEcrire16(VAVA_FLAGS, flags);
    VavaEcrire16(VAVA_DELAI, delai);
    VavaEcrire8(VAVA_RESULTAT, resultat);
    occupe = false;
    pPresidence->RecevoirReponse();
    pPresidence->DelRequete(courante);
    // The espionage adviser may not be installed, hence the null check before it analyses the
    // request's person.
    if (pEspionnage) pEspionnage->AnalyserPerso(CPerso::DeId(courante.Perso()));
  }
};

// The four advisers as globals, the fakes installed, the clock at the
// start of 2000, the generator seeded.
struct AvecConseillers {
  FakeMonde monde;
  FakeDialogue dialogue;
  FakeActeurMonde acteurs;
  IModelMonde* ancienMonde;
  IModelHost* ancienHost;
  IActeurMonde* ancienActeurs;
  // The fixture owns the advisers; the globals set in the constructor only borrow them.
  std::unique_ptr<CPresidence> presidence = std::make_unique<CPresidence>();
  std::unique_ptr<CGouvernement> gouvernement = std::make_unique<CGouvernement>();
  std::unique_ptr<CRevendicateur> revendicateur = std::make_unique<CRevendicateur>();
  std::unique_ptr<CEspionnage> espionnage = std::make_unique<CEspionnage>();

  AvecConseillers()
      : ancienMonde(SetModelMonde(&monde)), ancienHost(SetModelHost(&dialogue)), ancienActeurs(SetActeurMonde(&acteurs)) {
    dialogue.acteurs = &acteurs;
    pPresidence = presidence.get();
    pGouvernement = gouvernement.get();
    pRevendicateur = revendicateur.get();
    pEspionnage = espionnage.get();
    cHorloge = CHorloge();
    cJournal = CJournal();
    std::memset(_vava, 0, sizeof _vava);
    // A fixed seed makes every random draw by the advisers repeat from run to run.
    compat::rt_srand(1);
  }
  ~AvecConseillers() {
    // The globals are cleared in the destructor body, which runs before the unique_ptr members
    // destroy the advisers, so no global is left pointing at a freed adviser.
    pPresidence = nullptr;
    pGouvernement = nullptr;
    pRevendicateur = nullptr;
    pEspionnage = nullptr;
    SetModelMonde(ancienMonde);
    SetModelHost(ancienHost);
    SetActeurMonde(ancienActeurs);
  }
  // Requests built from ministers, as AvecRequete does, need this call first.
  void Naitre() {
    presidence->Naitre();
    gouvernement->Naitre();
    revendicateur->Naitre();
    espionnage->Naitre();
  }
  // Moves the clock by adding days directly, with nothing else run. For example, with Echeance 10,
  // Jours(9) leaves a follow-up pending and one more day makes it due.
  void Jours(int n) { cHorloge.NbJours += n; }
};

// A request of an adviser's person.
inline SRequete Requete(uint16_t sujet, const CPerso& p, uint8_t type, uint16_t flags = REQ_CONSEILLER) {
  // Fields not set here keep SRequete's own defaults. The person is stored by id, not by
  // reference.
  SRequete r;
  r.Sujet = sujet;
  r.Flags = flags;
  r.SetPerso(p.GetId());
  r.Type = type;
  return r;
}
