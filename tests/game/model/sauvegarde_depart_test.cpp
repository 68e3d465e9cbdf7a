// The start state with the game's own classes only: either the whole game
// saves and reads back byte for byte, or the save names the one block
// whose class is still missing and writes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/host.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "testutil.h"

namespace {

struct Hote : IModelHost {
  std::vector<std::string> bugs;
  void MessageErreur(const char* titre, const char* texte) override { bugs.push_back(std::string(titre) + "|" + texte); }
};

}  // namespace

TEST(SauvegardeDepart, StartStateSavesWholeOrNamesTheMissingBlock) {
  Hote hote;
  IModelHost* ancien = SetModelHost(&hote);
  kvtest::TempDir dir;
  CreerPartieExemple();
  const std::string a = dir / "init.dat", b = dir / "encore.dat";
  if (SaveGame(a.c_str())) {
    ASSERT_TRUE(LoadGame(a.c_str()));
    ASSERT_TRUE(SaveGame(b.c_str()));
    EXPECT_EQ(kvtest::read_file(a), kvtest::read_file(b));
  } else {
    ASSERT_EQ(hote.bugs.size(), 1u);
    EXPECT_EQ(hote.bugs[0], "BUG dans kvapp|Voir fonction SaveGame\nVoir ptPays[P]->Save(hFile)");
    EXPECT_FALSE(kvtest::file_exists(a));
    EXPECT_FALSE(kvtest::file_exists(a + ".tmp"));
  }
  DetruireModele();
  SetModelHost(ancien);
}

