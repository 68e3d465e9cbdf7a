// CElection: the election record of one actor (states 0-30, countries
// 31-35).  It counts down the years to the next election, keeps a snapshot
// of the actor's programme values taken when the election is called, and
// scores an election from the objectives met since, the campaign set in the
// election panel and the representativeness of the programme's party and
// religion.  Saved as a 254-byte record of the fields below, in their order
// (its table of fields, with the offsets, is in election.cpp).
//
// What an election needs of the states, countries and groups comes through
// IElectionMonde (the game's implementation forwards to the global objects;
// tests install a fake).  The election window, with the programme the
// player sets and the selection, is the shell's (IModelHost::FenetreElection).
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

#include "model/host.h"
#include "model/monde_tables.h"

namespace model {
struct SDisposition;
}

constexpr int NB_ELECTIONS = NB_ETATS + NB_PAYS;  // 36
constexpr int TAILLE_ELECTION = 254;
constexpr int NB_LIGNES_PROG = 22;  // programme lines (GetElec...)
constexpr float SEUIL_ELECTION = 0.42f;
constexpr int DUREE_MANDAT = 10;

constexpr int TELEX_DEFAITE = 115;
constexpr int TELEX_VICTOIRE = 116;
constexpr int TELEX_COUP_REUSSI = 117;
constexpr int TELEX_COUP_ECHOUE = 118;
constexpr int TELEX_COMPTE_A_REBOURS = 119;

// Programme lines (slots of tElec): 0 production at the start, 1 production,
// 2-5 the four production groups, 6 taxes, 7 pollution, 8 research,
// 9 defence, 10 wages, 11 services at the start, 12 services, 13-17 health,
// culture, education, administration, infrastructure, 18 population,
// 19 trade balance, 20 state budget, 21 debt.

// What an election asks of the rest of the world.
struct IElectionMonde {
  virtual ~IElectionMonde() = default;
  // Programme line 0-21 of an actor at its present value (GetElec...(0)).
  virtual double Programme(int acteur, int ligne) = 0;
  virtual int Politique(int acteur) = 0;  // CRevendicateur::GetPolitique
  // Share of group 0-4 (parties 0-2, religions 3-4) in an actor.
  virtual float Representativite(int acteur, int groupe) = 0;
  // The opposing candidate's name: the claimant of a party in a state.
  virtual const char* NomCandidat(int etat, int parti) = 0;
  // A state's economic weight (its last year's production).
  virtual double PoidsEtat(int etat) = 0;
  // A country's military force (CPays::GetForceMilitaire).
  virtual float FigurePays(int pays) = 0;
  // tRelation[vers] of a country.
  virtual uint8_t RelationPays(int pays, int vers) = 0;
  // A party's name in the result telexes (ttParti).
  virtual const char* NomParti(int parti);
  // The won programme's laws take effect in the selected state
  // (AppliquerLois (NumEtatSelect)).
  virtual void AppliquerLois();
};
IElectionMonde& ElectionMonde();
IElectionMonde* SetElectionMonde(IElectionMonde* monde);  // null: the game's

class CElection {
 public:
  explicit CElection(int acteur);

  static const model::SDisposition kDisposition;

  void RunAn();
  void RunMois();
  int ElectionInterne();
  int ElectionExterne();
  int IsElectionPossible() const;  // 0 possible, 2 not
  int GetNewDuree() const;
  static void ResetPeriodeElectoral();
  void Candidat();
  void ChooseCandidat();
  const char* GetCandidat() const;

  // Evaluation steps.
  void RecupCampagne();
  float EvalCampagne();
  float EvalObjectifs();
  float EvalObjectifsPays();
  void EvalPolitique();
  float EvalRepresentativite();
  float EvalRepresentativitePays();
  void BackupOldElecData();
  void BackupOldElecPaysData();

  bool EstPays() const { return NumActeur >= ACTEUR_PAYS; }

  // --- the saved record ---
  int32_t NumActeur = 0;
  uint8_t PremierMandat = 1;
  uint8_t Externe = 0;
  int32_t Duree = DUREE_MANDAT;  // years to the next election
  int32_t Blocage = DUREE_MANDAT;
  uint8_t tPoids[NB_PROGRAMME] = {};
  float tPenchant[5] = {};  // parties 0-2, religions 0-1
  int32_t PartiAuPouvoir = 0;
  int32_t PartiProgramme = 0;
  int32_t ReligionProgramme = 0;  // group 3 or 4
  float AxePolitique = 0;
  float AxeReligieux = 0;
  float Score = 0;  // representativeness, then total
  float ScoreObjectifs = 0;
  float ScoreCampagne = 0;
  int32_t PartiCandidat = 0;
  int32_t ObjectifDefense = 0;  // the eighth objective met
  int32_t DefensePlus = 0;      // item 8 change >= 10
  double tSauve1[6] = {};       // lines 1-6
  int32_t SauvePollution = 0;   // line 7
  double tSauve2[4] = {};       // lines 8, 9, 10, 12
  double tSauve3[5] = {};       // lines 13-17
  double tSauve4[4] = {};       // lines 18-21

 private:
  void Sauver(int acteur);
  float Objectifs(int acteur);
  int Noter(float total);
};

extern CElection* ptElection[NB_ELECTIONS];
// Builds (or rebuilds) the 36 records, and frees them.
void CreerElections();
void DetruireElections();
