// Building and freeing the game on the sample disc: every object built,
// then freed once with its pointer nulled; a failure injected at each step
// in turn stops the build with one of the builder's messages and leaves
// what was built to FreeGame (no leak, no double free: the sanitizer build
// checks); the bank list's pairs; an empty list.
#include <compat/paths.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "model/election.h"
#include "model/etat.h"
#include "model/map.h"
#include "model/monde_classe.h"
#include "model/pays.h"
#include "model/presidence.h"
#include "model/recherche.h"
#include "platform/bitmap.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/jeu.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "testutil.h"

namespace {

class Jeu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new kvtest::TempDir("kvjeu");
    ASSERT_TRUE(kvtest::sample_disc(*dir / "disc", *dir / "install"));
  }
  static void TearDownTestSuite() { delete dir; }
  void SetUp() override {
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", (*dir / "disc").c_str());
    HRes = 1024, VRes = 768;
    SetLayout(ComputeLayout(HRes, VRes));
    InstallerHoteModele();
    InitGamePanne(0);
  }
  void TearDown() override {
    InitGamePanne(0);
    FreeGame();
  }
  static kvtest::TempDir* dir;
};
kvtest::TempDir* Jeu::dir = nullptr;

// Nothing of the game is left.
void ExpectVide() {
  for (CBitmap* b : {pbmIso, pbmMap, pbmAtlas, pbmzoom2, pbmtheme3, pbmthermometre5, pbminfo6, pbmtransparance1,
                     pbmStatis, pbmGC, pbmElec, pbmVisio, pbmDialog})
    EXPECT_EQ(b, nullptr);
  for (CHyperControl* c : {pHCStatis, pHCzoom2, pHCtheme3, pHCthermometre5, pHCinfo6, pHCtransparance1, pHCGC,
                           pHCElec, pHCVisio, pHCDialog})
    EXPECT_EQ(c, nullptr);
  for (HWIN* l : {pHWinStatis, pHWinzoom2, pHWintheme3, pHWinthermometre5, pHWininfo6, pHWintransparance1, pHWinGC,
                  pHWinElec, pHWinVisio, pHWinRegla})
    EXPECT_EQ(l, nullptr);
  EXPECT_EQ(pMap, nullptr);
  for (CPays* p : ptPays) EXPECT_EQ(p, nullptr);
  for (CEtat* e : ptEtat) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(pEtatCour, nullptr);  // no state chosen outlives the states
  for (CRecherche* r : ptRecherche) EXPECT_EQ(r, nullptr);
  for (CElection* e : ptElection) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(pMonde, nullptr);
  EXPECT_EQ(pPresidence, nullptr);
  EXPECT_TRUE(tBankSpr.empty());
  EXPECT_EQ(bGameInit, 0);
}

std::string Message() {
  char t[2048];
  if (!_pLastError) return "";
  std::snprintf(t, sizeof t, _pLastError, _pLastFile ? _pLastFile : "");
  return t;
}

TEST_F(Jeu, BuildsEveryObjectThenFreesEachOnce) {
  InterfaceSauvee = SInterfaceSauvee{};
  ASSERT_EQ(InitGame(), 1) << Message();
  EXPECT_EQ(bGameInit, 1);
  for (CBitmap* b : {pbmIso, pbmMap, pbmAtlas, pbmzoom2, pbmtheme3, pbmthermometre5, pbminfo6, pbmtransparance1,
                     pbmStatis, pbmGC, pbmElec, pbmVisio})
    ASSERT_TRUE(b && b->HasPixels());
  EXPECT_EQ(pbmDialog, pbmElec);
  EXPECT_EQ(pbmIso->Width % 4, 0u);
  EXPECT_EQ(pbmIso->Height, static_cast<uint32_t>((HautMap + 3) & ~3));
  // Every bank of the list in its slot, indexed sprite by sprite.
  EXPECT_GE(tBankSpr.size(), static_cast<size_t>(iso::kNbSprites));
  ASSERT_NE(AdresseAnim, nullptr);
  EXPECT_NE(pbmIso->Slots[7].pImage, nullptr);
  EXPECT_EQ(pbmMap->Slots[1].nSprites, 40);
  for (CPays* p : ptPays) EXPECT_NE(p, nullptr);
  for (CEtat* e : ptEtat) EXPECT_NE(e, nullptr);
  for (CElection* e : ptElection) EXPECT_NE(e, nullptr);
  ASSERT_TRUE(pMap && pMap->IsValid());
  // The start state is in: the states have their cities, and the shell's
  // saved state is the new game's (no clip in the archive, popups on).
  EXPECT_GT(ptEtat[3]->Villes()->GetCount(), 0);
  for (int e = 0; e < NB_LAST_FLI; ++e) EXPECT_TRUE(LireArchiveFli(e).Vide()) << e;
  EXPECT_EQ(Popup_On, 1);
  // The first screen: the world.
  EXPECT_EQ(Niveau, 0);
  EXPECT_EQ(Theme, 0);
  EXPECT_EQ(pMap->Zoom, 1);
  pEtatCour = ptEtat[3];  // a state chosen on the map
  FreeGame();
  ExpectVide();
  FreeGame();  // a second time: nothing left to free
  ExpectVide();
  // And again in the same process.
  ASSERT_EQ(InitGame(), 1) << Message();
}

// The steps in three runs of tests, each a third of them.
class JeuPanne : public Jeu, public ::testing::WithParamInterface<int> {};

TEST_P(JeuPanne, AFailureAtEachStepStopsAndUnwinds) {
  ASSERT_EQ(InitGame(), 1) << Message();
  const int n = InitGameEtapes();
  FreeGame();
  ASSERT_GT(n, 30);
  const std::set<std::string> formats = {"Il n'y a pas assez de mémoire!", "%s est introuvable!",
                                         "%s a un problème de lecture!", "%s n'est pas un fichier de sprites",
                                         "Ce n'est pas un fichier de données Kalvenor"};
  const int premier = 1 + GetParam() * n / 3, dernier = (GetParam() + 1) * n / 3;
  for (int k = premier; k <= dernier; ++k) {
    InitGamePanne(k);
    EXPECT_EQ(InitGame(), 0) << "step " << k;
    EXPECT_EQ(InitGameEtapes(), k) << "stops at the failing step";
    ASSERT_NE(_pLastError, nullptr) << "step " << k;
    EXPECT_TRUE(formats.count(_pLastError)) << "step " << k << ": " << Message();
    EXPECT_EQ(bGameInit, 0);
    FreeGame();
    ExpectVide();
    if (HasFailure()) break;
  }
}
INSTANTIATE_TEST_SUITE_P(Tiers, JeuPanne, ::testing::Values(0, 1, 2));

TEST_F(Jeu, BankListPairsAndMessages) {
  const std::string disque = *dir / "disc";
  const std::string liste = disque + "/banque.txt";
  const std::string original = kvtest::read_text(liste);
  // Colour tables named in any case; a bank alone; an empty line ends the list.
  kvtest::write_file(liste, "Isosol.hif\r\nIsosol.p16\r\nIsorivage.hif\r\nIsodecor.hif\r\nIsodecor.P16\r\n\r\nIsoville.hif\r\n");
  ASSERT_EQ(InitGame(), 1) << Message();
  int banques = 0;
  for (const SBankSpr& s : pbmIso->Slots) banques += s.pImage != nullptr;
  EXPECT_EQ(banques, 3);
  EXPECT_EQ(pbmIso->Slots[1].nSprites, iso::kDecor - iso::kRivage);
  EXPECT_NE(pbmIso->Slots[2].Colors[256 + 17], 0);  // its ".P16" table
  FreeGame();
  // An empty list: not a game disc.
  kvtest::write_file(liste, "");
  EXPECT_EQ(InitGame(), 0);
  EXPECT_EQ(Message(), "Ce n'est pas un fichier de données Kalvenor");
  FreeGame();
  // A bank that is missing is named.
  kvtest::write_file(liste, "Isosol.hif\r\nIsoabsent.hif\r\n");
  EXPECT_EQ(InitGame(), 0);
  EXPECT_EQ(Message(), std::string(GetExtNameFile("CIsoabsent.hif")) + " est introuvable!");
  FreeGame();
  // No list at all.
  std::filesystem::remove(liste);
  EXPECT_EQ(InitGame(), 0);
  EXPECT_EQ(Message(), std::string(GetExtNameFile("Cbanque.txt")) + " est introuvable!");
  FreeGame();
  kvtest::write_file(liste, original);
  ExpectVide();
}

// A start state that cannot be read still gives a game: the constructors'.
TEST_F(Jeu, AnUnreadableStartStateLeavesTheConstructorsGame) {
  const std::string init = *dir / "disc/init.dat";
  const auto octets = kvtest::read_file(init);
  kvtest::write_file(init, std::string("pas une partie"));
  EXPECT_EQ(InitGame(), 1) << Message();
  EXPECT_EQ(bGameInit, 1);
  FreeGame();
  kvtest::write_file(init, octets);
}

}  // namespace
