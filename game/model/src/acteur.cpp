// CActeur: the advisers' five request lists, the answers and the
// follow-up pass.
//
// Answers can change the list being walked (the presidency may answer a
// request at once, which comes back here through GetReponse, or withdraw
// subjects): walks therefore take the request numbers first and look each
// node up again before and after every call that may answer.
#include "model/acteur.h"

#include <vector>

#include "model/acteur_monde.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/perso.h"
#include "model/presidence.h"

int ConseillerDeType(uint8_t type) {
  if (type < 5) return 0;
  if (type == REQ_GOUVERNEMENT) return 1;
  if (type == REQ_ESPIONNAGE) return 2;
  if (type == REQ_TRAITE) return 3;
  return -1;
}

int EtatDeRequete(const SRequete& requete) {
  const CPerso* p = CPerso::DeId(requete.Perso());
  return p ? p->Etat : -1;
}

int CActeur::AjouterRequete(SRequete* requete, uint8_t liste, int priorite) {
  if (liste >= NB_LISTES) return 0;
  requete->Numero = Compteur++;
  SNoeudRequete n;
  n.Requete = *requete;
  Listes[liste].push_back(n);
  return pPresidence ? pPresidence->RecevoirRequete(requete, liste, priorite) : 0;
}

SRequete* CActeur::IsSujetSuivi(UIdSujet sujet, uint8_t etat, uint8_t liste) {
  if (liste >= NB_LISTES) return nullptr;
  for (auto& n : Listes[liste])
    if (n.Requete.Sujet == sujet && EtatDeRequete(n.Requete) == etat) return &n.Requete;
  return nullptr;
}

SRequete* CActeur::GetRequete(uint8_t type, uint8_t categorie, uint8_t etat, uint8_t liste) {
  if (liste >= NB_LISTES) return nullptr;
  for (auto& n : Listes[liste]) {
    if (EtatDeRequete(n.Requete) != etat || n.Requete.Type != type) continue;
    if ((categorie == 0 || categorie == 3) && SujetCategorie(n.Requete.Sujet) != categorie) continue;
    return &n.Requete;
  }
  return nullptr;
}

bool CActeur::TestSujetValide(UIdSujet sujet, float valeur, float seuil) {
  switch (SujetTest(sujet)) {
    case 0: return valeur == seuil;
    case 1: return valeur < seuil;
    case 2: return valeur > seuil;
    default: return false;
  }
}

SNoeudRequete* CActeur::Noeud(uint16_t numero, uint8_t liste) {
  if (liste >= NB_LISTES) return nullptr;
  for (auto& n : Listes[liste])
    if (n.Requete.Numero == numero) return &n;
  return nullptr;
}

SRequete* CActeur::GetReponse(uint16_t numero, uint8_t liste) {
  if (liste >= NB_LISTES) return nullptr;
  for (auto it = Listes[liste].begin(); it != Listes[liste].end(); ++it) {
    if (it->Requete.Numero != numero) continue;
    uint16_t flags = VavaLire16(VAVA_FLAGS);
    if (flags == REQ_FERME) {
      Listes[liste].erase(it);
      return nullptr;
    }
    it->Requete.Flags = flags;
    it->Echeance = cHorloge.NbJours + VavaLire16(VAVA_DELAI);
    return &it->Requete;
  }
  return nullptr;
}

void CActeur::RunSuivi(uint8_t liste) {
  if (liste >= NB_LISTES) return;
  std::vector<uint16_t> numeros;
  for (const auto& n : Listes[liste]) numeros.push_back(n.Requete.Numero);

  for (uint16_t numero : numeros) {
    SNoeudRequete* n = Noeud(numero, liste);
    if (!n || !(n->Requete.Flags & REQ_SUIVI) || cHorloge.NbJours < n->Echeance) continue;

    if (n->Requete.Flags & REQ_RAPPEL) {
      n->Requete.Flags = static_cast<uint16_t>((n->Requete.Flags & ~REQ_SUIVI) | REQ_CONSEILLER | REQ_RELANCE);
      SRequete copie = n->Requete;
      if (pPresidence) pPresidence->RecevoirRequete(&copie, liste, 0);
      n = Noeud(numero, liste);  // the answer may have closed it
      if (!n) continue;
    }
    if (n->Requete.Flags & (REQ_EMEUTE | REQ_GREVE | REQ_MANIF)) {
      int etat = EtatDeRequete(n->Requete);
      if (etat >= 0 && etat < NB_ETATS_PERSO) {
        float v = ActeurMonde().GetRepresentativite(etat, n->Requete.Type);
        uint16_t f = n->Requete.Flags;
        if (f & REQ_GREVE) ActeurMonde().NewGreve(etat, v);
        if (f & REQ_MANIF) ActeurMonde().NewManif(etat, v);
        if (f & REQ_EMEUTE) ActeurMonde().NewEmeute(etat, v);
      }
      n = Noeud(numero, liste);
      if (!n) continue;
      n->Requete.Flags = REQ_FERME | REQ_SUIVI;
      n->Echeance = cHorloge.NbJours + 180;
    }
    if (n->Requete.Flags & REQ_FERME) {
      SRequete r = n->Requete;
      if (pPresidence) pPresidence->DelSujet(r.Sujet, EtatDeRequete(r), ConseillerDeType(r.Type));
      for (auto it = Listes[liste].begin(); it != Listes[liste].end(); ++it)
        if (it->Requete.Numero == numero) {
          Listes[liste].erase(it);
          break;
        }
    }
  }
}

bool CActeur::DelSujet(UIdSujet sujet, int etat, int liste) {
  if (liste < 0 || liste >= NB_LISTES) return false;
  for (auto it = Listes[liste].begin(); it != Listes[liste].end(); ++it) {
    if (it->Requete.Sujet != sujet || EtatDeRequete(it->Requete) != etat) continue;
    // The request of the open dialogue stays, here and in the queue, so the
    // player's answer reaches it; the subject is dropped after, if still due.
    if (pPresidence && pPresidence->Epargnee(it->Requete.Numero, it->Requete.Type)) continue;
    int conseiller = ConseillerDeType(it->Requete.Type);
    Listes[liste].erase(it);
    if (pPresidence) pPresidence->DelSujet(sujet, etat, conseiller);
    return true;
  }
  return false;
}

void CActeur::Vider() {
  for (auto& l : Listes) l.clear();
}

void CActeur::OuvrirSiUrgent(const SRequete& requete, int priorite) {
  if (!pPresidence || pPresidence->DialogueEnCours()) return;
  // The election window keeps the screen until the election is settled:
  // the adviser is heard from the advisers' page after it.
  if (ModelHost().FenetreElection().Election_On) return;
  if (priorite <= 4 || priorite <= 10 - ModelHost().DispoJoueur()) return;
  if (!pPresidence->EnFile(requete.Numero, requete.Type)) return;
  pPresidence->RequeteCourante = requete;
  ModelHost().SelectionnerDialogue();
  pPresidence->StartDialogue();
}
