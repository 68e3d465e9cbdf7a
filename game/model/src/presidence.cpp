// CPresidence: the request queue, answers without a dialogue, the dialogue
// start, refusal, expiry, and the treaty dialogues.
#include "model/presidence.h"

#include <cstring>
#include <vector>

#include "model/acteur_monde.h"
#include "model/champs.h"
#include "model/espionnage.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/revendicateur.h"

// The single presidency object; its members are called through this pointer.
CPresidence* pPresidence = nullptr;

namespace {
// Two requests match when their numbers match and their types map to the same adviser. Two
// different types served by one adviser therefore count as the same request.
bool MemeRequete(const SRequete& r, uint16_t numero, int conseiller) {
  return r.Numero == numero && ConseillerDeType(r.Type) == conseiller;
}

// Keeps _vava as it was while an answer without a dialogue goes through
// it during an open dialogue.
class GardeVava {
 public:
  // With garder false the guard does nothing, so callers can create it unconditionally and pass
  // whether a dialogue is open.
  explicit GardeVava(bool garder) : garder_(garder) {
    if (garder_) std::memcpy(copie_, _vava, TAILLE_VAVA);
  }
  ~GardeVava() {
    // Runs on every exit from the enclosing scope, including early returns, and puts back the open
    // dialogue's fields after SendReponse has overwritten them.
    if (garder_) std::memcpy(_vava, copie_, TAILLE_VAVA);
  }
  // Copying is deleted because two guards would both restore on destruction, and the later one
  // could undo a newer snapshot.
  GardeVava(const GardeVava&) = delete;
  GardeVava& operator=(const GardeVava&) = delete;

 private:
  bool garder_;
  uint8_t copie_[TAILLE_VAVA];
};
}  // namespace

// True only while a dialogue is open and its request has this number and an adviser equal to this
// type's adviser.
bool CPresidence::EstDialogue(uint16_t numero, uint8_t type) const {
  return Dialogue && MemeRequete(RequeteDialogue, numero, ConseillerDeType(type));
}

// Starts the dialogue of the current request (_vava filled by the caller).
// The dialogue counts as open from before the call: one that ends at its
// first step has already run the end calls when this returns.
int CPresidence::Ouvrir() {
  Dialogue = true;
  RequeteDialogue = RequeteCourante;
  const int r = ModelHost().StartDialogue(&RequeteCourante);
  // A zero return from the host means the dialogue did not start, so the flag set above is cleared
  // again.
  if (!r) Dialogue = false;
  return r;
}

// Writes the presidents in array order and stops at the first failed write. LoadPerso reads them
// in the same order, so the two must stay in step.
int CPresidence::SavePerso(HANDLE hFile) const {
  for (const CPerso& p : Presidents)
    if (!model::Sauver(hFile, p)) return 0;
  return 1;
}

int CPresidence::LoadPerso(HANDLE hFile) {
  for (CPerso& p : Presidents)
    if (!model::Charger(hFile, p)) return 0;
  return 1;
}

// One president per country 0-4, each born in that country's capital state.
void CPresidence::Naitre() {
  for (int i = 0; i < 5; ++i)
    Presidents[i].Naitre(PERSO_PRESIDENT, static_cast<uint8_t>(ActeurMonde().CapitalePays(i)));
}

void CPresidence::Assassiner(CPerso* perso) {
  if (perso) perso->Score = 10;
}

// A request is queued only for a player-run side with enough availability: DispoJoueur must be at
// least 10 - priorite. With priority 10 any value of 0 or more will do; with priority 3 it takes
// 7. Any other request, including one whose person id resolves to nothing, is answered at once as
// immediate.
int CPresidence::RecevoirRequete(SRequete* requete, uint8_t liste, int priorite) {
  const CPerso* p = CPerso::DeId(requete->Perso());
  bool joueur = false;
  if (p) {
    switch (p->Type) {
      case PERSO_GOUVERNEMENT:
      case PERSO_PRESIDENT:
      case PERSO_ESPION:
        joueur = ActeurMonde().PaysJoueur(liste);
        break;
      case PERSO_PARTI:
      case PERSO_MINISTRE2:
      case PERSO_RECHERCHE:
      case PERSO_RELIGION:
        joueur = ActeurMonde().EtatJoueur(p->Etat);
        break;
      default:
        break;
    }
  }
  // Player control is tested per country for government, president and spy persons, and per state
  // for party, minister, research and religion persons. Any other person type always gets the
  // immediate answer.
  if (joueur && ModelHost().DispoJoueur() >= 10 - priorite) {
    SNoeudRequete n;
    n.Echeance = cHorloge.NbJours + DUREE_FILE;
    n.Requete = *requete;
    File.push_back(n);
    // An urgent request becomes the current request only when no dialogue is open, so an open
    // dialogue's RequeteCourante is never replaced.
    if (priorite == 10 && !Dialogue) {
      RequeteCourante = *requete;
      ModelHost().AvisUrgent();
    }
    return priorite;
  }
  // The immediate answer is written into _vava. During an open dialogue the guard restores that
  // dialogue's fields on return.
  GardeVava garde(Dialogue);
  VavaEcrire8(VAVA_RESULTAT, RES_IMMEDIAT);
  VavaEcrire8(VAVA_SCORE, p ? p->Score : 0);
  VavaEcrire16(VAVA_FLAGS, requete->Flags);
  VavaEcrire16(VAVA_DELAI, 180);
  // The answer is sent for a copy, so receivers that rewrite flags do not touch the caller's
  // request.
  SRequete copie = *requete;
  return SendReponse(&copie);
}

void CPresidence::RunMois(int) {
  // Keys first: an answer may withdraw other queued subjects.
  std::vector<std::pair<uint16_t, uint8_t>> dues;
  for (const auto& n : File)
    if (cHorloge.NbJours >= n.Echeance && !EstDialogue(n.Requete.Numero, n.Requete.Type))
      dues.emplace_back(n.Requete.Numero, n.Requete.Type);
  // The snapshot is taken only if a dialogue is open and something is due, because otherwise
  // nothing needs restoring.
  GardeVava garde(Dialogue && !dues.empty());
  for (auto [numero, type] : dues) {
    int conseiller = ConseillerDeType(type);
    auto it = File.begin();
    while (it != File.end() && !MemeRequete(it->Requete, numero, conseiller)) ++it;
    // An earlier answer in this loop may already have removed this request, so a missing key is
    // skipped.
    if (it == File.end()) continue;
    SRequete r = it->Requete;
    // Every answer field the adviser reads: no answer of an earlier
    // dialogue may be applied to an expired request.
    const CPerso* p = CPerso::DeId(r.Perso());
    VavaEcrire8(VAVA_RESULTAT, RES_EXPIRE);
    VavaEcrire8(VAVA_SCORE, p ? p->Score : 0);
    VavaEcrire16(VAVA_FLAGS, r.Flags);
    VavaEcrire16(VAVA_DELAI, 180);
    SendReponse(&r);
    // The queue is searched again instead of reusing it, because SendReponse may have changed the
    // queue and made the earlier position stale.
    for (it = File.begin(); it != File.end(); ++it)
      if (MemeRequete(it->Requete, numero, conseiller)) {
        File.erase(it);
        break;
      }
  }
}

int CPresidence::SendReponse(SRequete* requete) {
  if (requete->Type == REQ_TRAITE) {
    // For a treaty, f is 1 only when the subject's low byte is not 7 and the result is immediate.
    // ReponseTraite writes 7 when its flag is 0, so such a treaty always gets f = 0.
    int f = (requete->Sujet & 0xFF) != 7 && VavaLire8(VAVA_RESULTAT) == RES_IMMEDIAT ? 1 : 0;
    ModelHost().ReponseTraiteDia(Traite, Reponse, f);
    return 1;
  }
  int etat = EtatDeRequete(*requete);
  int pays = etat >= 0 ? ActeurMonde().PaysDeEtat(etat) : -1;
  // A request whose state has no country, or whose country is past the lists, reaches no receiver
  // and returns 0.
  if (pays < 0 || pays >= NB_LISTES) return 0;
  uint8_t liste = static_cast<uint8_t>(pays);
  // Types 0-4 are claimant slots; CRevendicateur::RunMois stores the claimant index as the type.
  // Each branch returns 0 when its receiver does not exist.
  if (requete->Type < 5) return pRevendicateur ? pRevendicateur->RecevoirReponse(requete->Numero, liste) : 0;
  if (requete->Type == REQ_GOUVERNEMENT)
    return pGouvernement ? pGouvernement->RecevoirReponse(requete->Numero, liste) : 0;
  if (requete->Type == REQ_ESPIONNAGE)
    return pEspionnage ? pEspionnage->RecevoirReponse(requete->Numero, liste) : 0;
  return 0;
}

void CPresidence::RecevoirReponse() {
  SRequete r = RequeteCourante;
  // The answer itself may withdraw its own request (espionage subjects).
  EnReponse = true;
  SendReponse(&r);
  EnReponse = false;
  // Cleared after the answer, so the dialogue still counts as open while the answer is applied.
  Dialogue = false;
}

// Refused while a dialogue is open or when the current request's person does not resolve. Dialogue
// answers get a delay of 30, against 180 for immediate and expired ones.
int CPresidence::StartDialogue() {
  if (Dialogue) return 0;
  const CPerso* p = CPerso::DeId(RequeteCourante.Perso());
  if (!p) return 0;
  int pays = ActeurMonde().PaysDeEtat(p->Etat);
  for (int k = 0; k < 5; ++k)
    VavaEcrire8(VAVA_RELATIONS + k, pays >= 0 ? ActeurMonde().GetRelation(pays, k) : 0);
  VavaEcrire8(VAVA_SCORE, p->Score);
  VavaEcrire8(VAVA_ETAT, p->Etat);
  VavaEcrire16(VAVA_DELAI, 30);
  VavaEcrire16(VAVA_FLAGS, RequeteCourante.Flags);
  VavaEcrire8(VAVA_RELANCE, (RequeteCourante.Flags & REQ_RELANCE) ? 1 : 0);
  return Ouvrir();
}

// The request is first removed from the queue. If it was not queued, nothing is written or sent
// and 0 is returned.
int CPresidence::RefuserDialogue() {
  if (Dialogue || !DelRequete(RequeteCourante)) return 0;
  VavaEcrire8(VAVA_RESULTAT, RES_REFUSE);
  VavaEcrire16(VAVA_FLAGS, REQ_SUIVI | REQ_RAPPEL);
  VavaEcrire16(VAVA_DELAI, 60);
  SRequete r = RequeteCourante;
  SendReponse(&r);
  return 1;
}

int CPresidence::DelRequete(uint16_t numero, uint8_t type) {
  // Removing the open dialogue's own request also ends the dialogue.
  if (EstDialogue(numero, type)) Dialogue = false;
  int conseiller = ConseillerDeType(type);
  // Only the first matching node is removed, so a duplicate stays queued.
  for (auto it = File.begin(); it != File.end(); ++it)
    if (MemeRequete(it->Requete, numero, conseiller)) {
      File.erase(it);
      return 1;
    }
  return 0;
}

bool CPresidence::EnFile(uint16_t numero, uint8_t type) const {
  int conseiller = ConseillerDeType(type);
  for (const auto& n : File)
    if (MemeRequete(n.Requete, numero, conseiller)) return true;
  return false;
}

// conseiller -1 accepts any adviser. Only the first matching node that is not spared is removed.
int CPresidence::DelSujet(UIdSujet sujet, int etat, int conseiller) {
  for (auto it = File.begin(); it != File.end(); ++it) {
    const SRequete& r = it->Requete;
    if (r.Sujet != sujet || EtatDeRequete(r) != etat) continue;
    if (conseiller != -1 && ConseillerDeType(r.Type) != conseiller) continue;
    // Its dialogue's answer withdraws it at the end; the adviser may drop
    // the subject again next month.
    if (Epargnee(r.Numero, r.Type)) continue;
    File.erase(it);
    return 1;
  }
  return 0;
}

// Positions start at 1: n = 1 is the front of the queue. n = 3 in a two-node queue, or any n below
// 1, yields nullptr.
SRequete* CPresidence::GetRequete(int n) {
  if (n < 1) return nullptr;
  for (auto& noeud : File)
    if (--n == 0) return &noeud.Requete;
  return nullptr;
}

int CPresidence::SelectRequete(int n) {
  // Selection is refused during a dialogue because RequeteCourante still describes that dialogue.
  if (Dialogue) return 0;
  SRequete* r = GetRequete(n);
  if (!r) return 0;
  RequeteCourante = *r;
  return 1;
}

// Only countries 0-4 are accepted, and only when no dialogue is open. The treaty's country and
// genre are kept in Traite and Reponse for SendReponse.
int CPresidence::ReponseTraite(int pays, int genre, int flag) {
  if (pays < 0 || pays >= 5 || Dialogue) return 0;
  Traite = pays;
  Reponse = genre;
  const CPerso& president = Presidents[pays];
  RequeteCourante.SetPerso(president.GetId());
  // Flag 0 gives low byte 7. Otherwise an even genre gives 6 and an odd one gives 5; for example
  // genre 3 with flag 1 gives 5. The high byte of the subject is kept.
  uint8_t bas = flag == 0 ? 7 : static_cast<uint8_t>(6 - (genre & 1));
  RequeteCourante.Sujet = static_cast<uint16_t>((RequeteCourante.Sujet & 0xFF00) | bas);
  RequeteCourante.Type = REQ_TRAITE;
  VavaEcrire8(VAVA_TRAITE, static_cast<uint8_t>(genre & 1));
  VavaEcrire8(VAVA_SCORE, president.Score);
  VavaEcrire8(VAVA_ETAT, president.Etat);
  VavaEcrire16(VAVA_DELAI, 0);
  VavaEcrire16(VAVA_FLAGS, 0);
  VavaEcrire8(VAVA_RELANCE, 0);
  ModelHost().OuvrirDialogueTraite();
  return Ouvrir();
}
