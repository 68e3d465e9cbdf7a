// What the countries (CPays) and the world (CMonde) ask of the states
// (CEtat), their population (CGens), elections (CElection), research and
// the espionage service.  The game's implementation (monde.cpp) forwards
// to the global objects as they come; until a class exists its calls
// return the neutral values below, and Save/Load of a missing class fail.
// Tests install a fake with SetPaysEtats.
#pragma once

#include <cstdint>

#include <compat/wintypes.h>

class CCompta;

using UIdSujet = uint16_t;

constexpr int NB_CATEGORIES = 7;  // worker categories of the population

struct IPaysEtats {
  virtual ~IPaysEtats() = default;

  // --- the state (CEtat) ---
  virtual CCompta* Compta(int /*etat*/) { return nullptr; }
  virtual void EtatBilan(int /*etat*/) {}
  virtual void EtatRunAn(int /*etat*/) {}
  virtual void EtatReset(int /*etat*/) {}
  virtual int EtatSave(int /*etat*/, HANDLE) { return 0; }
  virtual int EtatLoad(int /*etat*/, HANDLE) { return 0; }
  virtual void EtatInitGeo(int /*etat*/) {}
  virtual void EtatGagneEtat(int /*etat*/) {}
  virtual void EtatDeclarerGuerre(int /*etat*/, int /*attaquant*/) {}
  virtual void EtatCessezLeFeu(int /*etat*/, int /*attaquant*/) {}
  // The part of the force that the defence absorbed.
  virtual float EtatAttaque(int /*etat*/, int /*frappe*/, float /*force*/, int /*arme*/) { return 0; }
  virtual bool EtatIsDesequilibre(int /*etat*/) { return false; }
  virtual float EtatValeurSujet(int /*etat*/, UIdSujet) { return 0; }
  virtual int32_t EtatPollutionVilles(int /*etat*/) { return 0; }
  // tNbConst of military kind 25 + k (k 0-2): count and mean efficiency.
  virtual float EtatNbConst(int /*etat*/, int /*k*/) { return 0; }
  virtual float EtatEfficaciteConst(int /*etat*/, int /*k*/) { return 0; }
  virtual double EtatProdRecherche(int /*etat*/) { return 0; }  // research points made this month
  virtual float EtatForceEspion(int /*etat*/) { return 0; }     // the float after tCurseurRecherche
  // tEmploi of a category: work needed and the share of it filled.
  virtual uint32_t EtatEmploi(int /*etat*/, int /*categorie*/) { return 0; }
  virtual float EtatEmploiRempli(int /*etat*/, int /*categorie*/) { return 1; }

  // --- the state's population (CGens) ---
  virtual double Personnes(int /*etat*/) { return 0; }  // total persons
  virtual void AjouterPersonnes(int /*etat*/, double /*n*/) {}
  virtual uint32_t GetNbGens(int /*etat*/, int /*categorie*/) { return 0; }
  virtual float GetMoral(int /*etat*/) { return 1; }
  virtual float GetFecondite(int /*etat*/) { return 0; }
  virtual void SetFecondite(int /*etat*/, float) {}
  virtual double SalairesAn(int /*etat*/) { return 0; }  // wages received last year
  virtual double NbChercheurs(int /*etat*/) { return 0; }  // the research count of the population
  virtual void Assassiner(int /*etat*/, int /*categorie*/, int32_t /*nombre*/) {}
  // Age table of a category: refresh, first and last age, count at an age,
  // and a move of n persons of one age between two states.
  virtual void RafraichirAges(int /*etat*/, int /*categorie*/) {}
  virtual int PremierAge(int /*etat*/, int /*categorie*/) { return 0; }
  virtual int DernierAge(int /*etat*/, int /*categorie*/) { return -1; }
  virtual uint32_t NbAge(int /*etat*/, int /*categorie*/, int /*age*/) { return 0; }
  virtual void DeplacerAge(int /*de*/, int /*vers*/, int /*categorie*/, int /*age*/, uint32_t /*n*/) {}

  // --- elections (CElection of an actor: states 0-30, countries 31-35) ---
  // (forwarded to ptElection by default: election_monde.cpp)
  virtual void ElectionRunMois(int acteur);
  virtual void ElectionRunAn(int acteur);
  virtual int ElectionSave(int acteur, HANDLE h);
  virtual int ElectionLoad(int acteur, HANDLE h);
  // Sets countdown 0 (first) or 1 (second) of an election.
  virtual void ElectionDecompte(int acteur, int quel, int valeur);
  // EvalRepresentativite, then the political (0) or religious (1) leaning.
  virtual float ElectionOrientation(int acteur, int quelle);

  // --- research objects (ptRecherche) ---
  virtual int RechercheSave(int etat, HANDLE h);
  virtual int RechercheLoad(int etat, HANDLE h);
  virtual int StatutInvention(int recherche, int invention);  // bits 0-2, 0 without the object
  virtual int NouveauBrevet(int recherche);                   // GetNewBrevet, -1 without

  // --- espionage (Part of the presidency) ---
  virtual int StatutOperationEspion(int /*pays*/, int /*operation*/) { return 0; }
};

// The installed implementation (never null).
IPaysEtats& PaysEtats();
// Installs an implementation (null restores the game's); returns the previous.
IPaysEtats* SetPaysEtats(IPaysEtats* etats);
