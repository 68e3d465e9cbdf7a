// What the persons and the advisers ask of the rest of the game.
//
// The states, countries and world live in other files; the advisers reach
// them through this one interface (and the shell through IModelHost).  The
// game's implementation (acteur_monde.cpp) answers from IModelMonde and
// IModelHost where they already know the answer and neutrally otherwise
// (no share, no subject applies, no relation, no war); it forwards to the
// states and countries as they come.  Tests install a recording fake with
// SetActeurMonde.
#pragma once

#include <cstdint>

class CPerso;

struct IActeurMonde {
  virtual ~IActeurMonde() = default;

  // Player holdings (tPaysJoueur, tEtatJoueur, bPresident).
  virtual bool PaysJoueur(int pays);
  virtual bool EtatJoueur(int etat);
  virtual bool President();

  // Countries: the country of a state (0-4, -1 off range), its capital
  // state, first and last states, names.
  virtual int PaysDeEtat(int etat);
  virtual int CapitalePays(int pays);
  virtual int PremierEtat(int pays);
  virtual int DernierEtat(int pays);
  virtual const char* NomEtat(int etat);
  virtual const char* NomPays(int pays);

  // CMonde::GetValeurSujet (subject, actor 0-35) and GetRepresentativite
  // (actor, group 0-10: parties 0-2, religions 3-4, ethnic groups 5-10).
  virtual float GetValeurSujet(uint16_t sujet, int acteur);
  virtual float GetRepresentativite(int acteur, int groupe);

  // Unrest of a state (CEtat::NewGreve, NewManif, NewEmeute) and the
  // computer's management (GererScience, GererDechets, GererMiseAJourExploit).
  virtual void NewGreve(int etat, float v);
  virtual void NewManif(int etat, float v);
  virtual void NewEmeute(int etat, float v);
  virtual void GererScience(int etat);
  virtual void GererDechets(int etat);
  virtual void GererMiseAJourExploit(int etat);

  // Countries' relations (tRelation: 5 bytes a country), conflicts and
  // espionage force.
  virtual uint8_t GetRelation(int pays, int autre);
  virtual void SetRelation(int pays, int autre, uint8_t valeur);
  virtual void AddConflit(int pays, int etat);       // CPays::AddConflit
  virtual void DelConflit(int pays, int autrePays);  // CPays::DelConflit
  virtual float GetForceEspion(int pays);

  // War globals: GuerreEnCours, DureeGuerre, Pays_Attaquant, Pays_Cible.
  virtual void DebuterGuerre(int attaquant, int cible);  // GuerreEnCours = 1
  virtual void TerminerGuerre();                        // GuerreEnCours, DureeGuerre = 0
  virtual int PaysAttaquant();
  virtual int PaysCible();

  // The head of research of a state was killed: the game's answer is
  // CRecherche::Assassiner of the state's research object.
  virtual void RechercheAssassiner(int etat, CPerso* perso);
};

// The installed implementation (never null).
IActeurMonde& ActeurMonde();
// Installs one (null restores the game's); returns the previous one.
IActeurMonde* SetActeurMonde(IActeurMonde* monde);
