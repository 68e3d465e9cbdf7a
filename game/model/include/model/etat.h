// CEtat: one of the 31 states, with its population (CGens), its accounts
// (CCompta) and its four land tables (cities, parcels, exploitations,
// building sites); its saved record, lifecycle and economy.
//
// The saved record is 1,318 bytes of the fields below, in their order; its
// table of fields (kChampsEtat, with the offsets) is in etat.cpp.  Pointer
// slots are written 0 and never read back.  The best city of the last
// monthly rating is kept as its parcel key (MeilleureVille), looked up again
// when needed: its slot is written 0.
#pragma once

#include <cstdint>
#include <memory>

#include <compat/bytes.h>
#include <compat/wintypes.h>

#include "model/compta.h"
#include "model/economie_types.h"
#include "model/etat_terres.h"
#include "model/gens.h"
#include "model/journal.h"
#include "model/parcelle.h"
#include "model/terre.h"

class CTableLong;
class CPays;
namespace model {
struct SDisposition;
}

constexpr int TAILLE_ETAT = 1318;
constexpr int NB_FACTEURS_PROD = 28;
constexpr int NB_SECTEURS_RECHERCHE = 4;
// At most this many records in a land table read from a file (one per
// parcel of the grid).
constexpr uint32_t MAX_RECORDS_TABLE = 259200;
constexpr int32_t AUCUNE_VILLE = -1;

// Building-kind rating weights of NoteVilles.
extern const uint8_t tNoteBatiment[13];
// Product telexes by month (255 = none).
extern const uint8_t tTelexProduit[12][2];

struct SEmploi {
  int32_t Besoin = 0;  // work needed
  float Part = 0;      // share of it that can be filled
};
struct SNbConst {
  float Nombre = 0;
  float Efficacite = 0;
};
struct SSalaireVoulu {
  float Salaire = 0;
  float Pourcent = 100.0f;
};

class CEtat {
 public:
  // Creates the accounts and the population; the table slots always start
  // empty.  Reset runs when no error is pending.
  CEtat(int32_t numEtat, int32_t numPays, CPays* pays);
  ~CEtat();
  CEtat(const CEtat&) = delete;
  CEtat& operator=(const CEtat&) = delete;

  void Reset();
  int Save(HANDLE hFile);
  int Load(HANDLE hFile);
  // The record alone (1,318 bytes); a read keeps the live pointers, the
  // tables and the best city.
  static const model::SDisposition kDisposition;
  // The whole block: record, four tables, population, accounts.  LireBloc
  // checks every count before allocating and changes nothing on failure.
  bool EcrireBloc(compat::ByteWriter& w) const;
  bool LireBloc(compat::ByteReader& r);
  void InitGeo();
  void InitialisationDeDataDeRb();

  float GetOrientationPolitique();
  float GetOrientationReligieuse();
  void DeclarerGuerre(int pays);
  void CessezLeFeu(int pays);

  // --- politics, war and the sea level (etat_politique.cpp) ---
  // The damage of a strike (kind 0-2) of a force on a branch (0 land,
  // 1 sea, 2 air); returns the part of the force the defence absorbed.
  float Attaque(int frappe, float force, int arme);
  void GagneEtat() {}  // does nothing: the world's gains reach IPaysEtats::EtatGagneEtat instead, which does nothing either
  // The open election's result, and the two answers to a lost
  // re-election: they act on the election globals, not on this state.
  void Election();
  void CoupEtatOui();
  void CoupEtatNon();
  // Drops the land the flooded map puts under water.  When the last city
  // drowns the state has no capital (CaseCapitale = AUCUNE_VILLE).
  void MonteeDesEaux();
  // The yearly drift of the party and religion shares (a held state).
  // The exports are compared with last year's (by default the accounts'
  // copy; the year end passes the value it had before its reset).
  void EvolutionGroupe();  // not called by the game: the year end passes last year's exports (below)
  void EvolutionGroupe(double exportAnneeAn);

  // Election-programme lines (tElec, in this order).
  double GetElecProductionStart();
  double GetElecProduction(double c);
  double GetElecProdResNat(double c);
  double GetElecProdAgr(double c);
  double GetElecProdIndu(double c);
  double GetElecProdEner(double c);
  double GetElecTaxes(double c);
  double GetElecPollution(double c);
  double GetElecRecherche(double c);
  double GetElecDefense(double c);
  double GetElecSalaires(double c);
  double GetElecVillesStart();
  double GetElecVilles(double c);
  double GetElecSante(double c);
  double GetElecCulture(double c);
  double GetElecEducation(double c);
  double GetElecAdministration(double c);
  double GetElecInfrastructures(double c);
  double GetElecDemographie(double c);
  double GetElecImportExport(double c);
  double GetElecBudgetEtat(double c);
  double GetElecDette(double c);

  // --- economy ---
  // An exploitation kind of the state's country (false off range or
  // without a country).
  bool TypeExplo(int type, SModeleExplo& m) const;
  void RunMois();
  void RunAn();
  void Production();
  void Embauche();
  void MiseAJourBudget();
  void CompteRegion();
  float CalcBesoinTrav();
  void NoteVilles();
  void Vieillir();
  void Bilan();
  void CalcPrixUC();
  double GetDepenseVilles() const;
  double GetDepenseVillesAnneeEnCours() const;
  double GetDepenseRecherche(int secteur) const;
  void SetRecherche(int secteur, float w);
  float GetTVA(int item) const;
  int32_t GetSalaireMoyen() const;
  float GetProductivite(int secteur) const;
  uint32_t GetNbGens(int cat) const;
  float GetFourniBat(int genre) const;
  int IsDesequilibre() const;
  float GetNbNatal(float taux) const;
  float GetRationnement(int code) const;
  int GetProdManquant(int type) const;
  int GetEmploiManquant(int type) const;

  // Figures the population reads.
  float ChargeVilles() const;        // mean city load
  double PersonnesVille(const CVille& v) const;  // persons of the city and its parcels
  double HabitantsVille(const CVille& v) const;  // the same in thousands
  float GetValeurSujet(int sujet);   // adviser subject figures (unrest module)
  float ValeurPopulation(int k);     // a figure of the population record (subjects)
  float ValeurSujetEtat(int n);      // the subjects' table of values of group 2
  bool Invention(int n) const;       // invention n applied in this state
  float Loi(int n) const;            // this state's value of law n
  bool LoiEnVigueur(int n) const { return Loi(n) != 0; }
  bool Joueur() const;

  // --- land (etat_terres.cpp) ---
  int32_t GetNbHabitParc(int32_t parcelle);
  uint16_t IsChantier(int32_t parcelle);
  int IsAmenage(int32_t parcelle);  // not called by the game: for a land planner asking if a cell is built on
  int GetNbChantierExplo(int k);
  // Copies of records; false when none.
  bool GetChantierBat(int code, CChantier& out);
  bool GetConstProx(int32_t parcelle, CConst& out, uint32_t* distance = nullptr);  // the game asks only for cities (GetVilleProx)
  bool GetVilleProx(int32_t parcelle, CVille& out, uint32_t* distance = nullptr);
  bool GetExploRegion(int groupe, int32_t parcVille, CConst& out);  // not called by the game: a city's exploitation of a group
  bool GetExploHasard(int bas, int haut, CConst& out);
  // Not called by the game (its sites add their records themselves): for a
  // map editor or a scenario that places records on a free cell.
  CParcel NewParcel(int32_t parcelle);
  CConst NewExplo(int32_t parcelle);
  CVille NewVille(int32_t parcelle);
  void NewChantier(const CChantier& site);
  void DelChantier(const CChantier& site);
  // Hires for the site record at that index of tChantiers.
  void EmbaucheChantier(int32_t index, int n);
  void InitChantierCour(uint16_t code, int age, int32_t parcelle);
  void RunChantier();  // the monthly progress of all sites (from RunMois)
  int32_t GetNbUCUrban(int32_t parcelle);
  int GrandChantier(const CVille* ville, int32_t parcelle, const uint16_t* types, int reutiliser);
  void ActionsSousTraitance(const CVille& ville, CEtat& modele);
  // Not called by the game: the moves of population shares a state's year
  // could make between its cities and between its parcels.
  void MigrerVilles();
  void MigrerParcelles();
  int IsExploitPossible(int type, int32_t parcelle, uint32_t masque);
  int GetListeConst();
  STache* GetListeTache(STache* out, int type);
  void GetInfoParc(SFenetreParc& fenetre);
  // What the country's record of a kind tells of its exploitation's lines.
  SFaitsExplo FaitsExplo(int type) const;
  int GetImgWinParc();  // not called by the game: the parcel window draws its own picture
  const char* GetTitreParc();

  // --- unrest and computer management (etat_troubles.cpp, etat_ordinateur.cpp) ---
  void NewGreve(float niveau);
  void NewManif(float niveau);
  void NewEmeute(float niveau);
  void GererScience();
  void GererDechets();
  void GererMiseAJourExploit();

  CGens* Gens() const { return pGens; }
  CCompta* Compta() const { return pCompta; }
  CTableLong* Villes() const { return tVilles; }
  CTableLong* ParcellesT() const { return tParcelles; }
  CTableLong* Exploitations() const { return tExploitations; }
  CTableLong* ChantiersT() const { return tChantiers; }
  ITerresEtat& Terres() { return cTerres; }
  // The best-rated city of the last rating (false when none).
  bool GetMeilleureVille(CVille& ville) const;

  // --- the saved record, in file order ---
  int32_t NumEtat = 0;
  int32_t NumPays = 0;
  CGens* pGens = nullptr;                 // pointer slot
  CCompta* pCompta = nullptr;             // pointer slot
  CPays* pPays = nullptr;                 // pointer slot
  int32_t MeilleureVille = AUCUNE_VILLE;  // pointer slot, written 0 (holds the live key)
  int32_t CaseCapitale = 0;
  uint16_t NoteMoyenneVilles = 0;
  CTableLong* tVilles = nullptr;         // pointer slot
  CTableLong* tParcelles = nullptr;      // pointer slot
  CTableLong* tExploitations = nullptr;  // pointer slot
  CTableLong* tChantiers = nullptr;      // pointer slot
  SEmploi tEmploi[NB_CATEGORIES];
  SNbConst tNbConst[3];
  int32_t tTravailleursSecteur[NB_SECTEURS] = {};
  double PrixUC = 0;
  float tSalaire[NB_CATEGORIES] = {};
  float TauxImpot = 0;
  float TauxImpotAn = 0;
  uint8_t Octets190[4] = {};  // unnamed, kept
  float tPaieServices[5] = {};
  float tFourniBat[NB_BATIMENTS] = {};
  float tProductionSecteur[NB_SECTEURS] = {};
  float tFacteurBat[NB_BATIMENTS] = {};
  float tFacteurProd[NB_FACTEURS_PROD] = {};
  float tFacteurBatAn[NB_BATIMENTS] = {};
  float tFacteurBatVoulu[NB_BATIMENTS] = {};
  float tFacteurProdDebut[NB_FACTEURS_PROD] = {};
  float tFacteurProdAn[NB_FACTEURS_PROD] = {};
  float tPartRecherche[NB_SECTEURS_RECHERCHE] = {};
  float tPartRechercheAn[NB_SECTEURS_RECHERCHE] = {};
  float tCurseurRecherche[NB_SECTEURS_RECHERCHE] = {};
  float Coef874 = 0, Coef878 = 0;
  float TVA = 0;
  float TVAAn = 0;
  float tChiffresRegion[3] = {};  // means of the cities' network factors
  SSalaireVoulu tSalaireVoulu[NB_CATEGORIES];
  double ValeurAn = 0;  // yearly pollution made
  double ValeurAnPasse = 0;
  double Pollution = 0;
  double PollutionAn = 0;
  double PollutionOteeAn = 0;  // removed last year
  double PollutionOtee = 0;    // removed this year
  float PollutionParParcelle = 0;
  int32_t PollutionVilles = 0;
  int32_t PollutionVillesAn = 0;
  double Production1113 = 0;  // output of products 11-13
  double PointsRecherche = 0;
  double PointsRechercheMois = 0;
  double ScoreSalaires = 0;
  double ScoreImport = 0;
  double ScoreExport = 0;
  int32_t DelaiTravaux = 300;
  int32_t tGuerre[5] = {};
  float Greve = 0;
  float Manif = 0;
  float Emeute = 0;
  double tElec[NB_ELEC] = {};
  uint8_t Reserve[40] = {};

 private:
  struct CTerres final : ITerresEtat {
    CEtat* e = nullptr;
    int NumEtat() override { return e->NumEtat; }
    CTableLong& Parcelles() override { return *e->tParcelles; }
    CTableLong& Consts() override { return *e->tExploitations; }
    CTableLong& Chantiers() override { return *e->tChantiers; }
    void InitChantierCour(uint16_t code, int age, int32_t parcelle) override;
    void NewChantier(const CChantier& chantier) override;
    const char* NomTypeExplo(int type) override;
  };
  CTerres cTerres;

  void CreerTables();
  void DetruireTables();
  void BookImpot(double paye);
  bool TypeBat(int genre, SModeleBat& m) const;
  int NbVilles() const;
  int NbParcelles() const;
  // Steps that belong to the politics module, run from here.
};

extern CEtat* ptEtat[NB_ETATS];
