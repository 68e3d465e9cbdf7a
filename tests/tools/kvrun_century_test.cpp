// The headless runner: the sample world from 2000 to 2100 with a sound
// line every year (no NaN, no negative population, no crash), the
// long-run check of the game's 500 years with no player and of 50 with an
// idle president or governor of each country, and its refusal of bad arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "testutil.h"

namespace {

std::string Kvrun() { return std::string(std::getenv("KV_BINARY_DIR")) + "/tools/kvrun/kvrun"; }

int Lancer(const std::string& args, const std::string& sortie) {
  int rc = std::system((Kvrun() + " " + args + " > '" + sortie + "' 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Kvrun, SampleWorldRunsACentury) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  ASSERT_EQ(Lancer("--sample --years 100 --check", sortie), 0) << kvtest::read_text(sortie);
  std::istringstream in(kvtest::read_text(sortie));
  std::string ligne;
  std::vector<std::string> lignes;
  while (std::getline(in, ligne)) lignes.push_back(ligne);
  ASSERT_EQ(lignes.size(), 101u);
  EXPECT_EQ(lignes.front().rfind("01/01/2000  world ", 0), 0u) << lignes.front();
  EXPECT_EQ(lignes.back().rfind("01/01/2100  world ", 0), 0u) << lignes.back();
  for (const std::string& l : lignes) {
    EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    EXPECT_EQ(l.find("inf"), std::string::npos) << l;
    std::istringstream champs(l);
    std::string date, mot;
    double monde = -1;
    champs >> date >> mot >> monde;
    EXPECT_GT(monde, 0) << l;
    for (int p = 0; p < 5; ++p) {
      double tresor;
      ASSERT_TRUE(champs >> mot >> tresor) << l;
      EXPECT_EQ(mot, "country" + std::to_string(p));
    }
  }
}

// The long-run check: the world stays in its band, no figure of a country
// stays fixed for 50 years, no state holds more than 15 % of the world's
// people, stays half unemployed for 20 years or loses its money, the
// countries trade every year, no country's debt reaches 5 years of its
// receipts and the world's money stays what it was (it only moves); every
// 10 years the game saved loads back into the same file (a player's state
// made it differ).  The sample world on its own grid and on the disc's
// map, and the world the game plays, the disc's start state on the disc's
// map (where a mining province once sank within 40 years while the sample
// grid held).
// Without a player the game's whole span, 500 years to 2500; with an idle
// president or an idle governor of the state a new game of his country
// starts in, 50 years (a president's own country's debt, which grows as
// his states fall behind the computer's, is reported and fails nothing).  The report gives every
// country's figures, the player's country holding its elections, and the
// player's start states still peopled (and, for a governor, producing).
enum class Monde {
  Exemple,        // the sample world on its own grid
  ExempleDisque,  // the sample world on the disc's map
  Disque,         // the disc's start state on the disc's map
};

struct SRole {
  Monde monde;
  const char* role;  // kvrun's option, "" for no player
  int pays;          // the player's country, -1 for none
};

void PrintTo(const SRole& r, std::ostream* os) {
  static const char* const mondes[] = {"sample", "sample on the disc", "disc"};
  *os << mondes[static_cast<int>(r.monde)] << " " << (*r.role ? r.role : "no player");
}

class KvrunSiecle : public ::testing::TestWithParam<SRole> {
 protected:
  static void SetUpTestSuite() {
    dossier_ = new kvtest::TempDir;
    const std::string mkdata = std::string(std::getenv("KV_BINARY_DIR")) + "/tools/mkdata/mkdata";
    ASSERT_EQ(std::system((mkdata + " --quiet --disc '" + (*dossier_ / "disc") + "' --install '" + (*dossier_ / "inst") +
                           "' --only 20-world-map --only 60-start-state > '" + (*dossier_ / "mkdata.txt") + "' 2>&1")
                              .c_str()),
              0)
        << kvtest::read_text(*dossier_ / "mkdata.txt");
  }
  static void TearDownTestSuite() {
    delete dossier_;
    dossier_ = nullptr;
  }
  static kvtest::TempDir* dossier_;
};
kvtest::TempDir* KvrunSiecle::dossier_ = nullptr;

TEST_P(KvrunSiecle, WorldStaysPlausible) {
  const SRole r = GetParam();
  const std::string disque = *dossier_ / "disc";
  const std::string monde = r.monde == Monde::Exemple         ? "--sample"
                            : r.monde == Monde::ExempleDisque ? "--disc '" + disque + "' --sample"
                                                              : "--disc '" + disque + "' --load '" + disque + "/init.dat'";
  const int annees = r.pays < 0 ? 500 : 50;
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  ASSERT_EQ(Lancer(monde + " --years " + std::to_string(annees) + " --check --report --quiet " + r.role, sortie), 0)
      << kvtest::read_text(sortie);
  std::istringstream in(kvtest::read_text(sortie));
  std::string ligne;
  int pays = 0, etatsJoueur = 0;
  while (std::getline(in, ligne)) {
    std::istringstream champs(ligne);
    std::string nom, mot;
    if (ligne.rfind("player ", 0) == 0) {
      double population = 0, production = 0;
      champs >> nom >> mot >> mot >> mot >> population >> mot >> production;
      ASSERT_FALSE(champs.fail()) << ligne;
      EXPECT_GT(population, 1e7) << ligne;
      // An idle president leaves his states to the rules, which may run
      // one of them down; a governor's own state keeps producing.
      if (std::string(r.role).rfind("--president", 0) != 0) {
        EXPECT_GT(production, 1e6) << ligne;
      }
      ++etatsJoueur;
    }
    if (ligne.rfind("country", 0) != 0) continue;
    double population = 0, tresor = 0, dette = 0, fecondite = 0;
    int elections = -1, guerres = -1;
    champs >> nom >> mot >> population >> mot >> tresor >> mot >> dette >> mot >> fecondite >> mot >> elections >> mot >>
        guerres;
    ASSERT_FALSE(champs.fail()) << ligne;
    EXPECT_EQ(nom, "country" + std::to_string(pays));
    EXPECT_GT(population, 1e7) << ligne;
    EXPECT_GT(fecondite, 1.0) << ligne;
    EXPECT_LT(fecondite, 10.0) << ligne;
    if (pays == r.pays) EXPECT_GE(elections, 2) << ligne;
    else EXPECT_EQ(elections, 0) << ligne;
    ++pays;
  }
  EXPECT_EQ(pays, 5);
  if (r.pays < 0) EXPECT_EQ(etatsJoueur, 0);
  else EXPECT_GE(etatsJoueur, 1);
}

// The sample world with no player and each idle president, on its grid;
// on the disc's map with no player; the disc's start state with no player,
// each idle president and each idle governor.
std::vector<SRole> Roles() {
  std::vector<SRole> v;
  static const char* const presidents[] = {"--president 0", "--president 1", "--president 2", "--president 3",
                                           "--president 4"};
  static const char* const gouverneurs[] = {"--governor 0", "--governor 1", "--governor 2", "--governor 3",
                                            "--governor 4"};
  for (Monde m : {Monde::Exemple, Monde::Disque}) {
    v.push_back({m, "", -1});
    for (int p = 0; p < 5; ++p) v.push_back({m, presidents[p], p});
    if (m == Monde::Disque)
      for (int p = 0; p < 5; ++p) v.push_back({m, gouverneurs[p], p});
  }
  v.push_back({Monde::ExempleDisque, "", -1});
  return v;
}

std::string NomMonde(Monde m) {
  static const char* const noms[] = {"exemple", "exemple_disque", "disque"};
  return noms[static_cast<int>(m)];
}

INSTANTIATE_TEST_SUITE_P(Joueurs, KvrunSiecle, ::testing::ValuesIn(Roles()),
                         [](const ::testing::TestParamInfo<SRole>& i) {
                           std::string nom = NomMonde(i.param.monde);
                           const std::string role = i.param.role;
                           if (role.empty()) return nom + "_sans_joueur";
                           return nom + (role.find("president") != std::string::npos ? "_president" : "_gouverneur") +
                                  std::to_string(i.param.pays);
                         });

// An idle president of a country with a mining province (its economy
// unbalanced from the start): the strongest other country attacks it at
// the first year's end and the war ends five years on.  He then loses a
// re-election and answers with a coup, through the election window's own
// action; it fails (his programme never earned it) and takes his country;
// the world goes on without a player.  The report lists both with their
// years, run by years or by days.
TEST(Kvrun, IdlePresidentFacesAWarAndTriesACoup) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  ASSERT_EQ(Lancer("--sample --years 12 --check --report --quiet --president 1 --coup", sortie), 0)
      << kvtest::read_text(sortie);
  const std::string texte = "\n" + kvtest::read_text(sortie);  // each line starts after a newline
  for (const char* ligne : {"\nwar  2001-2006  country3 against country1\n", "\n2010  game over\n",
                            "\ncoups tried 1 2010  succeeded 0\n"})
    EXPECT_NE(texte.find(ligne), std::string::npos) << ligne << "\n" << texte;
  // Without --coup the same lost re-election is ignored: no coup, and the
  // president keeps his country.
  ASSERT_EQ(Lancer("--sample --years 12 --check --report --quiet --president 1", sortie), 0)
      << kvtest::read_text(sortie);
  EXPECT_EQ(kvtest::read_text(sortie).find("game over"), std::string::npos) << kvtest::read_text(sortie);
  EXPECT_NE(kvtest::read_text(sortie).find("coups tried 0  succeeded 0\n"), std::string::npos)
      << kvtest::read_text(sortie);
  // Run by days, the report follows the same war, still under way.
  ASSERT_EQ(Lancer("--sample --days 400 --report --quiet --president 1", sortie), 0) << kvtest::read_text(sortie);
  EXPECT_NE(kvtest::read_text(sortie).find("\nwar  2001-  country3 against country1\n"), std::string::npos)
      << kvtest::read_text(sortie);
}

// An idle president whose states fall to ruin reaches a game over; what
// he held goes back to the world, which the computer runs from then on.
// The game saved after it holds no state or country of the player's: run
// on from it, no start state of his is listed and no election of his is
// held, where a president still holding his country faces one each 10
// years.
TEST(Kvrun, GameOverGivesThePlayersHoldingsBackToTheWorld) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt", fin = dir / "fin.sav";
  ASSERT_EQ(Lancer("--sample --years 26 --quiet --president 1 --save '" + fin + "'", sortie), 0)
      << kvtest::read_text(sortie);
  ASSERT_NE(("\n" + kvtest::read_text(sortie)).find("\n2024  game over\n"), std::string::npos)
      << kvtest::read_text(sortie);
  ASSERT_EQ(Lancer("--load '" + fin + "' --years 11 --quiet --report", sortie), 0) << kvtest::read_text(sortie);
  const std::string texte = "\n" + kvtest::read_text(sortie);
  EXPECT_EQ(texte.find("\nplayer state "), std::string::npos) << texte;
  for (int p = 0; p < 5; ++p) {
    const size_t ligne = texte.find("\ncountry" + std::to_string(p) + " ");
    ASSERT_NE(ligne, std::string::npos) << texte;
    EXPECT_NE(texte.substr(ligne, texte.find('\n', ligne + 1) - ligne).find("  elections 0  "), std::string::npos)
        << texte;
  }
}

// The check fails a world whose population leaves its band; its
// arguments are checked.
TEST(Kvrun, LongRunCheckFailsOutsideItsBand) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  EXPECT_EQ(Lancer("--sample --years 3 --check --quiet --band 1e10:2e10", sortie), 3);
  EXPECT_NE(kvtest::read_text(sortie).find("world population"), std::string::npos) << kvtest::read_text(sortie);
  for (const char* args : {"--sample --band 5:1", "--sample --band x", "--sample --freeze 0", "--sample --president 5",
                           "--sample --coup", "--sample --governor 5", "--sample --governor 1 --president 1"})
    EXPECT_EQ(Lancer(args, sortie), 2) << args;
}

// The start state the sample-data writer makes loads, runs and saves again.
TEST(Kvrun, StartStateOfTheSampleDiscLoadsAndRuns) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  const std::string mkdata = std::string(std::getenv("KV_BINARY_DIR")) + "/tools/mkdata/mkdata";
  const std::string disque = dir / "disc";
  ASSERT_EQ(std::system((mkdata + " --quiet --disc '" + disque + "' --install '" + (dir / "inst") +
                         "' --only 20-world-map --only 60-start-state > '" + sortie + "' 2>&1")
                            .c_str()),
            0);
  ASSERT_TRUE(kvtest::file_exists(disque + "/init.dat")) << kvtest::read_text(sortie);
  const std::string fin = dir / "fin.sav";
  ASSERT_EQ(Lancer("--disc '" + disque + "' --load '" + disque + "/init.dat' --years 2 --check --save '" + fin + "'",
                   sortie),
            0)
      << kvtest::read_text(sortie);
  EXPECT_EQ(Lancer("--disc '" + disque + "' --load '" + fin + "' --quiet", sortie), 0)
      << kvtest::read_text(sortie);
  EXPECT_EQ(kvtest::read_text(sortie), "") << kvtest::read_text(sortie);  // with its disc: no warning
}

TEST(Kvrun, RefusesBadArgumentsAndMissingFiles) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  for (const char* args : {"", "--sample --load x.sav", "--years", "--unknown", "--sample --years -3",
                           "--sample --save ''", "--load ''"})
    EXPECT_EQ(Lancer(args, sortie), 2) << args;
  EXPECT_EQ(Lancer("--load '" + (dir / "absent.sav") + "'", sortie), 1);
  // A disc whose map is missing or empty: the run stops and says why.
  const std::string disque = dir / "disque";
  std::filesystem::create_directories(disque);
  EXPECT_EQ(Lancer("--sample --years 1 --disc '" + disque + "'", sortie), 1);
  EXPECT_NE(kvtest::read_text(sortie).find("map.dat"), std::string::npos) << kvtest::read_text(sortie);
  kvtest::write_file(disque + "/map.dat", std::string());
  EXPECT_EQ(Lancer("--sample --years 1 --disc '" + disque + "'", sortie), 1);
  EXPECT_NE(kvtest::read_text(sortie).find("map.dat"), std::string::npos) << kvtest::read_text(sortie);
}

// A save name of any letters (UTF-8 on the command line: accents, then
// Cyrillic and CJK letters that CP1252 lacks, each of which takes 5 of the
// 10 characters of a name the game lists) keeps them on disk, and two
// names of the same length stay two files.
TEST(Kvrun, SaveNamesKeepTheirSpelling) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  for (const char* lettres : {"partie \xC3\xA9t\xC3\xA9", "\xD0\x98\xD0\xB3", "\xD0\x90\xD0\xB1", "\xE9\x81\x8A\xE6\x88\xB2"}) {
    const std::string nom = dir / (std::string(lettres) + ".sav");  // "partie été.sav", "Иг.sav"...
    ASSERT_EQ(Lancer("--sample --days 1 --quiet --save '" + nom + "'", sortie), 0) << kvtest::read_text(sortie);
    EXPECT_TRUE(kvtest::file_exists(nom)) << nom;
    EXPECT_EQ(Lancer("--load '" + nom + "' --quiet", sortie), 0) << kvtest::read_text(sortie);
    // Loaded without a disc: the run says on which map the game is laid.
    EXPECT_NE(kvtest::read_text(sortie).find("without --disc"), std::string::npos) << kvtest::read_text(sortie);
  }
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) n += e.path().extension() == ".sav";
  EXPECT_EQ(n, 4u);
}

// A save the game's list would pass over is refused before the run, with
// the rule named, and nothing is written: a name over 10 characters (three
// Cyrillic letters are 15), another extension, a character a name cannot
// hold, a name of blanks.  The longest names it lists are taken.
TEST(Kvrun, SavesOnlyUnderANameTheGameOffers) {
  kvtest::TempDir dir;
  const std::string sortie = dir / "sortie.txt";
  const std::string regle = "the game offers only saves named NAME.sav, with a NAME of at most 10 characters";
  for (const char* nom : {"GOUVERNEUR0.sav", "\xD0\x98\xD0\xB3\xD1\x80.sav", "PARTIE.dat", "PARTIE", "PAR*TIE.sav",
                          "   .sav", ".sav"}) {
    SCOPED_TRACE(nom);
    const std::string cible = dir / nom;
    EXPECT_EQ(Lancer("--sample --days 1 --quiet --save '" + cible + "'", sortie), 2);
    const std::string dit = kvtest::read_text(sortie);
    EXPECT_EQ(dit.rfind("kvrun: --save " + cible + ": " + regle, 0), 0u) << dit;
    EXPECT_FALSE(std::filesystem::exists(cible));
  }
  for (const char* nom : {"GOUVERNEU0.sav", "PR\xC3\x89SIDENT.SAV", "a.b.sav"}) {
    SCOPED_TRACE(nom);
    EXPECT_EQ(Lancer("--sample --days 1 --quiet --save '" + (dir / nom) + "'", sortie), 0) << kvtest::read_text(sortie);
    EXPECT_TRUE(kvtest::file_exists(dir / nom));
  }
}

struct Sortie {
  int code = -1;
  std::string out, err;
};

// A program of the build with its arguments, in a home of its own.
Sortie Executer(const std::string& prog, const std::string& args, const kvtest::TempDir& dir,
                const std::string& env = "") {
  const std::string bin = std::getenv("KV_BINARY_DIR");
  const int rc = std::system((env + " '" + bin + prog + "' " + args + " > '" + (dir / "out.txt") + "' 2> '" +
                              (dir / "err.txt") + "' < /dev/null")
                                 .c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, kvtest::read_text(dir / "out.txt"), kvtest::read_text(dir / "err.txt")};
}

// mkdata fails loudly: an unknown step, a folder it cannot write, a
// configuration it cannot write; each is said before anything is written,
// and ends with a code other than 0.
TEST(Mkdata, EveryFailureIsNamedAndEndsWithAnError) {
  kvtest::TempDir dir;
  const std::string disque = dir / "disque", install = dir / "install";
  Sortie s = Executer("/tools/mkdata/mkdata", "--disc '" + disque + "' --install '" + install + "' --only nope", dir);
  EXPECT_EQ(s.code, 2);
  EXPECT_NE(s.err.find("no step is named nope (mkdata --list names them)"), std::string::npos) << s.err;
  EXPECT_FALSE(std::filesystem::exists(disque));

  s = Executer("/tools/mkdata/mkdata", "--disc /proc/x --install '" + install + "' --only 00-layout", dir);
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.err.find("cannot write the folder /proc/x"), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("give --disc a folder you can write"), std::string::npos) << s.err;

  // A configuration folder that cannot be made (its parent is a file).
  kvtest::write_file(dir / "fichier", "x");
  s = Executer("/tools/mkdata/mkdata", "--disc '" + disque + "' --install '" + install +
                                           "' --only 00-layout --map-drive D --register",
               dir, "XDG_CONFIG_HOME='" + (dir / "fichier/config") + "'");
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.err.find("cannot write the configuration folder " + (dir / "fichier/config/kalvenor")),
            std::string::npos)
      << s.err;
  EXPECT_NE(s.err.find("XDG_CONFIG_HOME"), std::string::npos) << s.err;
  EXPECT_EQ(s.out.find("drive D: is the disc"), std::string::npos) << s.out;
  EXPECT_FALSE(std::filesystem::exists(disque));
}

// The sample disc written into a folder of any letters: the start state,
// which the model writes through the program's file names, is there.
TEST(Mkdata, WritesTheStartStateIntoAFolderOfAnyLetters) {
  kvtest::TempDir dir("mkdata-\xE9\x81\x8A\xE6\x88\xB2-\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B");
  const Sortie s = Executer("/tools/mkdata/mkdata",
                            "--disc '" + (dir / "disque") + "' --install '" + (dir / "install") +
                                "' --quiet --only 00-layout --only 60-start-state",
                            dir);
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_TRUE(kvtest::file_exists(dir / "disque/init.dat")) << s.out << s.err;
}

}  // namespace
