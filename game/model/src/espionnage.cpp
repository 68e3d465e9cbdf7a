// CEspionnage: subjects, answers and secret operations.
#include "model/espionnage.h"

#include <climits>

#include "model/acteur_monde.h"
#include "model/champs.h"
#include "model/gouvernement.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/monde_tables.h"
#include "model/presidence.h"
#include "model/recherche.h"

CEspionnage* pEspionnage = nullptr;

namespace {
// The telex type sent to each state of a country when a peace is made.
constexpr int TELEX_PAIX = 150;

// A country's laboratories, where a patent is spotted, stolen or handed
// over: the country's research object.
CRecherche* Laboratoires(int pays) {
  // Returns null when the country has no research object.
  int r = RechercheDuPays(pays);
  return r >= 0 ? ptRecherche[r] : nullptr;
}

// Builds each subject from its number: the id is 0x1600 plus n, then 1.0, then a third value by
// bands. That value is 3 for 1-5, 5 for 6-15, 10 for 16-20 and 8 for 21-25.
constexpr SSujetEspion E(int n) {
  return {static_cast<UIdSujet>(0x1600 + n), 1.0f,
          static_cast<uint8_t>(n <= 5 ? 3 : n <= 15 ? 5 : n <= 20 ? 10 : 8)};
}
}  // namespace

const SSujetEspion SujetsEspion[NbSujetsEspion] = {
    E(1),  E(2),  E(3),  E(4),  E(5),  E(6),  E(7),  E(8),  E(9),  E(10), E(11), E(12), E(13),
    E(14), E(15), E(16), E(17), E(18), E(19), E(20), E(21), E(22), E(23), E(24), E(25)};

// Stops at the first record that fails and returns 0; on load, the records already read stay
// replaced.
int CEspionnage::SavePerso(HANDLE hFile) const {
  for (const CPerso& p : Chefs)
    if (!model::Sauver(hFile, p)) return 0;
  return 1;
}

int CEspionnage::LoadPerso(HANDLE hFile) {
  for (CPerso& p : Chefs)
    if (!model::Charger(hFile, p)) return 0;
  return 1;
}

void CEspionnage::Naitre() {
  // The five chiefs are each born at the capital of their country, 0 to 4.
  for (int i = 0; i < 5; ++i) Chefs[i].Naitre(PERSO_ESPION, static_cast<uint8_t>(ActeurMonde().CapitalePays(i)));
}

void CEspionnage::Assassiner(CPerso* perso) {
  if (perso) perso->Score = 10;
}

void CEspionnage::Vider() {
  CActeur::Vider();
  for (auto& pays : Operations)
    for (auto& op : pays) op = SOperation{};
}

// Slot j holds one operation per country: 0 for a patent, 1 for relations and 2 for an
// assassination. Each operation starts running and falls due 100 days later.
void CEspionnage::Lancer(int pays, int j, int cible, int valeur, uint32_t perso) {
  SOperation& op = Operations[pays][j];
  op.Statut = 1;
  op.Echeance = cHorloge.NbJours + 100;
  op.Cible = cible;
  op.Valeur = valeur;
  op.Perso = perso;
}

// DelConflit runs before TerminerGuerre, and the telex goes to every state of `etatsDe`.
void CEspionnage::Paix(int pays, int autre, int etatsDe) {
  ActeurMonde().DelConflit(pays, autre);
  ActeurMonde().TerminerGuerre();
  for (int e = ActeurMonde().PremierEtat(etatsDe); e <= ActeurMonde().DernierEtat(etatsDe); ++e)
    cJournal.AddNewTelex(TELEX_PAIX, e, ActeurMonde().NomPays(pays), ActeurMonde().NomPays(autre), 0, "", 0);
}

int CEspionnage::RecevoirReponse(uint16_t numero, uint8_t c) {
  // Only countries 0-4 answer; any other value returns 0 and changes nothing.
  if (c >= 5) return 0;
  GetReponse(numero, c);
  // The dialogue's choices index the states, countries and research
  // objects: values off range change nothing.
  int etat = VavaLire8(VAVA_ETAT);
  int cible = VavaLire8(VAVA_PAYS);
  int valeur = VavaLire8(VAVA_VALEUR);
  switch (VavaLire8(VAVA_RESULTAT)) {
    case RES_GUERRE:
      if (etat >= NB_ETATS) break;
      ActeurMonde().AddConflit(c, etat);
      ActeurMonde().DebuterGuerre(c, ActeurMonde().PaysDeEtat(etat));
      break;
    case RES_BREVET: {
      if (!Laboratoires(cible)) break;
      int i = Laboratoires(cible)->GetNewBrevet();
      // With no new patent to take, 1 is returned before any operation starts, and the subjects
      // stay offered.
      if (i < 0) return 1;
      Lancer(c, 0, cible, i);
      int capitale = ActeurMonde().CapitalePays(c);
      // Once a patent theft is under way, subjects 6 to 10 are withdrawn from the country's
      // capital.
      for (UIdSujet s = 0x1606; s <= 0x160A; ++s) DelSujet(s, capitale, c);
      break;
    }
    case RES_RELATIONS: {
      if (cible >= 5) break;
      Lancer(c, 1, cible, valeur);
      // The relation subjects are withdrawn as the patent subjects are.
      int capitale = ActeurMonde().CapitalePays(c);
      for (UIdSujet s = 0x160B; s <= 0x160F; ++s) DelSujet(s, capitale, c);
      break;
    }
    case RES_ASSASSINAT: {
      if (cible >= 5) break;
      uint32_t victime = 0;
      // Value 0 targets the presidency, 1 the spy chief and 2 an entry of the government's table
      // at the target's capital. Any other value launches with victim 0.
      if (valeur == 0 && pPresidence) victime = pPresidence->Presidents[cible].GetId();
      if (valeur == 1) victime = Chefs[cible].GetId();
      if (valeur == 2 && pGouvernement)
        victime = pGouvernement->Ministres[0][ActeurMonde().CapitalePays(cible)].GetId();
      Lancer(c, 2, cible, valeur, victime);
      break;
    }
    case RES_PAIX:
      if (cible >= 5) break;
      Paix(c, cible, c);
      break;
    case RES_FIN_GUERRE: {
      int a = ActeurMonde().PaysAttaquant(), b = ActeurMonde().PaysCible();
      if (a < 0 || a >= 5 || b < 0 || b >= 5) break;
      // After a war, the telexes go to the states of the target country.
      Paix(a, b, b);
      break;
    }
    default:
      break;
  }
  return 1;
}

void CEspionnage::RunMois(uint8_t a) {
  // Only actors 31-35 run, mapped to countries 0-4.
  if (a < 31 || a > 35) return;
  int p = a - 31;
  int s = ActeurMonde().CapitalePays(p);
  RunSuivi(static_cast<uint8_t>(p));
  // Chiefs age every eleventh month whether or not the country is held.
  if (cHorloge.Mois == 11) Chefs[p].Vieillir();
  if (!ActeurMonde().PaysJoueur(p)) return;

  for (const SSujetEspion& e : SujetsEspion) {
    float v = ActeurMonde().GetValeurSujet(e.Sujet, a);
    if (!TestSujetValide(e.Sujet, v, e.Seuil)) continue;
    // Subjects numbered above 5 are not offered again while they are already being followed.
    if (SujetNumero(e.Sujet) > 5 && IsSujetSuivi(e.Sujet, static_cast<uint8_t>(s), static_cast<uint8_t>(p))) continue;
    SRequete r;
    r.Sujet = e.Sujet;
    r.Flags = REQ_CONSEILLER;
    r.SetPerso(Chefs[p].GetId());
    r.Type = REQ_ESPIONNAGE;
    AjouterRequete(&r, static_cast<uint8_t>(p), e.Priorite);
    OuvrirSiUrgent(r, e.Priorite);
  }

  for (int j = 0; j < 3; ++j) {
    SOperation& op = Operations[p][j];
    // An operation waits until its due day has passed. Status 2 marks a cooldown, which ends here
    // by freeing the slot.
    if (op.Statut == 0 || op.Echeance >= cHorloge.NbJours) continue;
    if (op.Statut == 2) {
      op.Statut = 0;
      continue;
    }
    float h = ActeurMonde().GetForceEspion(p);
    bool reussi = false;
    if (h > 0) {
      // One chance in 1/h; a tiny force cannot make the range overflow.
      double q = 1.0 / h;
      // A force of zero or less never succeeds. Otherwise the range is 1/h truncated, so a force
      // of 0.25 gives 4.
      int n = q >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(q);
      reussi = u_random(n) == 1;
    }
    if (reussi) {
      if (j == 0) {
        if (Laboratoires(p) && op.Valeur >= 0 && op.Valeur < NB_INVENTIONS) Laboratoires(p)->AddNewBrevet(op.Valeur);
      } else if (j == 1) {
        // Bit (value & 31): bits 8-31 fall outside the byte.
        const uint32_t bit = 1u << (static_cast<uint32_t>(op.Valeur) & 31);
        if (op.Cible >= 0 && op.Cible < 5)
          ActeurMonde().SetRelation(p, op.Cible, static_cast<uint8_t>(ActeurMonde().GetRelation(p, op.Cible) | bit));
      } else if (CPerso* victime = CPerso::DeId(op.Perso)) {
        victime->Assassiner();
      }
    }
    // Success or not, the slot cools down for 60 days before it can be reused.
    op.Statut = 2;
    op.Echeance = cHorloge.NbJours + 60;
  }
}
