// Research: the invention file, the saved block and the monthly steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fakes.h"
#include "model/champs.h"
#include "model/horloge.h"
#include "model/recherche.h"
#include "platform/files.h"
#include "record_check.h"
#include "testutil.h"

namespace {
// Records each error message as "title: text", so a test can compare the exact messages a research
// constructor reports through the host.
struct HostMessages : FakeHost {
  std::vector<std::string> messages;
  void MessageErreur(const char* t, const char* x) override { messages.push_back(std::string(t) + ": " + x); }
};

// Builds the research object of state `etat` from the sample invention text, with its length taken
// by strlen.
std::unique_ptr<CRecherche> Exemple(int etat) {
  const char* t = TexteInventionsExemple();
  return std::make_unique<CRecherche>(etat, t, std::strlen(t));
}

// Installs one research object per state for a test.
struct Recherches {
  std::unique_ptr<CRecherche> r[NB_ETATS];
  Recherches() {
    for (int s = 0; s < NB_ETATS; ++s) {
      r[s] = Exemple(s);
      ptRecherche[s] = r[s].get();
    }
  }
  // Clears every global entry before the unique_ptrs free the objects, so no later test finds a
  // pointer to a freed object.
  ~Recherches() {
    for (CRecherche*& p : ptRecherche) p = nullptr;
  }
};
}  // namespace

TEST(Recherche, SampleFileReadsFortyEightInventions) {
  auto r = Exemple(3);
  EXPECT_EQ(r->NumEtat, 3);
  for (int a = 0; a < NB_INVENTIONS; ++a) EXPECT_EQ(r->tInvention[a].Numero, a);
  EXPECT_EQ(r->tInvention[0].Prerequis, INV_AUCUNE);
  EXPECT_EQ(r->tInvention[1].Prerequis, 0);
  EXPECT_EQ(r->tInvention[16].Prerequis, 3);
  EXPECT_EQ(r->tInvention[8].Secteur, 2);
  EXPECT_EQ(r->tInvention[0].Points, 400);
  EXPECT_EQ(r->tInvention[0].AnneeMin, 2000);
  for (const SInvention& i : r->tInvention) {
    EXPECT_EQ(i.Statut, 0);
    EXPECT_EQ(i.DateTrouvee, 0);
  }
}

TEST(Recherche, BrokenInventionFilesStopTheReading) {
  const std::string tete = "; commentaire\r\nEntete\r\n\r\n";
  std::string lignes;
  // Lines are numbered 1 to 48; the inline notes below say the second figure is the prerequisite,
  // the third must fit 16 bits and the sixth a byte.
  for (int a = 1; a <= 48; ++a) lignes += std::to_string(a) + "\t0\t10\t1\t1\t0\t2000\r\n";
  CRecherche r(0, "", 0);
  EXPECT_EQ(r.Init((tete + lignes).data(), tete.size() + lignes.size()), 1);
  const std::string mauvaises[] = {
      "1\t0\t10\t1\t1\t0\r\n",         // a number missing
      "1\t49\t10\t1\t1\t0\t2000\r\n",  // no such prerequisite
      "1\t0\t40000\t1\t1\t0\t2000\r\n",  // beyond 16 bits
      "1\t0\t10\t1\t1\t256\t2000\r\n",   // beyond a byte
      "0\t0\t10\t1\t1\t0\t2000\r\n",     // numbers start at 1
      "x\t0\t10\t1\t1\t0\t2000\r\n",
  };
  for (const std::string& m : mauvaises) {
    // The bad line comes before all 48 good ones, so Init must stop at it rather than skip it and
    // read the rest.
    std::string t = tete + m + lignes;
    EXPECT_EQ(r.Init(t.data(), t.size()), 0) << m;
  }
  // Only 24 of the 48 lines: a file with too few inventions is refused as well.
  std::string courte = tete + lignes.substr(0, lignes.size() / 2);
  EXPECT_EQ(r.Init(courte.data(), courte.size()), 0);
}

TEST(Recherche, ConstructorReadsTheDiscFileOrSaysWhy) {
  HostMessages host;
  IModelHost* ancien = SetModelHost(&host);
  kvtest::TempDir disque;
  // The disc folder is the empty temporary directory, with a trailing slash, so the first
  // construction cannot find its file.
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disque.path().c_str());
  {
    CRecherche r(0);
    // Even when the file cannot be read, the object is still built and keeps its state number.
    EXPECT_EQ(r.NumEtat, 0);
  }
  EXPECT_EQ(host.messages, std::vector<std::string>{"New CRecherche: Erreur lecture fichier invention Cinventi.txt"});
  kvtest::write_file(disque / "inventi.txt", std::string(TexteInventionsExemple()));
  host.messages.clear();
  CRecherche r(5);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(r.tInvention[47].Numero, 47);
  // Puts back the host in place before the test, since the model host is global.
  SetModelHost(ancien);
}

TEST(Recherche, SavedBlockIs964BytesAndRefusesBadIndexes) {
  auto r = Exemple(0);
  std::vector<uint8_t> b = MotifOctets(TAILLE_RECHERCHE, 3);
  // Each invention takes 20 bytes (48 × 20 = 960), and byte 8 of each gets either its own index or
  // 255; both must be read and written back unchanged.
  for (int a = 0; a < NB_INVENTIONS; ++a) b[a * 20 + 8] = static_cast<uint8_t>(a % 2 ? 255 : a);
  // The last 4 bytes, 960 to 963, complete the 964-byte block; 30 is read and written back, while
  // 31 and 0xFFFFFFFF below are refused.
  compat::store_le32(&b[960], 30);
  compat::ByteReader lr(b.data(), b.size());
  ASSERT_TRUE(model::Lire(lr, *r));
  compat::ByteWriter w;
  model::Ecrire(w, *r);
  EXPECT_EQ(w.data(), b);

  // An index of 48 at byte 8, one past the last invention, must be refused like the two
  // out-of-range values at 960.
  for (auto [off, val] : {std::pair<size_t, uint32_t>{8, 48}, {960, 31}, {960, 0xFFFFFFFF}}) {
    std::vector<uint8_t> m = b;
    if (off == 960) compat::store_le32(&m[off], val);
    else m[off] = static_cast<uint8_t>(val);
    compat::ByteReader mr(m.data(), m.size());
    EXPECT_FALSE(model::Lire(mr, *r)) << off;
  }
  // 963 bytes: a short block fails, and the writes after it show that none of the refused reads
  // changed the object.
  compat::ByteReader court(b.data(), b.size() - 1);
  EXPECT_FALSE(model::Lire(court, *r));
  compat::ByteWriter w2;
  model::Ecrire(w2, *r);
  EXPECT_EQ(w2.data(), b);
}

TEST(Recherche, AnInventionWaitsForItsYearAndSparePointsStay) {
  AvecFakes f;
  Recherches rs;
  cHorloge = CHorloge();
  CRecherche& r = *rs.r[7];
  SInvention& inv = r.tInvention[2];
  inv.Points = 100;
  inv.MoisRecherche = 1;
  inv.AnneeMin = 2001;
  r.LanceRecherche(2);
  // 130.7 points against a need of 100: the invention takes its 100, and the state keeps 30, since
  // the 0.7 fraction is dropped.
  f.monde.points[7] = 130.7;
  r.RunRecherche();
  EXPECT_EQ(inv.Points, 0);
  EXPECT_EQ(inv.MoisRecherche, 0);
  EXPECT_EQ(f.monde.points[7], 30);  // the whole part above the need
  EXPECT_EQ(r.GetStatInvention(2), INV_RECHERCHE);
  EXPECT_EQ(r.GetRechercheEnCour(0), 2);
  // The default clock is in 2000, so the finished invention waited in INV_RECHERCHE until its
  // minimum year 2001; now it is found and its slot is freed (-1).
  cHorloge.Annee = 2001;
  r.RunRecherche();
  EXPECT_EQ(r.GetStatInvention(2), INV_TROUVEE);
  EXPECT_EQ(inv.DateTrouvee, static_cast<int32_t>(cHorloge.GetLongDate()));
  EXPECT_EQ(r.GetRechercheEnCour(0), -1);

  SInvention& b = r.tInvention[3];
  b.Points = 500;
  r.LanceRecherche(3);
  // Only 120 of the 120.9 points are taken: 500 − 120 = 380 remain, and the pool drops to 0.
  f.monde.points[7] = 120.9;
  r.InventionRecherche(3);
  EXPECT_EQ(b.Points, 380);
  EXPECT_EQ(f.monde.points[7], 0);
  // Resets the global clock so later tests start from the default date.
  cHorloge = CHorloge();
}

TEST(Recherche, ComputerCountryHandsOverAndAppliesAtOnce) {
  AvecFakes f;
  Recherches rs;
  f.monde.joueur[8] = true;
  // Country 1 holds states 6 to 14; invention 3 gives type 29, invention 2 none.
  for (int a : {2, 3}) {
    CRecherche& r = *rs.r[7];
    r.tInvention[a].Points = 0;
    r.tInvention[a].MoisRecherche = 0;
    r.tInvention[a].AnneeMin = 0;
    r.LanceRecherche(a);
    r.InventionRecherche(a);
  }
  for (int s = 0; s < NB_ETATS; ++s) {
    // State 8 is the player's, so the computer's find in state 7 reaches every other state of the
    // country but not that one; invention 3 is moved straight to INV_APPLICATION.
    const bool pays = s >= 6 && s <= 14 && s != 8;
    EXPECT_EQ(rs.r[s]->GetStatInvention(2), pays ? INV_TROUVEE : INV_NON) << s;
    EXPECT_EQ(rs.r[s]->GetStatInvention(3), pays ? INV_APPLICATION : INV_NON) << s;
  }

  // A player's find goes to the player's other states only.
  f.monde.joueur[20] = true;
  CRecherche& j = *rs.r[8];
  j.tInvention[5].Points = j.tInvention[5].MoisRecherche = j.tInvention[5].AnneeMin = 0;
  j.LanceRecherche(5);
  j.InventionRecherche(5);
  EXPECT_EQ(j.GetStatInvention(5), INV_TROUVEE);
  EXPECT_EQ(rs.r[20]->GetStatInvention(5), INV_TROUVEE);
  EXPECT_EQ(rs.r[9]->GetStatInvention(5), INV_NON);
}

TEST(Recherche, ApplicationEndsWithTelexTypesAndLongerLife) {
  AvecFakes f;
  Recherches rs;
  CRecherche& r = *rs.r[16];  // country 2
  r.tInvention[11].SetEtat(INV_APPLICATION);
  r.tInvention[11].MoisApplication = 2;
  r.RunRecherche();
  EXPECT_EQ(r.GetStatInvention(11), INV_APPLICATION);
  r.RunRecherche();
  EXPECT_EQ(r.GetStatInvention(11), INV_APPLIQUEE);
  // With two months of application, the first run leaves the invention applying and the second
  // applies it: country 2 gets types 77 and 73, and state 16 gets the longer life.
  EXPECT_EQ(f.monde.types, (std::vector<std::pair<int, int>>{{2, 77}, {2, 73}}));
  EXPECT_EQ(f.monde.vies, std::vector<int>{16});
  cJournal.StartJournal(16);
  SInformation* page = cJournal.GetInformation(16);
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->Titre, "IVP: Miracle ou progrès?\t");

  // Latency counts the application months down without moving on.
  r.tInvention[4].SetEtat(INV_TROUVEE);
  r.tInvention[4].MoisApplication = 1;
  r.RunRecherche();
  r.RunRecherche();
  EXPECT_EQ(r.GetStatInvention(4), INV_TROUVEE);
  EXPECT_EQ(r.tInvention[4].MoisApplication, 0);
}

TEST(Recherche, StatusQueriesAndHigherBitsKept) {
  auto r = Exemple(0);
  // The bits above the status are kept: AddNewBrevet leaves an already applied invention as it is,
  // and it marks invention 10 as found without clearing 0x40.
  r->tInvention[9].Statut = 0x84 | INV_APPLIQUEE;
  r->AddNewBrevet(9);
  EXPECT_EQ(r->tInvention[9].Statut, 0x84 | INV_APPLIQUEE);
  r->tInvention[10].Statut = 0x40;
  r->AddNewBrevet(10);
  EXPECT_EQ(r->tInvention[10].Statut, 0x40 | INV_TROUVEE);
  EXPECT_EQ(r->GetNewBrevet(), 10);
  EXPECT_EQ(r->IsInventionPossible(0), 1);
  EXPECT_EQ(r->IsInventionPossible(1), 0);  // needs 0
  EXPECT_EQ(r->IsInventionPossible(11), 1);  // needs 10, found
  // Inventions 0 to 46 are found and 47 is not: 47/48 overall, and 11 of the 12 in domain 1.
  for (int a = 0; a < 47; ++a) r->tInvention[a].SetEtat(INV_TROUVEE);
  EXPECT_EQ(r->GetNiveauScience(), 2);
  EXPECT_FLOAT_EQ(r->GetNivRecherche(), 47.0f / 48);
  EXPECT_FLOAT_EQ(r->GetPerfSectRech(1), 11.0f / 12);  // invention 47 is of domain 1
  EXPECT_STREQ(CRecherche::GetNom(47), "Intelligence Artificielle");
  EXPECT_STREQ(CRecherche::GetNom(48), "");
  EXPECT_EQ(r->GetStatInvention(-1), 0);
}

// The clock drives the research of every state through the game's own
// model calls: once a month, twice for the capitals (their country's
// research runs again on the country's day).
TEST(Recherche, TheClockRunsEveryStatesResearch) {
  Recherches rs;
  for (auto& r : rs.r) {
    r->tInvention[0].Points = 0;
    r->tInvention[0].MoisRecherche = 10;
    r->LanceRecherche(0);
  }
  CHorloge h;
  // Running 29 days from 31 January crosses into February once; each state's months go from 10 to
  // 9, and to 8 for the capitals, whose country's day runs their research again.
  h.Jour = 31;  // 31 January 2000: the month of February runs
  h.Run(29 * MINUTES_JOUR);
  ASSERT_EQ(h.Mois, 1);
  const auto capitale = [](int s) { return s == 1 || s == 7 || s == 16 || s == 23 || s == 28; };
  for (int s = 0; s < NB_ETATS; ++s) EXPECT_EQ(rs.r[s]->tInvention[0].MoisRecherche, capitale(s) ? 8 : 9) << s;
}
