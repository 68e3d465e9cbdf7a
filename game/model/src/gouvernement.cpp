// CGouvernement: ministers, the government's subjects and their answers.
#include "model/gouvernement.h"

#include "model/acteur_monde.h"
#include "model/champs.h"
#include "model/horloge.h"
#include "model/revendicateur.h"

// Starts null, and nothing in this file sets it.
CGouvernement* pGouvernement = nullptr;

// RunMois checks each entry only at the level SujetNiveau gives it and only from month PremierMois
// on, and only when TestSujetValide accepts the current value against Seuil.
const SSujetGouve SujetsGouve[NbSujetsGouve] = {
    {0x2201, 0.85f, 0, 3}, {0x2202, 0.1f, 0, 3}, {0x4203, 0.8f, 1, 3}, {0x4204, 0.8f, 1, 3},
    {0x4205, 0.8f, 1, 3},  {0x4206, 0.8f, 1, 3}, {0x4207, 0.8f, 1, 3}, {0x4208, 0.8f, 1, 3},
    {0x2209, 0.1f, 2, 3},  {0x220A, 0.1f, 2, 3}, {0x220B, 4.0f, 3, 3}, {0x420C, 2.1f, 3, 3},
    {0x220D, 1.2f, 9, 3},  {0x420E, 0.8f, 9, 3}, {0x220F, 1.2f, 9, 3}, {0x4210, 0.8f, 9, 3},
    {0x4211, 0.8f, 9, 3},  {0x2212, 1.2f, 9, 3}, {0x0113, 1.0f, 0, 3}, {0x0114, 1.0f, 0, 3},
    {0x0115, 1.0f, 0, 3},  {0x0116, 1.0f, 0, 3}, {0x0117, 1.0f, 0, 3}, {0x0218, 1.0f, 0, 3},
    {0x0219, 1.0f, 0, 3},  {0x021A, 1.0f, 0, 3}, {0x2E01, 0.75f, 12, 3}, {0x2E02, 62.0f, 0, 3},
    {0x4E03, 0.5f, 0, 3},  {0x4E04, 0.5f, 0, 3}, {0x4E05, 0.6f, 0, 3}, {0x4E06, 0.6f, 0, 3},
    {0x4E07, 0.8f, 0, 3},  {0x4E08, 0.8f, 0, 3}, {0x4E09, 0.8f, 0, 3}, {0x4E0A, 0.8f, 0, 3},
    {0x4E0B, 0.8f, 0, 3},  {0x4E0C, 0.8f, 0, 3}, {0x4E0D, 0.8f, 0, 3}, {0x4E0E, 0.8f, 0, 3},
    {0x4E0F, 0.8f, 0, 3},  {0x2E10, 0.2f, 0, 3}, {0x0E11, 1.0f, 0, 3},
};

// Writes the two ministers of each of the 31 states as a pair, first slot then second, so
// LoadPerso must read them in that same interleaved order; the first failed write returns 0.
int CGouvernement::SavePerso(HANDLE hFile) const {
  for (int e = 0; e < 31; ++e)
    if (!model::Sauver(hFile, Ministres[0][e]) || !model::Sauver(hFile, Ministres[1][e])) return 0;
  return 1;
}

// Reads in SavePerso's order; a failure partway leaves the ministers read before it already
// overwritten.
int CGouvernement::LoadPerso(HANDLE hFile) {
  for (int e = 0; e < 31; ++e)
    if (!model::Charger(hFile, Ministres[0][e]) || !model::Charger(hFile, Ministres[1][e])) return 0;
  return 1;
}

void CGouvernement::Naitre() {
  for (int e = 0; e < 31; ++e) {
    Ministres[0][e].Naitre(PERSO_GOUVERNEMENT, static_cast<uint8_t>(e));
    Ministres[1][e].Naitre(PERSO_MINISTRE2, static_cast<uint8_t>(e));
  }
}

// Only sets the score to 10, and the minister keeps its slot; null is ignored.
void CGouvernement::Assassiner(CPerso* perso) {
  if (perso) perso->Score = 10;
}

// Copies the whole perso into the state's first slot, then sets its type, its birth year to the
// current year and its politics, which is 0 when no pRevendicateur exists.
void CGouvernement::Embauche(CPerso* perso, int etat) {
  if (!perso || etat < 0 || etat >= 31) return;
  CPerso& m = Ministres[0][etat];
  m = *perso;
  m.Type = PERSO_GOUVERNEMENT;
  m.AnneeNaissance = cHorloge.Annee;
  m.Politique = static_cast<uint8_t>(pRevendicateur ? pRevendicateur->GetPolitique(etat) : 0);
}

int CGouvernement::RecevoirReponse(uint16_t numero, uint8_t liste) {
  SNoeudRequete* n = Noeud(numero, liste);
  // The state is found before GetReponse runs; with no node it is -1, which turns off the hiring
  // case.
  int etatRequete = n ? EtatDeRequete(n->Requete) : -1;
  GetReponse(numero, liste);
  switch (VavaLire8(VAVA_RESULTAT)) {
    case RES_MARQUE: {
      int e = VavaLire8(VAVA_ETAT);
      if (e < 31) tEtatMarque[e] = 1;
      break;
    }
    case RES_EMBAUCHE:
      if (etatRequete >= 0 && etatRequete < 31) {
        // The second minister is copied into the first slot, then the second slot is born anew, so
        // the second minister is promoted and replaced.
        Embauche(&Ministres[1][etatRequete], etatRequete);
        Ministres[1][etatRequete].Naitre(PERSO_MINISTRE2, static_cast<uint8_t>(etatRequete));
      }
      break;
    default:
      break;
  }
  return 1;
}

// Actors 0–30 are states at level 2, and both their ministers age when Mois is 11; actors 31–35
// are countries at level 1 with their capital as state, so a=33 gives p=2; any higher actor does
// nothing.
void CGouvernement::RunMois(uint8_t a) {
  int s, p, niveau;
  if (a <= 30) {
    s = a;
    p = ActeurMonde().PaysDeEtat(s);
    niveau = 2;
    if (cHorloge.Mois == 11) {
      Ministres[0][s].Vieillir();
      Ministres[1][s].Vieillir();
    }
  } else if (a <= 35) {
    p = a - 31;
    s = ActeurMonde().CapitalePays(p);
    niveau = 1;
    RunSuivi(static_cast<uint8_t>(p));
  } else {
    return;
  }
  if (p < 0 || p >= NB_LISTES || s < 0 || s >= 31) return;
  const uint8_t ls = static_cast<uint8_t>(s), lp = static_cast<uint8_t>(p);

  if (ActeurMonde().PaysJoueur(p) || ActeurMonde().EtatJoueur(s)) {
    for (const SSujetGouve& e : SujetsGouve) {
      if (SujetNiveau(e.Sujet) != niveau || e.PremierMois > cHorloge.Mois) continue;
      float v = ActeurMonde().GetValeurSujet(e.Sujet, a);
      if (!TestSujetValide(e.Sujet, v, e.Seuil) || IsSujetSuivi(e.Sujet, ls, lp)) continue;
      int categorie = SujetCategorie(e.Sujet);
      // One request per category: a new subject replaces the open one only with strictly higher
      // priority.
      if (SRequete* ancienne = GetRequete(REQ_GOUVERNEMENT, static_cast<uint8_t>(categorie), ls, lp)) {
        if (ancienne->Priorite >= e.Priorite) continue;
        DelSujet(ancienne->Sujet, s, p);
      }
      SRequete r;
      r.Sujet = e.Sujet;
      r.Flags = REQ_CONSEILLER;
      // Category 0 goes to the first minister, every other category to the second.
      r.SetPerso(Ministres[categorie != 0 ? 1 : 0][s].GetId());
      r.Type = REQ_GOUVERNEMENT;
      AjouterRequete(&r, lp, e.Priorite);
      OuvrirSiUrgent(r, e.Priorite);
    }
  }

  // The country's day manages its capital again.
  if (!ActeurMonde().EtatJoueur(s)) {
    // Months 3, 4 and 5 each run one task, and only for states the player does not hold.
    if (cHorloge.Mois == 3) ActeurMonde().GererScience(s);
    if (cHorloge.Mois == 4) ActeurMonde().GererDechets(s);
    if (cHorloge.Mois == 5) ActeurMonde().GererMiseAJourExploit(s);
  }
}
