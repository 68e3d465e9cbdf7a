// Saves made under one name by two programs at once (two games, a game and
// kvrun): each program writes a file of its own beside the save, so the
// name holds one whole save (the last one put in place), never a cut one,
// and a program that says it saved did.  The listing's clean-up at a
// game's start removes only what programs that ended left there.  The
// programs are `sauveur` (programs/sauveur.cpp), held at a chosen write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/host.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "testutil.h"

namespace {

// A `sauveur` process saving `chemin`, held before its write `arret` (0:
// not held), talked to through its standard input and output.
class Sauveur {
 public:
  Sauveur(const std::string& chemin, int arret) {
    ::signal(SIGPIPE, SIG_IGN);  // a program that ended reads no more
    const std::string programme = std::string(std::getenv("KV_BINARY_DIR")) + "/tests/sauveur";
    const std::string n = std::to_string(arret);
    int vers[2], depuis[2];
    if (::pipe(vers) != 0 || ::pipe(depuis) != 0) return;
    std::vector<char*> args = {const_cast<char*>(programme.c_str()), const_cast<char*>(chemin.c_str()),
                               const_cast<char*>(n.c_str()), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(vers[0], 0);
      ::dup2(depuis[1], 1);
      ::close(vers[1]);
      ::close(depuis[0]);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(vers[0]);
    ::close(depuis[1]);
    entree_ = vers[1];
    sortie_ = ::fdopen(depuis[0], "r");
  }
  ~Sauveur() {
    if (pid_ > 0) Tuer();
  }
  int Pid() const { return pid_; }
  // Until the program is held at its write: true once it says so.
  bool Tenu() {
    char ligne[32];
    return sortie_ && std::fgets(ligne, sizeof ligne, sortie_) && std::strcmp(ligne, "attente\n") == 0;
  }
  // Lets it go on to its end: its exit code.
  int Fin() {
    if (::write(entree_, "\n", 1) != 1) return -1;
    return Attendre();
  }
  // Kills it where it stands, as a crash or a power cut would.
  void Tuer() {
    ::kill(pid_, SIGKILL);
    Attendre();
  }

 private:
  int Attendre() {
    int status = 0;
    ::close(entree_);
    if (sortie_) std::fclose(sortie_);
    sortie_ = nullptr;
    const pid_t p = ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return p > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid_ = -1;
  int entree_ = -1;
  FILE* sortie_ = nullptr;
};

class SauvegardesSimultanees : public ::testing::Test {
 protected:
  void SetUp() override {
    ancienHote_ = SetModelHost(&hote_);
    std::snprintf(_txtExtDUR, sizeof _txtExtDUR, "%s/", dir.path().c_str());
    std::filesystem::create_directories(dir / "saves");
    CreerPartieExemple();
    // The sample world as one program saves it alone.
    Sauveur seul(dir / "ref.sav", 0);
    ASSERT_EQ(seul.Fin(), 0);
    ref = kvtest::read_file(dir / "ref.sav");
    ASSERT_GT(ref.size(), 2u * 65536) << "a save held at its second write must be cut";
    x = dir / "saves/X.sav";
    kvtest::write_file(x, std::string("la partie d'avant"));
  }
  void TearDown() override {
    DetruireModele();
    SetModelHost(ancienHote_);
  }

  // What the saves folder holds besides X.sav.
  std::vector<std::string> Autres() {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(dir / "saves"))
      if (e.path().filename() != "X.sav") noms.push_back(e.path().filename().string());
    return noms;
  }

  // The file holds the whole save.
  ::testing::AssertionResult EntiereSous(const std::string& chemin) {
    const std::vector<uint8_t> octets = kvtest::read_file(chemin);
    if (octets == ref) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << chemin << " holds " << octets.size() << " bytes, not the whole save of "
                                         << ref.size();
  }

  kvtest::TempDir dir;
  std::vector<uint8_t> ref;
  std::string x;

 private:
  IModelHost hote_;
  IModelHost* ancienHote_ = nullptr;
};

// A game's start lists the saves while a program is held in the middle of
// its save; a second program starts its save under the same name and is
// killed in the middle of it, after the first finished: the first said it
// saved, and the name holds its whole save; the next start removes what
// the killed program left.
TEST_F(SauvegardesSimultanees, OneWholeSaveIsLeftWhenASecondProgramDiesSavingTheSameName) {
  Sauveur a(x, 2);
  ASSERT_TRUE(a.Tenu());
  ASSERT_EQ(Autres().size(), 1u);
  InitTableSave();  // a game starts meanwhile
  EXPECT_EQ(Autres().size(), 1u) << "the clean-up took the file of a save under way";
  Sauveur b(x, 2);
  ASSERT_TRUE(b.Tenu());
  EXPECT_EQ(a.Fin(), 0);
  b.Tuer();
  EXPECT_TRUE(EntiereSous(x));
  EXPECT_TRUE(LoadGame(x.c_str()));
  InitTableSave();
  EXPECT_EQ(Autres(), std::vector<std::string>{});
  EXPECT_EQ(TableSave.Noms, std::vector<std::string>{"X"});
}

// Both programs held in the middle of their saves, then let go, the
// second first: both say they saved, and the name holds a whole save.
TEST_F(SauvegardesSimultanees, TwoProgramsSavingOneNameAtOnceBothSaveWhole) {
  for (bool premierDabord : {false, true}) {
    SCOPED_TRACE(premierDabord ? "the first ends first" : "the second ends first");
    kvtest::write_file(x, std::string("la partie d'avant"));
    Sauveur a(x, 2);
    ASSERT_TRUE(a.Tenu());
    Sauveur b(x, 3);
    ASSERT_TRUE(b.Tenu());
    if (premierDabord) {
      EXPECT_EQ(a.Fin(), 0);
      EXPECT_EQ(b.Fin(), 0);
    } else {
      EXPECT_EQ(b.Fin(), 0);
      EXPECT_EQ(a.Fin(), 0);
    }
    EXPECT_TRUE(EntiereSous(x));
    EXPECT_EQ(Autres(), std::vector<std::string>{});
  }
}

}  // namespace
