// Elections: the 254-byte record, its file form, the staggered terms and
// the blocking periods.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <compat/win32.h>

#include "election_fake.h"
#include "model/champs.h"
#include "model/election.h"
#include "record_check.h"
#include "testutil.h"

namespace {
using namespace kvtest;

TEST_F(ElectionTest, NewRecordAndFieldOffsets) {
  // A new record gets its actor number, a first term, 10 years for both countdowns and a zero
  // score.
  CElection e(33);
  EXPECT_EQ(e.NumActeur, 33);
  EXPECT_EQ(e.PremierMandat, 1);
  EXPECT_EQ(e.Duree, 10);
  EXPECT_EQ(e.Blocage, 10);
  EXPECT_EQ(e.Score, 0.0f);

  // Multi-byte patterns make a wrong offset or a swapped byte order show up in the checks below.
  e.Duree = 0x01020304;
  e.Blocage = 0x0A0B0C0D;
  e.tPoids[0] = 0x11;
  e.tPoids[19] = 0x12;
  e.PartiAuPouvoir = 2;
  e.Score = 0.5f;
  e.DefensePlus = 7;
  e.tSauve1[0] = 1.0;
  e.SauvePollution = 0x55667788;
  e.tSauve2[0] = 2.0;
  e.tSauve3[0] = 3.0;
  e.tSauve4[3] = 4.0;
  compat::ByteWriter w;
  model::Ecrire(w, e);
  ASSERT_EQ(w.size(), static_cast<size_t>(TAILLE_ELECTION));
  const uint8_t* b = w.data().data();
  EXPECT_EQ(compat::load_le32(b + 0), 33u);
  // PremierMandat takes a single byte at 4, so Duree starts at 6 with no padding.
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(compat::load_le32(b + 6), 0x01020304u);
  EXPECT_EQ(compat::load_le32(b + 10), 0x0A0B0C0Du);
  // tPoids fills bytes 14 to 33, one byte per entry.
  EXPECT_EQ(b[14], 0x11);
  EXPECT_EQ(b[33], 0x12);
  EXPECT_EQ(compat::load_le32(b + 54), 2u);
  EXPECT_EQ(compat::load_lef32(b + 74), 0.5f);
  EXPECT_EQ(compat::load_le32(b + 94), 7u);
  EXPECT_EQ(compat::load_lef64(b + 98), 1.0);
  // The offsets give the array sizes: tSauve1 runs 98 to 146 (six doubles), tSauve2 150 to 182
  // (four), tSauve3 182 to 222 (five), and tSauve4 222 to 254 (four), ending at the record size.
  EXPECT_EQ(compat::load_le32(b + 146), 0x55667788u);
  EXPECT_EQ(compat::load_lef64(b + 150), 2.0);
  EXPECT_EQ(compat::load_lef64(b + 182), 3.0);
  EXPECT_EQ(compat::load_lef64(b + 246), 4.0);
}

TEST_F(ElectionTest, RecordRoundTripAndShortBlock) {
  CElection e(0);
  // Offsets 0, 6 and 10 are NumActeur, Duree and Blocage, which this record holds at zero.
  VerifierAllerRetour(e, TAILLE_ELECTION, {0, 6, 10});  // actor 0, the two countdowns at 0
}

// An actor that is not one of the 36, countdowns outside what a game sets
// and floats that are not finite are refused and leave the record as it was.
TEST_F(ElectionTest, CountdownsOutOfRangeAndNonFiniteFloatsAreRefused) {
  CElection ref(4);
  compat::ByteWriter w;
  model::Ecrire(w, ref);
  struct SCas {
    size_t offset;
    uint32_t valeur;
  };
  // Actors must be below 36. Duree must be 0 to 1000, so 1001 and anything with the top bit set
  // fails. A Blocage of 0x7FFFFFFF is also refused.
  const SCas cas[] = {
      {0, 0x80000000u}, {0, 36}, {6, 0xFFFFFFFFu}, {6, 0x80000000u}, {6, 1001}, {10, 0xFFFFFFFFu}, {10, 0x7FFFFFFFu},
      {74, 0x7FC00000u},   // Score: NaN
      {66, 0x7F800000u},   // AxePolitique: infinity
      {102, 0x7FF80000u},  // tSauve1[0], a double: NaN
  };
  for (const SCas& c : cas) {
    SCOPED_TRACE(c.offset);
    // Each case edits a fresh copy of the valid bytes, so exactly one field is bad.
    std::vector<uint8_t> b = w.data();
    compat::store_le32(&b[c.offset], c.valeur);
    CElection e(4);
    // Duree 7 differs from both the default and the stored value, so any partial write by a
    // refused read would show.
    e.Duree = 7;
    compat::ByteReader r(b.data(), b.size());
    EXPECT_FALSE(model::Lire(r, e));
    EXPECT_EQ(e.Duree, 7);
  }
  std::vector<uint8_t> b = w.data();
  // 1000 is the largest Duree accepted.
  compat::store_le32(&b[6], 1000);
  CElection e(4);
  compat::ByteReader r(b.data(), b.size());
  EXPECT_TRUE(model::Lire(r, e));
  EXPECT_EQ(e.Duree, 1000);
}

TEST_F(ElectionTest, SaveLoadThroughAFile) {
  TempDir dir;
  const std::string chemin = dir / "elec.bin";
  CElection e(12);
  e.Duree = 4;
  e.Blocage = 3;
  e.Score = 0.37f;
  e.tSauve3[2] = 1234.5;
  HANDLE f = CreateFileA(chemin.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(model::Sauver(f, e));
  CloseHandle(f);
  // The file holds exactly one record, with no header.
  EXPECT_EQ(read_file(chemin).size(), static_cast<size_t>(TAILLE_ELECTION));

  f = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  CElection l(12);
  ASSERT_TRUE(model::Charger(f, l));
  CloseHandle(f);
  EXPECT_EQ(l.NumActeur, 12);
  EXPECT_EQ(l.Duree, 4);
  EXPECT_EQ(l.Blocage, 3);
  EXPECT_EQ(l.Score, 0.37f);
  EXPECT_EQ(l.tSauve3[2], 1234.5);

  // Another actor's record is refused.
  f = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The record on disk belongs to actor 12, so loading it into actor 13 fails and leaves Duree at
  // its default of 10.
  CElection autre(13);
  EXPECT_FALSE(model::Charger(f, autre));
  EXPECT_EQ(autre.NumActeur, 13);
  EXPECT_EQ(autre.Duree, 10);

  // A cut file fails and leaves the record as it was.
  std::vector<uint8_t> octets = read_file(chemin);
  // Cutting the file 10 bytes short makes the read fail before the record changes.
  octets.resize(TAILLE_ELECTION - 10);
  write_file(chemin, octets);
  f = CreateFileA(chemin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  CElection m(5);
  EXPECT_FALSE(model::Charger(f, m));
  EXPECT_EQ(m.NumActeur, 5);
  EXPECT_EQ(m.Duree, 10);
}

TEST_F(ElectionTest, NewTermsAreStaggeredWithinEachKind) {
  // Every state asks in turn: no two states share a year, and countries
  // are counted apart from states.
  std::set<int> etats;
  for (int s = 0; s < NB_ETATS; ++s) {
    // Each state's term is stored before the next state asks, so later calls see the earlier terms
    // and the results run from 10 to 10 + NB_ETATS - 1.
    ptElection[s]->Duree = ptElection[s]->GetNewDuree();
    EXPECT_TRUE(etats.insert(ptElection[s]->Duree).second) << "state " << s;
  }
  EXPECT_EQ(*etats.begin(), 10);
  EXPECT_EQ(*etats.rbegin(), 10 + NB_ETATS - 1);
  std::set<int> pays;
  for (int a = ACTEUR_PAYS; a < NB_ELECTIONS; ++a) {
    // Countries start from 0 and still land in 10 to 10 + NB_PAYS - 1, although the states already
    // hold those years, which shows the two kinds are counted apart.
    ptElection[a]->Duree = 0;
    ptElection[a]->Duree = ptElection[a]->GetNewDuree();
    EXPECT_TRUE(pays.insert(ptElection[a]->Duree).second) << "country " << a;
  }
  EXPECT_EQ(*pays.rbegin(), 10 + NB_PAYS - 1);
  // A record never counts its own term.
  ptElection[0]->Duree = 10;
  for (int s = 1; s < NB_ETATS; ++s) ptElection[s]->Duree = 3;
  // Record 0 already holds 10 while every other state holds 3, and it still gets 10.
  EXPECT_EQ(ptElection[0]->GetNewDuree(), 10);
}

TEST_F(ElectionTest, ResetPeriodKeepsTheLastCountrysOwn) {
  for (CElection* e : ptElection) e->Blocage = 0;
  ptElection[35]->Blocage = 4;
  // Every actor from 0 to 34 is set to a blocking period of 10, while actor 35 keeps its 4.
  CElection::ResetPeriodeElectoral();
  for (int a = 0; a < 35; ++a) EXPECT_EQ(ptElection[a]->Blocage, 10) << a;
  EXPECT_EQ(ptElection[35]->Blocage, 4);
}

TEST_F(ElectionTest, YearlyRunCountsDownBothCounters) {
  CElection& e = *ptElection[7];
  e.Duree = 5;
  e.Blocage = 1;
  // One year takes Duree from 5 to 4 and Blocage from 1 to 0.
  e.RunAn();
  EXPECT_EQ(e.Duree, 4);
  EXPECT_EQ(e.Blocage, 0);
  e.RunAn();
  EXPECT_EQ(e.Blocage, 0);  // never below 0
  // Not the player's: reaching 0 opens nothing.
  e.Duree = 1;
  // State 7 is not the player's, so reaching 0 opens no election window; a further year leaves
  // Duree at 0.
  e.RunAn();
  EXPECT_EQ(e.Duree, 0);
  EXPECT_EQ(Fenetre().Election_On, 0);
  e.RunAn();
  EXPECT_EQ(e.Duree, 0);
}

}  // namespace
