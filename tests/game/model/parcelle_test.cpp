// Parcel actions: launching and cancelling sites on one state's tables.
#include <gtest/gtest.h>

#include <string>

#include "fakes.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/map.h"
#include "model/parcelle.h"
#include "platform/tablelong.h"

namespace {
// Implements ITerresEtat over three in-memory tables for state 4 and records each InitChantierCour
// call as text, so the tests can check which code and age the parcel actions asked for.
struct FakeEtat : ITerresEtat {
  CTableLong parcelles{CParcel::NB_LONGS, 1, 1};  // tiny growth: inserts move the blocks
  CTableLong consts{CConst::NB_LONGS, 1, 1};
  CTableLong chantiers{CChantier::NB_LONGS, 1, 1};
  std::vector<std::string> appels;
  int NumEtat() override { return 4; }
  CTableLong& Parcelles() override { return parcelles; }
  CTableLong& Consts() override { return consts; }
  CTableLong& Chantiers() override { return chantiers; }
  // Fills ChantierCour with a fresh site on the given parcel and code, a goal of 60 and five
  // workers, so that LancerChantier has something to launch; Construire on type 40 records "Init
  // 296 0" (256 + 40, age 0).
  void InitChantierCour(uint16_t code, int age, int32_t parcelle) override {
    appels.push_back("Init " + std::to_string(code) + " " + std::to_string(age));
    ChantierCour = CChantier();
    ChantierCour.Parcelle = parcelle;
    ChantierCour.Code = code;
    ChantierCour.But = 60;
    ChantierCour.Ouvriers = 5;
  }
  // Serialises the site to longs and appends it to the chantiers table, which the tests then read
  // back by parcel with LireChantier.
  void NewChantier(const CChantier& c) override {
    int32_t l[CChantier::NB_LONGS];
    c.ToLongs(l);
    chantiers.AddItem(l);
  }
  // Only type 40 has a name, and that name must appear in the launch message of the journal.
  const char* NomTypeExplo(int type) override { return type == 40 ? "Centrale" : "?"; }
};
}  // namespace

TEST(Parcelle, ConstructionLaunchedThenCancelledLeavesAnExploitationToDemolish) {
  AvecFakes f;
  FakeEtat e;
  cHorloge = CHorloge();
  cHorloge.Annee = 2042;
  const int32_t p = 1234;
  // Other records around, so the tables grow during the actions.
  for (int32_t k : {10, 2000, 3000}) {
    CParcel x;
    x.Parcelle = k;
    EcrireParcel(e.parcelles, x);
  }
  CParcel explore;
  explore.Parcelle = p;
  // The parcel starts with flags 8; after the launch the test expects 8 with 0x20 added, so the
  // launch keeps the earlier bits.
  explore.Flags = 8;
  EcrireParcel(e.parcelles, explore);
  // Construire asks for site code 256 + type with age 0, as the next expectation checks through
  // the recorded call.
  Construire(e, p, 40);
  EXPECT_EQ(e.appels.back(), "Init " + std::to_string(256 + 40) + " 0");
  // LancerChantier returns 1 for a launch; a null second argument is accepted.
  EXPECT_EQ(LancerChantier(e, nullptr), 1);
  CParcel parc;
  ASSERT_TRUE(LireParcel(e.parcelles, p, parc));
  EXPECT_EQ(parc.Flags, 8 | 0x20);
  // The launch notifies one journal, number 4, which is what NumEtat returns.
  EXPECT_EQ(f.host.journaux, std::vector<int>{4});
  cJournal.StartJournal(4);
  // The text names the type through NomTypeExplo(40) and gives a delay of 12 months.
  EXPECT_STREQ(cJournal.GetInformation(4)->Texte,
               "Un chantier de Centrale a été lancé, le bâtiment sera opérationnel dans 12 mois.");

  CChantier s;
  ASSERT_TRUE(LireChantier(e.chantiers, p, s));
  // A quarter of the work is done (25); the cancellation must carry this value into the
  // demolition's goal.
  s.Progres = 25;
  EcrireChantier(e.chantiers, s);
  // Cancelling a construction in progress turns it into a demolition: the parcel record goes, a
  // construction record of type 40 appears and the site is rewritten.
  EXPECT_EQ(InverseChantier(e, nullptr, p), 1);
  CConst c;
  ASSERT_TRUE(LireConst(e.consts, p, c));
  EXPECT_EQ(c.Type(), 40);
  EXPECT_EQ(c.Code & 7, 2 | 4);  // demolition under way, explored
  // The construction year is taken from cHorloge.Annee, set to 2042 at the start.
  EXPECT_EQ(c.AnneeConstruction, 2042);
  EXPECT_FALSE(LireParcel(e.parcelles, p, parc));
  ASSERT_TRUE(LireChantier(e.chantiers, p, s));
  EXPECT_EQ(s.Code, (CH_DEMOLIR << 8) | 40);
  // The demolition goal equals the progress reached (25), and the demolition's own progress starts
  // again at 0.
  EXPECT_EQ(s.But, 25);
  EXPECT_EQ(s.Progres, 0);
  // Resets the global clock so that later tests do not inherit the year 2042.
  cHorloge = CHorloge();
}

TEST(Parcelle, CancellingExplorationOrRenovationRemovesTheSite) {
  AvecFakes f;
  FakeEtat e;
  const int32_t p = 77;
  // Explorer followed by a launch sets flag 4 on the parcel and marks works in progress.
  Explorer(e, p);
  LancerChantier(e, nullptr);
  CParcel parc;
  ASSERT_TRUE(LireParcel(e.parcelles, p, parc));
  EXPECT_EQ(parc.Flags, 4);
  EXPECT_TRUE(parc.TravauxEnCours());
  // Cancelling an exploration returns 1, clears the flags and deletes the site; a second call then
  // finds no site and returns 0.
  EXPECT_EQ(InverseChantier(e, nullptr, p), 1);
  ASSERT_TRUE(LireParcel(e.parcelles, p, parc));
  EXPECT_EQ(parc.Flags, 0);
  EXPECT_EQ(e.chantiers.GetCount(), 0);
  EXPECT_EQ(InverseChantier(e, nullptr, p), 0);

  cHorloge = CHorloge();
  cHorloge.Annee = 2030;
  CConst c;
  c.Parcelle = 500;
  // Code holds type 12 shifted left by 9, with its low bits clear.
  c.Code = static_cast<uint16_t>(12 << 9);
  c.AnneeConstruction = 2010;
  EcrireConst(e.consts, c);
  Renover(e, 500);
  // The age is 20, which is 2030 minus the construction year 2010, and the code is 0x300 | 12.
  EXPECT_EQ(e.appels.back(), "Init " + std::to_string(0x300 | 12) + " 20");
  LancerChantier(e, nullptr);
  ASSERT_TRUE(LireConst(e.consts, 500, c));
  // Launching sets the low bit pair of the construction's Code to 1; cancelling sets it back to 0
  // and removes the site.
  EXPECT_EQ(c.Code & 3, 1);
  EXPECT_EQ(InverseChantier(e, nullptr, 500), 1);
  ASSERT_TRUE(LireConst(e.consts, 500, c));
  EXPECT_EQ(c.Code & 3, 0);
  EXPECT_EQ(e.chantiers.GetCount(), 0);
  cHorloge = CHorloge();
}

TEST(Parcelle, UrbanisationCancelledTurnsIntoItsUndoing) {
  AvecFakes f;
  FakeEtat e;
  // Amenager followed by a launch sets the parcel's low two flag bits to 1.
  Amenager(e, 9);
  LancerChantier(e, nullptr);
  CParcel parc;
  ASSERT_TRUE(LireParcel(e.parcelles, 9, parc));
  EXPECT_EQ(parc.Flags & 3, 1);
  // Cancelling before any progress replaces the site with CODE_DESURBANISER, and the parcel's low
  // flag bits become 3.
  EXPECT_EQ(InverseChantier(e, nullptr, 9), 1);
  ASSERT_TRUE(LireParcel(e.parcelles, 9, parc));
  EXPECT_EQ(parc.Flags & 3, 3);
  CChantier s;
  ASSERT_TRUE(LireChantier(e.chantiers, 9, s));
  EXPECT_EQ(s.Code, CODE_DESURBANISER);
  EXPECT_EQ(s.But, 1.0f);  // no work done yet
}
