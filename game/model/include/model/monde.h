// The model's calls between its classes, through one interface.
//
// The clock runs the monthly and yearly work of the states, countries,
// persons and world; research, accounts and land ask questions of states,
// countries, laws and player holdings.  Those classes live behind this
// interface: the game's implementation (CModelMonde, monde.cpp) forwards to
// the global objects (ptEtat, ptPays, pPresidence, pMonde...) as they come,
// and tests install a recording fake with SetModelMonde.
#pragma once

#include <cstdint>

struct CVille;
struct SModeleExplo;
struct SModeleBat;
struct SUniteUrbaine;

struct IModelMonde {
  virtual ~IModelMonde() = default;

  // Monthly work of the clock (actor numbers: states 0-30, countries 31-35).
  virtual void RunRecherche(int etat) = 0;           // ptRecherche[etat]->RunRecherche()
  virtual void EtatRunMois(int etat) = 0;            // ptEtat[etat]->RunMois()
  virtual void GouvernementRunMois(int acteur) = 0;  // pGouvernement->RunMois(acteur)
  virtual void RevendicateurRunMois(int acteur) = 0; // pRevendicateur->RunMois(acteur)
  virtual void PaysRunMois(int pays) = 0;            // ptPays[pays]->RunMois()
  virtual void PresidenceRunMois(int pays) = 0;      // pPresidence->RunMois(pays)
  virtual void EspionnageRunMois(int acteur) = 0;    // pEspionnage->RunMois(acteur)
  virtual void MondeRunAn() = 0;                     // pMonde->RunAn()

  // Questions of the research, the telexes and the accounts.
  virtual bool LoiEnVigueur(int loi, int etat) = 0;  // sLois value for the state != 0
  virtual bool EtatJoueur(int etat) = 0;             // tEtatJoueur byte
  virtual int PaysDeEtat(int etat) = 0;              // country 0-4 of a state
  virtual int PremierEtat(int pays) = 0;             // tNumEtat first state
  virtual int DernierEtat(int pays) = 0;             // tNumEtat last state
  virtual double GetPointsRecherche(int etat) = 0;   // research points of a state
  virtual void SetPointsRecherche(int etat, double points) = 0;
  virtual void RendreTypeDisponible(int pays, int type) = 0;  // bit 17 of the type's flags
  virtual void AllongerVie(int etat) = 0;            // CGens::AllongerVie of the state
  virtual void EtatMonteeDesEaux(int etat) = 0;      // CEtat::MonteeDesEaux
  // Account items of a country's exploitation type (its product) and of a
  // public building kind (its paying service, 15-19); 19 off range.
  virtual int PosteExploitation(int pays, int type) = 0;
  virtual int PosteGrandTravail(int pays, int genre) = 0;

  // Cities and names for the map's status text (copies of the records).
  virtual bool VilleProche(int etat, int32_t parcelle, CVille& ville) = 0;  // CEtat::GetVilleProx
  virtual bool VilleCapitaleEtat(int etat, CVille& ville) = 0;  // the state's capital city
  virtual bool CapitalePays(int pays, CVille& ville) = 0;       // CPays::GetCapitale
  virtual const char* NomEtat(int etat) = 0;                    // ttEtat
  virtual const char* NomPays(int pays) = 0;                    // ttPays

  // What the states and their populations ask of laws, groups, countries
  // and elections.
  virtual float ValeurLoi(int loi, int etat) = 0;            // sLois value of the state
  virtual float PoidsLoi(int loi) = 0;                       // popularity weight of a law
  virtual float CoefBesoin(int etat, int produit) = 0;       // CEthnie::GetCoefBesoin
  virtual float Envie(int etat, int produit) = 0;            // CEthnie::GetEnvie
  virtual float Representativite(int groupe, int etat) = 0;  // group 0-10 in the state
  virtual int PolitiqueRevendicateur(int etat) = 0;          // CRevendicateur::GetPolitique: party 0-2
  virtual int ReligionRevendicateur(int etat) = 0;           // CRevendicateur::GetReligion: 0-1
  virtual int PolitiqueGouvernement(int etat) = 0;           // the first minister's politics byte
  virtual void ElectionRunMois(int etat) = 0;                // ptElection[etat]->RunMois()
  // The election's leans after EvalRepresentativite, -1..1: political
  // (party 0 to party 2) and religious (religion 0 to religion 1).
  virtual float OrientationPolitique(int etat) = 0;
  virtual float OrientationReligieuse(int etat) = 0;
  // A country's exploitation type, building kind and urban unit (CPays
  // records read with the layout of economie_types.h); false off range
  // and for a country that does not exist.
  virtual bool ModeleExplo(int pays, int type, SModeleExplo& m) = 0;
  virtual bool ModeleBat(int pays, int genre, SModeleBat& m) = 0;
  virtual bool UniteUrbaine(int pays, SUniteUrbaine& u) = 0;
  virtual void SetVieillissementPays(int pays, bool vieux) = 0;  // the country's ageing flag
};

// The installed implementation (never null).
IModelMonde& ModelMonde();
// Installs an implementation (null restores the game's); returns the previous.
IModelMonde* SetModelMonde(IModelMonde* monde);
