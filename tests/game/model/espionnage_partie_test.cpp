// Espionage on the sample world, through the real countries, states and
// research (no fake installed): a patent is spotted in the target
// country's own laboratories and, once stolen, found in the thief
// country's.
#include <gtest/gtest.h>

#include <compat/crt.h>

#include "model/acteur.h"
#include "model/espionnage.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/recherche.h"

namespace {

struct EspionnagePartie : ::testing::Test {
  void SetUp() override { CreerPartieExemple(); }
  void TearDown() override { DetruireModele(); }
};

// The state of a country's capital.
int Capitale(int pays) { return tNumEtat[pays][2]; }

}  // namespace

TEST_F(EspionnagePartie, APatentIsStolenFromTheTargetCountrysResearchForTheThiefs) {
  // Each country in turn is the player's and steals from each other one.
  for (int voleur = 0; voleur < NB_PAYS; ++voleur)
    for (int cible = 0; cible < NB_PAYS; ++cible) {
      if (cible == voleur) continue;
      SCOPED_TRACE(testing::Message() << "thief " << voleur << ", target " << cible);
      DetruireModele();
      CreerPartieExemple();
      for (int p = 0; p < NB_PAYS; ++p) tPaysJoueur[p] = p == voleur;
      for (int e = ptPays[voleur]->PremierEtat; e <= ptPays[voleur]->DernierEtat; ++e) ptEtat[e]->Coef874 = 0.5f;
      for (const CRecherche* r : ptRecherche) ASSERT_EQ(r->GetNewBrevet(), -1);  // nothing found yet anywhere
      const int invention = 9;
      ptRecherche[Capitale(cible)]->tInvention[invention].SetEtat(INV_TROUVEE);

      // The head of espionage sees it in the target's laboratories.
      const UIdSujet sujet = static_cast<UIdSujet>(0x1606 + cible);
      EXPECT_EQ(ptPays[voleur]->GetValeurSujet(sujet), 1.0f);
      for (int autre = 0; autre < NB_PAYS; ++autre)
        if (autre != cible) {
          EXPECT_EQ(ptPays[voleur]->GetValeurSujet(static_cast<UIdSujet>(0x1606 + autre)), 0.0f) << autre;
        }

      // "Volez ces plans.", then the operation's days until it succeeds.
      const SOperation& op = pEspionnage->Operations[voleur][0];
      for (int essai = 0; essai < 40; ++essai) {
        VavaEcrire16(VAVA_FLAGS, REQ_FERME);
        VavaEcrire8(VAVA_RESULTAT, RES_BREVET);
        VavaEcrire8(VAVA_PAYS, static_cast<uint8_t>(cible));
        pEspionnage->RecevoirReponse(999, static_cast<uint8_t>(voleur));
        ASSERT_EQ(op.Statut, 1);
        EXPECT_EQ(op.Valeur, invention);
        cHorloge.NbJours += 101;
        pEspionnage->RunMois(static_cast<uint8_t>(31 + voleur));
        ASSERT_EQ(op.Statut, 2);
        if (ptRecherche[Capitale(voleur)]->GetStatInvention(invention) != INV_NON) break;
      }
      EXPECT_EQ(ptRecherche[Capitale(voleur)]->GetStatInvention(invention), INV_TROUVEE);
      // Nobody else gained or lost it.
      for (int e = 0; e < NB_ETATS; ++e)
        if (e != Capitale(voleur)) {
          EXPECT_EQ(ptRecherche[e]->GetStatInvention(invention), e == Capitale(cible) ? INV_TROUVEE : INV_NON) << e;
        }
    }
}
