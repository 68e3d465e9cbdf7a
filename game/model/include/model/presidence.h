// CPresidence: the player's in-tray.  Requests raised by the advisers wait
// in a queue until their dialogue opens, the player refuses them or they
// expire; answers go back to the adviser that raised them.  Also opens the
// treaty dialogues and holds the five presidents.
//
// A request is known by its number and its adviser (ConseillerDeType):
// each adviser numbers its own requests, so numbers alone may repeat.
//
// The dialogue system ends an adviser dialogue with, in order:
//   pPresidence->RecevoirReponse();
//   pPresidence->DelRequete(current request);   // number and adviser
//   EffaceDialogue();
//   pEspionnage->AnalyserPerso(person of the current request);
// and a dialogue cut short (game over) with DelRequete and EffaceDialogue.
//
// While a dialogue is open (from a StartDialogue or ReponseTraite that
// started one until the end calls above), the current request and _vava
// belong to it: new requests only queue, no other dialogue starts, and the
// answers given without a dialogue (at once, on expiry) leave _vava as the
// dialogue had it.  The open dialogue's own request neither expires nor is
// withdrawn by its adviser (DelSujet): the player's answer must reach it.
#pragma once

#include <cstdint>
#include <list>

#include <compat/wintypes.h>

#include "model/acteur.h"
#include "model/perso.h"

constexpr int DUREE_FILE = 45;  // days a request waits at most

class CPresidence {
 public:
  CPresidence() = default;
  CPresidence(const CPresidence&) = delete;
  CPresidence& operator=(const CPresidence&) = delete;

  int SavePerso(HANDLE hFile) const;
  int LoadPerso(HANDLE hFile);
  void Naitre();
  void Assassiner(CPerso* perso);

  int RecevoirRequete(SRequete* requete, uint8_t liste, int priorite);
  void RunMois(int pays);
  int SendReponse(SRequete* requete);
  void RecevoirReponse();
  int StartDialogue();
  int RefuserDialogue();  // not called by the game: a refusal of the current request without its dialogue
  int DelRequete(uint16_t numero, uint8_t type);
  int DelRequete(const SRequete& requete) { return DelRequete(requete.Numero, requete.Type); }
  // The first queued request of that subject and state (and, unless -1,
  // of that adviser); the open dialogue's request is spared.
  int DelSujet(UIdSujet sujet, int etat, int conseiller = -1);
  int GetNbRequete() const { return static_cast<int>(File.size()); }
  // The n-th queued request from 1, or null; valid until the queue changes.
  SRequete* GetRequete(int n);
  int SelectRequete(int n);
  // A treaty dialogue with the country (its president speaks) on a treaty
  // kind; flag 0 for the treaty's opening subject.
  int ReponseTraite(int pays, int genre, int flag);
  // Whether a request of that number and adviser is queued.
  bool EnFile(uint16_t numero, uint8_t type) const;
  // Empties the queue (a new or loaded game).
  void Vider() {
    File.clear();
    Dialogue = false;
    EnReponse = false;
  }
  // A dialogue started here is open.
  bool DialogueEnCours() const { return Dialogue; }
  // That request (number and adviser) is the open dialogue's and its answer
  // is not yet being applied: its adviser must not withdraw it.
  bool Epargnee(uint16_t numero, uint8_t type) const { return EstDialogue(numero, type) && !EnReponse; }


  SRequete RequeteCourante;
  int32_t Traite = 0;
  int32_t Reponse = 0;
  CPerso Presidents[5];

 private:
  int Ouvrir();
  bool EstDialogue(uint16_t numero, uint8_t type) const;

  std::list<SNoeudRequete> File;
  bool Dialogue = false;
  bool EnReponse = false;  // the dialogue's answer is being applied
  SRequete RequeteDialogue;  // the request of the open dialogue
};

extern CPresidence* pPresidence;
