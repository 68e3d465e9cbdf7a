// The start state with the game's own classes only saves whole and reads
// back byte for byte.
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

TEST(SauvegardeDepart, StartStateSavesWholeAndReadsBack) {
  Hote hote;
  IModelHost* ancien = SetModelHost(&hote);
  kvtest::TempDir dir;
  CreerPartieExemple();
  const std::string a = dir / "init.dat", b = dir / "encore.dat";
  ASSERT_TRUE(SaveGame(a.c_str()));
  ASSERT_TRUE(LoadGame(a.c_str()));
  ASSERT_TRUE(SaveGame(b.c_str()));
  EXPECT_EQ(kvtest::read_file(a), kvtest::read_file(b));
  EXPECT_TRUE(hote.bugs.empty());
  DetruireModele();
  SetModelHost(ancien);
}

