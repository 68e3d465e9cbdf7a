// Clips: the table, the conditions on the sample world, the yearly choice,
// the archive of the last ten clips and the video window (with a recorder
// in place of the library's player).
#include "shell/cinema.h"

#include <compat/bytes.h>
#include <compat/crt.h>
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fenetres_fixture.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "model/recherche.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "shell/credits.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"
#include "testutil.h"
#include "vorn/gl.h"

namespace {

struct Lecture {
  std::string chemin;
  int32_t flag;
  HWND fenetre;
  HWND hote;
  int32_t musique;
  HWND parent;
};
std::vector<Lecture> g_lectures;

void Enregistreur(const char* chemin) {
  g_lectures.push_back({chemin, FlagOnRvf, IsWindow(hWndRvf) ? hWndRvf : nullptr, vorn::frame::host_window(), Musique_On,
                        GetParent(hWndRvf)});
}

int Numero(const char* nom) {
  for (int n = 0; n < NB_FLI; ++n)
    if (!std::strcmp(TableDesFli[n].Nom, nom)) return n;
  return -1;
}

struct Clips : ::testing::Test {
  IModelHost hote;
  IModelHost* ancien = nullptr;
  kvtest::TempDir disque{"kvclips"};
  AvecFenetres fenetres;
  void SetUp() override {
    ancien = SetModelHost(&hote);
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disque.path().c_str());
    CreerPartieExemple();
    std::memset(FliJoue, 0, sizeof FliJoue);
    ViderArchiveFli();
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    tEtatJoueur[3] = 1;  // Ardanie
    FirstPaysJoueur = 0;
    for (CEtat* e : ptEtat) e->Emeute = 0;
    g_lectures.clear();
    SetLecteurRvf(Enregistreur);
    compat::testing::clear_message_boxes();
  }
  void TearDown() override {
    SetLecteurRvf(nullptr);
    DetruireModele();
    SetModelHost(ancien);
  }
  // A clip file on the disc.
  void Fichier(const char* nom) {
    std::filesystem::create_directories(disque / "rvf");
    kvtest::write_file(disque / (std::string("rvf/") + nom + "fr.rvf"), std::string("RVF6"));
  }
  // Unemployment rate, per 100,000 workers.
  static void Chomage(int e, uint32_t taux) {
    CGens* g = ptEtat[e]->Gens();
    for (SCatPop& c : g->tCat) c.Disponibles = c.Employes = 0;
    g->tCat[2].Disponibles = taux * 10;
    g->tCat[2].Employes = (100000 - taux) * 10;
  }
  // Debt as a multiple of the cash.
  static void Dette(int e, double fois) {
    ptEtat[e]->Compta()->Tresor = 1e6;
    ptEtat[e]->Compta()->Dette = fois * 1e6;
  }
};

TEST_F(Clips, TheTableIsWholeAndSound) {
  std::set<std::string> noms;
  for (const SFli& f : TableDesFli) {
    noms.insert(f.Nom);
    EXPECT_LE(std::strlen(f.Titre), 40u) << f.Nom;
    for (int16_t i : {f.Inv1, f.Inv2, f.InvNon}) {
      EXPECT_GE(i, 0) << f.Nom;
      EXPECT_LE(i, NB_INVENTIONS_FLI) << f.Nom;
    }
  }
  EXPECT_EQ(noms.size(), static_cast<size_t>(NB_FLI));
  for (const char* n : {"EFS01", "EFS02", "EFS03", "SKE25", "SKE26", "SKE27", "SKE37"}) EXPECT_GE(Numero(n), 0) << n;
  const SFli& efs01 = TableDesFli[Numero("EFS01")];
  EXPECT_EQ(efs01.Annee, 2015);
  EXPECT_EQ(efs01.Pays, 1);
  EXPECT_EQ(efs01.CondJoueur, 0);
  EXPECT_EQ(efs01.Duree, 85);
  EXPECT_EQ(efs01.CondAutre, 2);
  EXPECT_EQ(efs01.AnneeAutre, 2015);
  // The end clip and the tax clip are never chosen by the yearly choice.
  for (const char* n : {"SKE26", "SKE37"}) {
    EXPECT_EQ(TableDesFli[Numero(n)].CondJoueur, 0) << n;
    EXPECT_EQ(TableDesFli[Numero(n)].CondAutre, 0) << n;
  }
  EXPECT_TRUE(FliDeFin("SKE25") && FliDeFin("SKE26") && FliDeFin("SKE27"));
  EXPECT_FALSE(FliDeFin("SKE37") || FliDeFin("SKE24") || FliDeFin(nullptr));
}

TEST_F(Clips, ConditionsOnTheWorld) {
  struct Cas {
    const char* quoi;
    void (*monde)();
    unsigned char condition, pays;
    int attendu;
  };
  const Cas cas[] = {
      {"0 never", [] {}, 0, 0, 0},
      {"13 always", [] {}, 13, 5, 1},
      {"unknown condition", [] {}, 14, 0, 0},
      {"1 no riot", [] {}, 1, 1, 0},
      {"1 a riot in a state of the country", [] { ptEtat[9]->Emeute = 0.1f; }, 1, 1, 1},
      {"1 a riot elsewhere", [] { ptEtat[20]->Emeute = 0.1f; }, 1, 1, 0},
      {"1 any country", [] { ptEtat[20]->Emeute = 0.1f; }, 1, 5, 1},
      {"2 no environment treaty", [] {}, 2, 2, 1},
      {"2 environment treaty made", [] { tTraiteStatus[2][2] = 1; }, 2, 2, 0},
      {"4 no treaty 0-3", [] { tTraiteStatus[2][4] = 1; }, 4, 2, 1},
      {"4 treaty 3 made", [] { tTraiteStatus[2][3] = 1; }, 4, 2, 0},
      {"5 treaty 1 made", [] { tTraiteStatus[3][1] = 1; }, 5, 3, 0},
      {"7 treaty 0 not made", [] { tTraiteStatus[3][1] = 1; }, 7, 3, 1},
      {"3 at war", [] { ptPays[4]->tGuerre[1] = 1; }, 3, 4, 1},
      {"3 at peace", [] {}, 3, 4, 0},
      {"6 a conflict open", [] { ptPays[4]->tConflit[0].Flags = 5; }, 6, 4, 1},
      {"6 none", [] {}, 6, 4, 0},
      {"9 capital held, mass unemployment", [] { tEtatJoueur[1] = 1, Chomage(1, 34001), Dette(1, 0); }, 9, 0, 1},
      {"9 capital held, crushing debt", [] { tEtatJoueur[1] = 1, Chomage(1, 0), Dette(1, 86); }, 9, 0, 1},
      {"9 capital held, within bounds", [] { tEtatJoueur[1] = 1, Chomage(1, 34000), Dette(1, 84); }, 9, 0, 0},
      {"9 capital not held", [] { Chomage(1, 50000); }, 9, 0, 0},
      {"9 any country: the first country's capital", [] { tEtatJoueur[1] = 1, Chomage(1, 50000); }, 9, 5, 1},
      {"10 capital calm", [] { tEtatJoueur[1] = 1, Chomage(1, 23999), Dette(1, 59); }, 10, 0, 1},
      {"10 capital in debt", [] { tEtatJoueur[1] = 1, Chomage(1, 100), Dette(1, 61); }, 10, 0, 0},
      {"10 capital out of work", [] { tEtatJoueur[1] = 1, Chomage(1, 24000), Dette(1, 0); }, 10, 0, 0},
      {"11 riots of the player's states", [] { tEtatJoueur[4] = 1, ptEtat[3]->Emeute = 0.5f; }, 11, 5, 1},
      {"11 below a quarter", [] { tEtatJoueur[4] = 1, ptEtat[3]->Emeute = 0.49f; }, 11, 5, 0},
  };
  for (const Cas& c : cas) {
    TearDown();  // a fresh world for each case
    SetUp();
    c.monde();
    EXPECT_EQ(TestCondition(c.condition, c.pays, 0, 0), c.attendu) << c.quoi;
  }
}

TEST_F(Clips, ExploredLandAndRandomUnrest) {
  // 12: a quarter of the player's parcel records explored.
  CTableLong* t = ptEtat[3]->ParcellesT();
  const int32_t n = t->GetCount();
  ASSERT_GT(n, 3);
  auto explorer = [t](int32_t i, bool oui) {
    CParcel p = CParcel::FromLongs(t->GetRecord(i));
    p.Flags = static_cast<uint16_t>(oui ? p.Flags | 8 : p.Flags & ~8);
    p.ToLongs(t->GetRecord(i));
  };
  for (int32_t i = 0; i < n; ++i) explorer(i, false);
  EXPECT_EQ(TestCondition(12, 5, 0, 0), 0);
  const int32_t quart = (n + 3) / 4;
  for (int32_t i = 0; i < quart - 1; ++i) explorer(i, true);
  EXPECT_EQ(TestCondition(12, 5, 0, 0), 0);
  explorer(quart - 1, true);
  EXPECT_EQ(TestCondition(12, 5, 0, 0), 1);

  // 8: unemployment of 60 % always beats the draw; a debt far beyond 33
  // times the cash almost always; a calm state never.
  Chomage(3, 60000);
  Dette(3, 0);
  EXPECT_EQ(TestCondition(8, 5, 0, 0), 1);
  Chomage(3, 5000);
  EXPECT_EQ(TestCondition(8, 5, 0, 0), 0);
  Dette(3, 32);
  EXPECT_EQ(TestCondition(8, 5, 0, 0), 0);
  compat::rt_srand(1);
  Dette(3, 3300);
  int oui = 0;
  for (int i = 0; i < 100; ++i) oui += TestCondition(8, 5, 0, 0);
  EXPECT_GT(oui, 90);
  tEtatJoueur[3] = 0;
  EXPECT_EQ(TestCondition(8, 5, 0, 0), 0);
}

TEST_F(Clips, InventionsCountFromOneAndAreChecked) {
  // Invention 4 of the research is number 5 of the table.
  EXPECT_TRUE(InventionCree(0, 0));
  EXPECT_TRUE(InventionNonCree(0, 0));
  EXPECT_FALSE(InventionCree(5, 1));
  EXPECT_TRUE(InventionNonCree(5, 1));
  ptRecherche[8]->tInvention[4].SetEtat(INV_TROUVEE);
  EXPECT_TRUE(InventionCree(5, 1));
  EXPECT_FALSE(InventionCree(5, 0));
  EXPECT_TRUE(InventionCree(5, 5));  // any country: all 31 states
  for (int e = 6; e <= 14; ++e) ptRecherche[e]->tInvention[4].SetEtat(INV_APPLIQUEE);
  EXPECT_FALSE(InventionNonCree(5, 1));
  EXPECT_TRUE(InventionNonCree(5, 5));
  EXPECT_FALSE(InventionCree(49, 5));
  EXPECT_FALSE(InventionNonCree(49, 5));

  // 100 + k: found more than k years ago somewhere.
  cHorloge.Annee = 2100;
  ptRecherche[8]->tInvention[4].DateTrouvee = static_cast<int32_t>(PackDate(0, 1, 0, 2090));
  EXPECT_EQ(TestCondition(109, 5, 5, 0), 1);
  EXPECT_EQ(TestCondition(110, 5, 5, 0), 0);
  EXPECT_EQ(TestCondition(100, 5, 5, 6), 0);  // the second not found
  EXPECT_EQ(TestCondition(100, 5, 0, 0), 1);

  // Past the table of inventions: the developer's box, and no clip.
  EXPECT_EQ(TestCondition(13, 5, 49, 0), 0);
  EXPECT_EQ(TestCondition(13, 5, 0, 49), 0);
  const auto boxes = compat::testing::message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "dans TestCondition");
  EXPECT_EQ(boxes[0].text, "inv1 > nb_invention !!");
  EXPECT_EQ(boxes[1].text, "inv2 > nb_invention !!");
}

TEST_F(Clips, TheGameGeneratorsDrawsStayBelowN) {
  compat::rt_srand(1);
  EXPECT_EQ(u_random(10), 0);  // 41
  EXPECT_EQ(u_random(10), 5);  // 18467
  EXPECT_EQ(u_random(10), 1);  // 6334
  int plus = 0;
  for (int i = 0; i < 100000; ++i) plus = std::max(plus, u_random(10));
  EXPECT_EQ(plus, 9);
}

TEST_F(Clips, TheCountryOfTheClip) {
  EXPECT_TRUE(PaysDuJoueur(0));
  EXPECT_FALSE(PaysDuJoueur(1));
  EXPECT_TRUE(PaysDuJoueur(5));
  EXPECT_TRUE(PaysDuJoueur(200));
  tEtatJoueur[30] = 1;
  EXPECT_TRUE(PaysDuJoueur(4));
}

TEST_F(Clips, OneOrdinaryClipAYearThenTheOneYearClipsAndTheEndings) {
  cHorloge.Annee = 2050;
  ptEtat[3]->Emeute = 0.3f;  // the player's people rise: SKE25 qualifies
  std::vector<int> candidats;
  for (int n = 0; n < NB_FLI; ++n)
    if (FliCandidat(n, 2050)) candidats.push_back(n);
  const int ske21 = Numero("SKE21"), ske25 = Numero("SKE25");
  ASSERT_GE(candidats.size(), 4u);
  ASSERT_LT(candidats[0], ske21);
  // SKE25 ends the game there: its credits run until the program is
  // asked to stop.
  bRun = 1;
  SetTimer(hWndApp, 77, 300, [](HWND, UINT, UINT_PTR, DWORD) { bRun = 0; });
  ChooseFli();
  KillTimer(hWndApp, 77);
  EXPECT_EQ(bRun, 0);
  EXPECT_EQ(RunFlags, RF_CREDITS);
  EXPECT_EQ(hWndCredits, nullptr);
  bRun = 1;
  std::vector<int> joues;
  for (int n = 0; n < NB_FLI; ++n)
    if (FliJoue[n]) joues.push_back(n);
  EXPECT_EQ(joues, (std::vector<int>{candidats[0], ske21, ske25}));
  // The archive, newest first.
  EXPECT_EQ(LireArchiveFli(0).Numero, ske25);
  EXPECT_EQ(LireArchiveFli(1).Numero, ske21);
  EXPECT_EQ(LireArchiveFli(2).Numero, candidats[0]);
  EXPECT_TRUE(LireArchiveFli(3).Vide());
  // The next year the next ordinary clip: each clip plays once in a game.
  ChooseFli();
  std::vector<int> ensuite;
  for (int n = 0; n < NB_FLI; ++n)
    if (FliJoue[n]) ensuite.push_back(n);
  EXPECT_EQ(ensuite, (std::vector<int>{candidats[0], candidats[1], ske21, ske25}));
}

TEST_F(Clips, NoCandidateBeforeItsYearOrAfterItsDuration) {
  const SFli& f = TableDesFli[Numero("EFS01")];  // country 1, not held: from 2015, 85 years
  EXPECT_FALSE(FliCandidat(Numero("EFS01"), 2014));
  EXPECT_TRUE(FliCandidat(Numero("EFS01"), f.AnneeAutre));
  EXPECT_TRUE(FliCandidat(Numero("EFS01"), f.AnneeAutre + f.Duree));
  EXPECT_FALSE(FliCandidat(Numero("EFS01"), f.AnneeAutre + f.Duree + 1));
  tTraiteStatus[1][2] = 1;  // the environment treaty with Valdorie
  EXPECT_FALSE(FliCandidat(Numero("EFS01"), 2020));
  tTraiteStatus[1][2] = 0;
  tEtatJoueur[7] = 1;  // Valdorie is the player's: its own condition 0
  EXPECT_FALSE(FliCandidat(Numero("EFS01"), 2020));
  EXPECT_FALSE(FliCandidat(-1, 2020));
  EXPECT_FALSE(FliCandidat(NB_FLI, 2020));
}

// Every career begins as a governor, in the start state's year: the clip
// of his beginnings plays then, and never at the end of a later year (a
// president loaded from a game saved without clips would see it).
TEST_F(Clips, TheGovernorsBeginningsPlayAtTheStartOfACareerOnly) {
  const int n = Numero("SKE01");
  EXPECT_TRUE(FliCandidat(n, 2000));
  for (int annee : {2001, 2010, 2020}) EXPECT_FALSE(FliCandidat(n, annee)) << annee;
}

TEST_F(Clips, TheArchiveKeepsTheTenLatest) {
  for (int e = 0; e < NB_LAST_FLI; ++e) EXPECT_TRUE(LireArchiveFli(e).Vide()) << e;
  EXPECT_EQ(compat::load_le16(&LastFli[9][46]), 30000);
  cHorloge.Annee = 2042;
  for (short n = 0; n < 11; ++n) PlayFli(n);
  for (int e = 0; e < NB_LAST_FLI; ++e) {
    const SArchiveFli a = LireArchiveFli(e);
    EXPECT_EQ(a.Numero, 10 - e) << e;
    EXPECT_EQ(a.Titre, TableDesFli[10 - e].Titre) << e;
    EXPECT_EQ(a.Annee, "2042");
  }
  // The record's bytes: title padded with blanks, the year, the number.
  const uint8_t* r = LastFli[0];
  const std::string titre = TableDesFli[10].Titre;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r), titre.size()), titre);
  for (size_t i = titre.size(); i < 40; ++i) EXPECT_EQ(r[i], ' ') << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 40)), "2042");
  EXPECT_EQ(compat::load_le16(r + 46), 10);
  EXPECT_TRUE(FliJoue[0] && FliJoue[10]);
  PlayFli(-1);
  PlayFli(NB_FLI);
  EXPECT_EQ(LireArchiveFli(0).Numero, 10);
}

TEST_F(Clips, ReplayFromTheArchive) {
  Fichier("EFS02");
  EXPECT_EQ(ArchiveLireFli(0), 0);
  EXPECT_EQ(ArchiveLireFli(-1), 0);
  EXPECT_EQ(ArchiveLireFli(NB_LAST_FLI), 0);
  EXPECT_TRUE(g_lectures.empty());
  PlayFli(static_cast<short>(Numero("EFS02")));
  PlayFli(3);
  ArchiveLireFli(1);
  ASSERT_EQ(g_lectures.size(), 1u);
  EXPECT_EQ(g_lectures[0].chemin, CheminFli("EFS02"));
  // A zeroed record (no title) still holds clip 0; numbers out of the
  // table are empty.
  compat::store_le16(&LastFli[2][46], 500);
  EXPECT_TRUE(LireArchiveFli(2).Vide());
  compat::store_le16(&LastFli[2][46], static_cast<uint16_t>(-3));
  EXPECT_TRUE(LireArchiveFli(2).Vide());
}

TEST_F(Clips, TheVideoWindowPlaysTheFileThenGivesTheFrameBack) {
  Fichier("EFS01");
  GL_SetHwnd(hWndApp);
  Musique_On = 0;
  GoRvfPlayer("EFS01");
  ASSERT_EQ(g_lectures.size(), 1u);
  const Lecture& l = g_lectures[0];
  EXPECT_EQ(l.chemin, CheminFli("EFS01"));
  EXPECT_EQ(l.chemin, disque / "rvf\\EFS01fr.rvf");
  EXPECT_EQ(l.flag, 1);
  ASSERT_NE(l.fenetre, nullptr);
  EXPECT_EQ(l.hote, l.fenetre);
  EXPECT_EQ(l.parent, hWndApp);
  EXPECT_EQ(l.musique, 0);
  EXPECT_EQ(FlagOnRvf, 0);
  EXPECT_EQ(hWndRvf, nullptr);
  EXPECT_FALSE(IsWindow(l.fenetre));
  EXPECT_EQ(vorn::frame::host_window(), hWndApp);

  // A missing file plays nothing, and the game goes on.
  GoRvfPlayer("ZZZ99");
  EXPECT_EQ(g_lectures.size(), 1u);
  EXPECT_EQ(FlagOnRvf, 0);
  EXPECT_EQ(vorn::frame::host_window(), hWndApp);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  GL_CloseDirectSound();
}

}  // namespace

namespace {

// The build folder: KV_BINARY_DIR, else the parent of this test's folder.
std::string Construction() {
  if (const char* b = std::getenv("KV_BINARY_DIR"); b && *b) return b;
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

// The sample disc's clips, written by mkdata.
void ClipsExemple(const kvtest::TempDir& disque) {
  const std::string mkdata = Construction() + "/tools/mkdata/mkdata --quiet --only 70-clips --disc '" + disque.path() +
                             "' --install '" + (disque / "installation") + "' > /dev/null";
  ASSERT_EQ(std::system(mkdata.c_str()), 0);
  ASSERT_TRUE(kvtest::file_exists(disque / "rvf/EFS01fr.rvf"));
}

TEST_F(Clips, TheLibrarysPlayerPlaysASampleClipToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(ClipsExemple(disque));
  SetLecteurRvf(nullptr);
  GL_SetHwnd(hWndApp);
  // On the virtual clock, the clip's sound paces it: it lasts its length.
  compat::testing::use_virtual_clock(true);
  ASSERT_TRUE(GL_InitDirectSound());
  Musique_On = 0;
  const DWORD debut = GetTickCount();
  GoRvfPlayer("EFS01");
  const DWORD duree = GetTickCount() - debut;
  compat::testing::use_virtual_clock(false);
  EXPECT_GE(duree, 1000u);  // a one-second clip
  EXPECT_LT(duree, 1100u);  // the last half of its sound buffer
  EXPECT_EQ(FlagOnRvf, 0);
  EXPECT_EQ(hWndRvf, nullptr);
  EXPECT_EQ(vorn::frame::host_window(), hWndApp);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  GL_CloseDirectSound();
}

// The game closed while a clip plays (its frame's close, 300 ms into a
// one-second clip): the clip ends there, with its window, and the program
// goes on to its end (the quit message waits for the main loop).
DWORD g_fermeture = 0;
void FermerPendantLeClip() {
  if (hWndApp && GetTickCount() >= g_fermeture) {
    PostMessageA(hWndApp, WM_CLOSE, 0, 0);
    g_fermeture = ~0u;
  }
}

TEST_F(Clips, ClosingTheGameDuringAClipEndsIt) {
  ASSERT_NO_FATAL_FAILURE(ClipsExemple(disque));
  SetLecteurRvf(nullptr);
  // The game's own frame.
  WNDCLASSA wc{};
  wc.lpfnWndProc = AppMessage;
  wc.hInstance = hInst;
  wc.lpszClassName = "KvTestCadreJeu";
  RegisterClassA(&wc);
  const HWND fixture = hWndApp;
  const HWND cadre = CreateWindowExA(0, "KvTestCadreJeu", nullptr, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                     800, 600, nullptr, nullptr, hInst, nullptr);
  ASSERT_NE(cadre, nullptr);
  hWndApp = cadre;
  bRun = 1;
  GL_SetHwnd(hWndApp);
  compat::testing::use_virtual_clock(true);
  ASSERT_TRUE(GL_InitDirectSound());
  Musique_On = 0;
  const DWORD debut = GetTickCount();
  g_fermeture = debut + 300;
  compat::testing::on_sleep(FermerPendantLeClip);
  GoRvfPlayer("EFS01");
  const DWORD duree = GetTickCount() - debut;
  compat::testing::on_sleep(nullptr);
  compat::testing::use_virtual_clock(false);
  EXPECT_GE(duree, 300u);
  EXPECT_LT(duree, 500u);
  EXPECT_FALSE(IsWindow(cadre));
  EXPECT_EQ(hWndApp, nullptr);
  EXPECT_EQ(bRun, 0);
  EXPECT_EQ(FlagOnRvf, 0);
  EXPECT_EQ(hWndRvf, nullptr);
  for (const auto& b : compat::testing::message_boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
  MSG quitter;
  EXPECT_TRUE(PeekMessageA(&quitter, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  GL_CloseDirectSound();
  hWndApp = fixture;
  UnregisterClassA("KvTestCadreJeu", hInst);
}

}  // namespace
