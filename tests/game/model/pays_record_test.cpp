// The country: its 15,202-byte record, balance and internal trade,
// world-market deals, conflicts, subjects and programme values.
#include <gtest/gtest.h>

#include <compat/crt.h>

#include "model/champs.h"
#include "model/horloge.h"
#include "pays_etats_fake.h"

TEST(Pays, RecordIs15202BytesAtTheStatedOffsets) {
  CPays p(3, NumEtatPays(3));
  EXPECT_EQ(p.PremierEtat, 20);
  EXPECT_EQ(p.DernierEtat, 27);
  EXPECT_EQ(p.EtatCapitale, 23);
  EXPECT_EQ(p.tRelation[3], 255);
  p.tTypeExplo[111].tPersonnel[6] = 77;
  p.tConflit[4] = {5, 22};
  p.tGuerre[1] = 1;
  p.tPersonnelUU[0] = 9;
  p.tBesoinUU[9] = 1.5f;
  p.tTypeBat[15].Service = 0xAB00;
  p.tPrix[10] = 2.25;
  p.TotalEco = 1e9;
  p.Population = 3e8;
  p.PollutionVilles = 42;
  p.tRelation[0] = 0x1F;
  p.tElec[21] = 6.5;
  compat::ByteWriter w;
  model::Ecrire(w, p);
  ASSERT_EQ(w.size(), static_cast<size_t>(TAILLE_PAYS));
  const uint8_t* b = w.data().data();
  struct Champ {
    size_t off;
    double attendu;
    char type;  // i: i32, f: f32, d: f64, b: byte
  };
  const Champ champs[] = {{0, 3, 'i'},        {8, 20, 'i'},         {12, 27, 'i'},        {16, 23, 'i'},
                          {20 + 111 * 126 + 64 + 24, 77, 'i'},     {14132 + 32, 5, 'i'}, {14132 + 36, 22, 'i'},
                          {14172 + 4, 1, 'i'}, {14192, 9, 'i'},      {14248 + 36, 1.5, 'f'},
                          {14288 + 15 * 38 + 37, 0xAB, 'b'},       {14896 + 80, 2.25, 'd'},
                          {14984, 1e9, 'd'},  {15008, 3e8, 'd'},    {15016, 42, 'i'},     {15020, 0x1F, 'b'},
                          {15023, 255, 'b'},  {15026 + 21 * 8, 6.5, 'd'}};
  for (const Champ& c : champs) {
    double v = c.type == 'i'   ? static_cast<int32_t>(compat::load_le32(b + c.off))
               : c.type == 'f' ? compat::load_lef32(b + c.off)
               : c.type == 'd' ? compat::load_lef64(b + c.off)
                               : b[c.off];
    EXPECT_EQ(v, c.attendu) << "offset " << c.off;
  }
  CPays q(3, NumEtatPays(3));
  compat::ByteReader r(b, w.size());
  ASSERT_TRUE(model::Lire(r, q));
  compat::ByteWriter w2;
  model::Ecrire(w2, q);
  EXPECT_EQ(w2.data(), w.data());
}

// The type records are checked as the country comes in (the economy then
// reads them as they stand): a float of one that is not finite refuses it.
TEST(Pays, LoadRefusesAnotherCountrysNumberOrStatesOrAnUnsoundType) {
  CPays p(1, NumEtatPays(1));
  compat::ByteWriter w;
  model::Ecrire(w, p);
  struct Cas {
    size_t off;
    uint32_t valeur;
  };
  const Cas cas[] = {{0, 2},
                     {8, 0},
                     {12, 200},
                     {16, 0xFFFFFFFFu},
                     {20 + 5 * 126 + 12, 0x7FC00000u},  // an exploitation type's output: NaN
                     {20 + 111 * 126 + 92, 0x7F800000u},  // a staff weight: infinite
                     {14288 + 3 * 38, 0xFF800000u}};      // a building kind's wear: infinite
  for (const Cas& c : cas) {
    std::vector<uint8_t> b = w.data();
    compat::store_le32(&b[c.off], c.valeur);
    CPays q(1, NumEtatPays(1));
    q.TotalEco = 7;
    compat::ByteReader r(b.data(), b.size());
    EXPECT_FALSE(model::Lire(r, q)) << c.off;
    EXPECT_EQ(q.TotalEco, 7.0);
  }
  compat::ByteReader court(w.data().data(), w.size() - 1);
  EXPECT_FALSE(model::Lire(court, p));
}

TEST(Pays, BalancePricesAndInternalTrade) {
  MondeDeTest m;
  m.etats.comptaReelle = false;
  FakeEtats& f = m.etats;
  // Country 2 (states 15-19).  Good 3: offered at two prices, wanted by a
  // third state; good 4: offered, not wanted; good 5: nobody offers.
  f.compta[15].tExport[3] = f.compta[15].tStock[3] = 30;
  f.compta[15].tPrix[3] = 1.0f;
  f.compta[16].tExport[3] = f.compta[16].tStock[3] = 10;
  f.compta[16].tPrix[3] = 3.0f;
  f.compta[17].tImport[3] = 20;
  f.compta[17].Tresor = 1e6;
  f.compta[18].tExport[4] = f.compta[18].tStock[4] = 8;
  f.compta[19].tImport[5] = 4;
  f.compta[15].ValeurProduction = 100;
  f.compta[16].ValeurProduction = 50;
  f.compta[16].Recettes = 70;
  f.compta[17].DepensesBilan = 90;
  m.pays[2]->Bilan();
  CPays& p = *m.pays[2];
  EXPECT_DOUBLE_EQ(p.tPrix[3], (30 * 1.0 + 10 * 3.0) / 40);
  EXPECT_EQ(p.tPrix[5], 0.0);
  EXPECT_EQ(p.TotalEco, 150.0);
  EXPECT_EQ(p.MaxRecettes, 70.0);
  EXPECT_EQ(p.MaxDepenses, 90.0);
  // Share 1 bought 20; the sellers sold half of their offers.
  EXPECT_DOUBLE_EQ(f.compta[17].tStock[3], 20);
  EXPECT_DOUBLE_EQ(f.compta[15].tExport[3], 15);
  EXPECT_DOUBLE_EQ(f.compta[16].tExport[3], 5);
  EXPECT_DOUBLE_EQ(tdOffre[2][3], 20);
  EXPECT_DOUBLE_EQ(tdDemande[2][3], 0);
  EXPECT_DOUBLE_EQ(tdOffre[2][4], 8);  // kept for the world market
  EXPECT_DOUBLE_EQ(tdDemande[2][5], 4);
  EXPECT_DOUBLE_EQ(dMaxDemandeOffre, 20);
}

TEST(Pays, WorldDealsAreCutToWhatRemains) {
  MondeDeTest m;
  m.etats.comptaReelle = false;
  FakeEtats& f = m.etats;
  f.compta[28].tImport[0] = 10;
  f.compta[28].Tresor = 1e6;
  tdDemande[4][0] = 10;
  EXPECT_DOUBLE_EQ(m.pays[4]->Importer(0, 25, 2.0), 10);
  EXPECT_DOUBLE_EQ(f.compta[28].tStock[0], 10);
  EXPECT_DOUBLE_EQ(tdDemande[4][0], 0);
  // Demand 0: nothing bought, no state touched.
  f.compta[29].tImport[0] = 10;
  EXPECT_EQ(m.pays[4]->Importer(0, 5, 2.0), 0.0);
  EXPECT_EQ(f.compta[29].tStock[0], 0.0);

  f.compta[30].tExport[1] = f.compta[30].tStock[1] = 6;
  tdOffre[4][1] = 6;
  m.pays[4]->Exporter(1, 100, 1.5);
  EXPECT_DOUBLE_EQ(f.compta[30].tStock[1], 0);
  EXPECT_DOUBLE_EQ(f.compta[30].Tresor, 9);
  EXPECT_DOUBLE_EQ(tdOffre[4][1], 0);

  // A deal that covers part of the demand buys that part in each state.
  f.compta[28].tImport[2] = 30;
  f.compta[29].tImport[2] = 10;
  f.compta[29].Tresor = 1e6;
  tdDemande[4][2] = 40;
  EXPECT_DOUBLE_EQ(m.pays[4]->Importer(2, 10, 2.0), 10);
  EXPECT_DOUBLE_EQ(f.compta[28].tStock[2], 7.5);
  EXPECT_DOUBLE_EQ(f.compta[29].tStock[2], 2.5);
  EXPECT_DOUBLE_EQ(tdDemande[4][2], 30);
}

TEST(Pays, ConflictsWarsAndBattles) {
  MondeDeTest m;
  FakeEtats& f = m.etats;
  CPays& a = *m.pays[1];
  a.AddConflit(22);  // a state of country 3
  EXPECT_EQ(a.tConflit[3].Flags, 5);
  EXPECT_EQ(a.tConflit[3].Cible, 22);
  EXPECT_EQ(m.pays[3]->tGuerre[1], 1);
  a.AddConflit(23);  // already open: nothing changes
  EXPECT_EQ(a.tConflit[3].Cible, 22);
  EXPECT_EQ(std::count(f.appels.begin(), f.appels.end(), "Guerre22/1"), 1);

  // A battle: the strongest base of a branch attacks; a defence that
  // absorbs the whole force marks the conflict.
  for (int k = 0; k < 3; ++k) {
    f.nbConst[9][k] = 4;
    f.efficacite[9][k] = 0.5f;
  }
  compat::rt_srand(1);
  a.RunGuerre();
  EXPECT_EQ(a.tConflit[3].Flags, 7);
  EXPECT_EQ(f.assassines[9], 2000);
  f.attaqueRendue = 1e30f;  // the victims' count stays in range
  a.RunGuerre();
  EXPECT_EQ(f.assassines[9], 2147483647);

  // The subject of category 0 reads and clears bit 2 once.
  const UIdSujet sujet = 19 + 3;
  EXPECT_EQ(a.GetValeurSujet(sujet), 1.0f);
  EXPECT_EQ(a.GetValeurSujet(sujet), 0.0f);
  EXPECT_EQ(a.GetValeurSujet((5 << 10) | (21 + 3)), 1.0f);  // bit 1 set by the battle
  EXPECT_EQ(a.GetValeurSujet((5 << 10) | 26), 1.0f);
  EXPECT_EQ(a.GetValeurSujet((5 << 10) | 27), 0.0f);
  cHorloge.Mois = 7;
  EXPECT_EQ(m.pays[3]->GetValeurSujet((5 << 10) | (16 + 1)), 1.0f);
  cHorloge.Mois = 3;
  EXPECT_EQ(m.pays[3]->GetValeurSujet((5 << 10) | (16 + 1)), 0.0f);
  cHorloge.Mois = 0;

  a.DelConflit(3);
  EXPECT_EQ(a.tConflit[3].Flags, 0);
  EXPECT_EQ(a.tConflit[3].Cible, 0);
  EXPECT_EQ(m.pays[3]->tGuerre[1], 0);
  EXPECT_EQ(f.appels.back(), "Paix22/1");
}

TEST(Pays, MilitaryForceAndYearlyTotals) {
  MondeDeTest m;
  FakeEtats& f = m.etats;
  f.nbConst[28][0] = 10;
  f.efficacite[28][0] = 1;
  f.nbConst[30][2] = 2;
  f.efficacite[30][2] = 1;
  f.statut[28][1] = 4;  // the capital's research: the bonus of every base
  f.statut[28][46] = 4;
  f.statut[28][24] = 3;  // being applied: no bonus
  f.statut[30][37] = 4;  // another state's research: none
  EXPECT_FLOAT_EQ(m.pays[4]->GetForceMilitaire(), (10 + 2) * 1.25f);
  EXPECT_EQ(m.pays[4]->GetMustEtatMilitaire(0), 28);
  EXPECT_EQ(m.pays[4]->GetMustEtatMilitaire(1), 28);  // none above 0: the first
  EXPECT_EQ(m.pays[4]->GetMustEtatMilitaire(2), 30);

  f.pollution[28] = f.pollution[29] = 10;
  f.pollution[30] = 11;
  f.personnes[29] = 1000;
  m.pays[4]->RunAn();
  EXPECT_EQ(m.pays[4]->PollutionVilles, 10);
  EXPECT_GT(m.pays[4]->Population, 0);

  // Mobilisation: the military types' first worker count.
  m.pays[0]->SetEmbaucheMilitaire(2);
  EXPECT_EQ(m.pays[0]->tTypeExplo[26].tPersonnel[0], 0u);
}

TEST(Pays, ProgrammeSumsUseTheSlotsAsTheyStand) {
  MondeDeTest m;
  CPays& p = *m.pays[0];
  m.etats.compta[0].tProduitAn[0] = 10;
  m.etats.compta[1].tProduitAn[7] = 5;
  EXPECT_DOUBLE_EQ(p.GetElecProdResNat(0.5f), 15);
  EXPECT_DOUBLE_EQ(p.GetElecProdEner(), 5);
  EXPECT_DOUBLE_EQ(p.GetElecProductionStart(0.5f), 15);  // no factor
  m.etats.compta[0].tProduitAn[0] = 1000;  // not recomputed by the sum
  EXPECT_DOUBLE_EQ(p.GetElecProduction(), 20);
  p.tElec[13] = 1;
  p.tElec[17] = 2;
  EXPECT_DOUBLE_EQ(p.GetElecVilles(), 3);
  EXPECT_DOUBLE_EQ(p.GetElecDette(1.0f), 2 * 100000.0 * 6);
}
