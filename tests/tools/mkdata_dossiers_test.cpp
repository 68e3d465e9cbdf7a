// mkdata's folders and the user's configuration, tried as an attacker
// would: a folder a drives line or the registry cannot hold (a line end
// that wrote a second drive line, a blank at an end read back without it,
// a backslash that the game takes for its separator) is refused before
// anything is written, naming the folder and why; a registry write on a
// full disk says the disk is full; a full disk leaves every file of the
// disc as it was; what a killed run left is cleared and never listed.
// One row each; each failed before.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

namespace fs = std::filesystem;

class MkdataDossiers : public ::testing::Test {
 public:
  void SetUp() override {
    fs::create_directories(config);
    fs::remove(drives);
    fs::remove(registre);
    kvtest::write_file(drives, "; mes lecteurs\nE: = /e\n");
  }
  void TearDown() override {
    fs::remove(drives);
    fs::remove(registre);
  }

  // mkdata making only the folders, with these options after them.
  kvtest::ProgramRun Mkdata(const std::string& disc, const std::string& install, const std::vector<std::string>& options,
                            const std::vector<std::string>& env = {}) const {
    std::vector<std::string> argv = {std::string(std::getenv("KV_BINARY_DIR")) + "/tools/mkdata/mkdata",
                                     "--quiet", "--only", "00-layout", "--disc", disc, "--install", install};
    argv.insert(argv.end(), options.begin(), options.end());
    return kvtest::run_program(argv, env);
  }
  // Refused before anything was written: no folder made, the drives file
  // and the registry as they were, the folder and the reason named.
  void Refuse(const kvtest::ProgramRun& r, const std::string& dossier, const std::string& pourquoi) const {
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("mkdata: the folder \"" + dossier + "\" cannot be recorded"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(pourquoi), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "disc"));
    EXPECT_FALSE(fs::exists(dir / "install"));
    EXPECT_EQ(kvtest::read_text(drives), "; mes lecteurs\nE: = /e\n");
    EXPECT_FALSE(fs::exists(registre));
  }

  kvtest::TempDir dir;
  const std::string config = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kalvenor";
  const std::string drives = config + "/drives.ini";
  const std::string registre = config + "/registry.txt";
};

struct Cas {
  const char* nom;
  void (*verifier)(MkdataDossiers&);
};
// Names the case in the test's listing.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

const Cas kCas[] = {
    {"ADiscFolderWithALineEndIsRefused",
     [](MkdataDossiers& t) {
       const std::string disc = t.dir / "disc\nC: = /ailleurs";
       t.Refuse(t.Mkdata(disc, t.dir / "install", {"--map-drive", "D"}), disc, "it holds a line break");
     }},
    {"ADiscFolderEndingWithABlankIsRefused",
     [](MkdataDossiers& t) {
       const std::string disc = t.dir / "disc ";
       t.Refuse(t.Mkdata(disc, t.dir / "install", {"--map-drive", "D"}), disc, "it begins or ends with a blank");
     }},
    {"AnInstallFolderWithABackslashIsRefused",
     [](MkdataDossiers& t) {
       const std::string install = t.dir / "jeux\\install";
       t.Refuse(t.Mkdata(t.dir / "disc", install, {"--register"}), install, "it holds a backslash");
     }},
    // 50 Cyrillic letters take 250 bytes of the program's name, which the
    // registry's reader would not read back: the game said that no folder
    // was recorded.
    {"AnInstallFolderTooLongToBeReadBackIsRefused",
     [](MkdataDossiers& t) {
       std::string nom;
       for (int i = 0; i < 50; ++i) nom += "\xD0\xAF";  // Я
       const std::string install = t.dir / nom;
       t.Refuse(t.Mkdata(t.dir / "disc", install, {"--register"}), install,
                "its name is too long to be read back whole");
       EXPECT_FALSE(fs::exists(install));
     }},
    // The registry's write refused by a full disk: mkdata advised making
    // the folder writable.
    {"ARegistryWriteOnAFullDiskSaysTheDiskIsFull",
     [](MkdataDossiers& t) {
       const kvtest::ProgramRun r =
           t.Mkdata(t.dir / "disc", t.dir / "install", {"--register"}, {"COMPAT_STOP_FILE_CHANGES=0:full"});
       EXPECT_EQ(r.code, 1) << r.output;
       EXPECT_NE(r.output.find("mkdata: cannot write " + t.registre + " (the disk is full): the install folder "
                               "is not recorded and the file is as it was; free some room on the disk"),
                 std::string::npos)
           << r.output;
       EXPECT_FALSE(fs::exists(t.registre));
       // With room, it is recorded.
       const kvtest::ProgramRun fait = t.Mkdata(t.dir / "disc", t.dir / "install", {"--register"});
       EXPECT_EQ(fait.code, 0) << fait.output;
       EXPECT_NE(kvtest::read_text(t.registre).find(t.dir / "install"), std::string::npos);
     }},
    // The disk full as mkdata writes the help pages a second time: each
    // file was written in place, and left empty under its own name (and
    // mkdata said it had written it).  Now every file stays as it was,
    // nothing is left beside it, and mkdata names the file and why.  Into
    // fresh folders, no file at all.
    {"AFullDiskLeavesEveryFileAsItWas",
     [](MkdataDossiers& t) {
       const std::string mkdata = std::string(std::getenv("KV_BINARY_DIR")) + "/tools/mkdata/mkdata";
       auto aide = [&](const std::string& sous) {
         return kvtest::run_program({mkdata, "--quiet", "--only", "70-help", "--disc", t.dir / (sous + "/disc"),
                                     "--install", t.dir / (sous + "/install")});
       };
       // Each file: its size and a hash of its bytes.
       auto fichiers = [&] {
         std::map<std::string, std::pair<size_t, size_t>> out;
         for (const auto& e : fs::recursive_directory_iterator(t.dir.path())) {
           if (!e.is_regular_file()) continue;
           const std::string octets = kvtest::read_text(e.path().string());
           out[e.path().string()] = {octets.size(), std::hash<std::string>{}(octets)};
         }
         return out;
       };
       ASSERT_EQ(aide("a").code, 0);
       const auto avant = fichiers();
       ASSERT_GT(avant.size(), 10u);
       // No file may grow (the run's own, SIGXFSZ ignored: the write fails).
       rlimit ancienne{};
       ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
       const rlimit pleine{0, ancienne.rlim_max};
       const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
       ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pleine), 0);
       const kvtest::ProgramRun encore = aide("a"), neuf = aide("b");
       setrlimit(RLIMIT_FSIZE, &ancienne);
       std::signal(SIGXFSZ, signal_avant);
       EXPECT_EQ(encore.code, 1) << encore.output;
       EXPECT_NE(encore.output.find("mkdata: cannot write " + t.dir / "a/install/Aide/kv00.html" +
                                    " (it would be larger than the system lets a file be)"),
                 std::string::npos)
           << encore.output;
       EXPECT_EQ(neuf.code, 1) << neuf.output;
       EXPECT_EQ(fichiers(), avant);
     }},
    // A run killed while it wrote a file leaves its temporary file beside
    // it ("<file>.<process>.tmp"): the next run left it there for ever,
    // and listed one in Musiques in Setup.ini's install list.  Now the
    // next write of the file clears what an ended process left (one of a
    // run under way stays), and no list names a temporary file.
    {"AKilledRunsTemporaryFilesAreClearedAndNeverListed",
     [](MkdataDossiers& t) {
       const std::string mkdata = std::string(std::getenv("KV_BINARY_DIR")) + "/tools/mkdata/mkdata";
       const std::string disc = t.dir / "disc", install = t.dir / "install";
       // No process has a number past the system's largest.
       const std::string fini = ".999999999.tmp", vivant = "." + std::to_string(getpid()) + ".tmp";
       const std::string aide = install + "/Aide/kv00.html", musique = disc + "/Musiques/Music1.apc";
       fs::create_directories(install + "/Aide");
       fs::create_directories(disc + "/Musiques");
       for (const std::string& f : {aide + fini, aide + vivant, musique + fini, musique + vivant})
         kvtest::write_file(f, "coupé");
       const kvtest::ProgramRun r =
           kvtest::run_program({mkdata, "--quiet", "--only", "70-help", "--only", "95-setup", "--disc", disc,
                                "--install", install});
       ASSERT_EQ(r.code, 0) << r.output;
       EXPECT_FALSE(fs::exists(aide + fini));
       EXPECT_TRUE(fs::exists(aide + vivant));
       std::string ini = kvtest::read_text(disc + "/Setup.ini");
       for (char& c : ini) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
       EXPECT_EQ(ini.find(".tmp"), std::string::npos) << ini;
     }},
};

class MkdataDossiersCas : public MkdataDossiers, public ::testing::WithParamInterface<Cas> {};

TEST_P(MkdataDossiersCas, Holds) { GetParam().verifier(*this); }

INSTANTIATE_TEST_SUITE_P(Attaque, MkdataDossiersCas, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

}  // namespace
