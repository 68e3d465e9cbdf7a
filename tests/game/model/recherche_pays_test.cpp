// A country's research is one research object, its capital's, wherever the
// model reads or writes it: the patent subjects of espionage, a stolen
// patent, the force bonus of its bases, its research day of the month and
// the girls' share of its births.  Countries 1-4 carry the numbers of
// states 1-4, which belong to the first country: none of these places may
// take those states' research for the country's.
#include <gtest/gtest.h>

#include <compat/crt.h>

#include <functional>
#include <string>

#include "model/acteur.h"
#include "model/espionnage.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/recherche.h"

namespace {

constexpr int INVENTION = 9;  // a patent to spot and steal

// A new sample world in which the player holds country `joueur` alone.
void Neuf(int joueur) {
  DetruireModele();
  CreerPartieExemple();
  for (int p = 0; p < NB_PAYS; ++p) tPaysJoueur[p] = p == joueur;
}

void Statut(int recherche, int invention, uint8_t statut) {
  ptRecherche[recherche]->tInvention[invention].SetEtat(statut);
}

// Another country than `pays`, the target or the thief beside it.
int Voisin(int pays) { return (pays + 1) % NB_PAYS; }

// Each place answers whether, for country `pays`, it reads or writes the
// research object `r`.
struct Lieu {
  const char* nom;
  std::function<bool(int pays, int r)> lit;
};

const Lieu kLieux[] = {
    {"patent subject, the target's laboratories",
     [](int pays, int r) {
       const int voleur = Voisin(pays);
       Neuf(voleur);
       Statut(r, INVENTION, INV_TROUVEE);
       return ptPays[voleur]->GetValeurSujet(static_cast<UIdSujet>(0x1606 + pays)) == 1.0f;
     }},
    {"patent subject, the thief's own laboratories",
     [](int pays, int r) {
       const int cible = Voisin(pays);
       Neuf(pays);
       Statut(tNumEtat[cible][2], INVENTION, INV_TROUVEE);
       if (ptPays[pays]->GetValeurSujet(static_cast<UIdSujet>(0x1606 + cible)) != 1.0f) return false;
       Statut(r, INVENTION, INV_APPLIQUEE);  // known at home already
       return ptPays[pays]->GetValeurSujet(static_cast<UIdSujet>(0x1606 + cible)) == 0.0f;
     }},
    {"stolen patent",
     [](int pays, int r) {
       const int cible = Voisin(pays);
       Neuf(pays);
       for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) ptEtat[e]->Coef874 = 0.5f;
       Statut(tNumEtat[cible][2], INVENTION, INV_TROUVEE);
       for (int essai = 0; essai < 40; ++essai) {  // an order, 100 days, one try
         VavaEcrire16(VAVA_FLAGS, REQ_FERME);
         VavaEcrire8(VAVA_RESULTAT, RES_BREVET);
         VavaEcrire8(VAVA_PAYS, static_cast<uint8_t>(cible));
         pEspionnage->RecevoirReponse(999, static_cast<uint8_t>(pays));
         cHorloge.NbJours += 101;
         pEspionnage->RunMois(static_cast<uint8_t>(31 + pays));
         for (const CRecherche* x : ptRecherche)
           if (x != ptRecherche[tNumEtat[cible][2]] && x->GetStatInvention(INVENTION) != INV_NON)
             return x == ptRecherche[r];
       }
       ADD_FAILURE() << "no theft succeeded";
       return false;
     }},
    {"force bonus",
     [](int pays, int r) {
       Neuf(pays);
       // Bases in one state only, not the capital: the country's bonus
       // counts for them too.
       for (CEtat* e : ptEtat)
         for (SNbConst& b : e->tNbConst) b.Nombre = 0;
       ptEtat[tNumEtat[pays][1]]->tNbConst[0] = {10, 1};
       const float avant = ptPays[pays]->GetForceMilitaire();
       Statut(r, 1, INV_APPLIQUEE);
       return ptPays[pays]->GetForceMilitaire() > avant;
     }},
    {"the country's day of the clock",
     [](int pays, int r) {
       Neuf(pays);
       SInvention& inv = ptRecherche[r]->tInvention[0];
       inv.Points = 0;
       inv.MoisRecherche = 10;
       ptRecherche[r]->LanceRecherche(0);
       cHorloge.Jour = 16 + pays;  // the next day is the country's
       cHorloge.Run(MINUTES_JOUR);
       EXPECT_EQ(cHorloge.Jour, 17 + pays);
       return inv.MoisRecherche == 9;
     }},
    {"girls' share of the births",
     [](int pays, int r) {
       const int e = tNumEtat[pays][1];  // not the capital
       auto naitre = [&](bool invention) {
         Neuf(pays);
         sLois[72].Valeur[e] = 1;
         if (invention) Statut(r, 36, INV_APPLIQUEE);
         ptEtat[e]->Gens()->Naitre();
         return ptEtat[e]->Gens()->PartFemmes;
       };
       return naitre(true) != naitre(false);
     }},
};

struct RecherchePays : ::testing::Test {
  void TearDown() override { DetruireModele(); }
};

}  // namespace

TEST_F(RecherchePays, EveryPlaceReadsTheCapitalsResearchNotTheStateOfTheCountrysNumber) {
  for (int pays = 1; pays < NB_PAYS; ++pays) {
    const int capitale = tNumEtat[pays][2];
    ASSERT_NE(capitale, pays);
    ASSERT_EQ(GetPaysEtat(static_cast<unsigned char>(pays)), 0);  // a state of the first country
    EXPECT_EQ(RechercheDuPays(pays), capitale);
    for (const Lieu& l : kLieux) {
      SCOPED_TRACE(std::string(l.nom) + ", country " + std::to_string(pays));
      EXPECT_TRUE(l.lit(pays, capitale));
      EXPECT_FALSE(l.lit(pays, pays));
    }
  }
  EXPECT_EQ(RechercheDuPays(-1), -1);
  EXPECT_EQ(RechercheDuPays(NB_PAYS), -1);
}
