// The files the layer reads and rewrites by name, tried as an attacker
// would: the registry read like the drives file (a FIFO, a device, a huge
// file refused at once and never written over; a file that cannot be read
// for want of rights reported as such), rewritten like it (a link stays a
// link, the mode stays, a full disk says so); folders that a drives line
// cannot hold refused before anything is written; a folder that may not
// be passed is no missing file.  One row each; each failed before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <string>
#include <thread>

#include "compat/detail/host.h"
#include "compat/host_files.h"
#include "compat/paths.h"
#include "compat/testing.h"
#include "compat/win32.h"
#include "compat/winreg.h"
#include "progman_client.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

class HostFiles : public ::testing::Test {
 public:
  void SetUp() override {
    compat::clear_drive_overrides();
    fs::remove(registre);
    fs::remove(lecteurs);
  }
  void TearDown() override {
    compat::testing::stop_file_changes_after(-1);
    std::error_code ec;
    fs::permissions(dir / "clos", fs::perms::owner_all, ec);
    fs::remove(registre, ec);
    fs::remove(lecteurs, ec);
    compat::clear_drive_overrides();
  }

  // Writes the default value of Software\Essai; the call's result.
  static LONG Ecrire(const std::string& valeur) {
    HKEY k;
    LONG r = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Essai", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    if (r != ERROR_SUCCESS) return r;
    r = RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(valeur.c_str()),
                       static_cast<DWORD>(valeur.size() + 1));
    RegCloseKey(k);
    return r;
  }
  // Reads it back: the value, or "error <n>".
  static std::string Lire() {
    HKEY k;
    LONG r = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Essai", 0, KEY_READ, &k);
    if (r != ERROR_SUCCESS) return "error " + std::to_string(r);
    char buf[256] = {};
    DWORD taille = sizeof buf, type = 0;
    r = RegQueryValueExA(k, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &taille);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? std::string(buf) : "error " + std::to_string(r);
  }

  kvtest::TempDir dir;
  const std::string registre = compat::config_dir() + "/registry.txt";
  const std::string lecteurs = compat::config_dir() + "/drives.ini";
};

struct Cas {
  const char* nom;
  void (*verifier)(HostFiles&);
};
// Names the case in the test's listing.
void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

// Adds the Program Manager item NAME (of /bin/true) to the group Essai.
bool AjouterElement(const std::string& nom) {
  return ExecuterProgman("[CreateGroup(Essai)][AddItem(/bin/true," + nom + ")]");
}

// The names a writer of `fichier` may write first: its own "NAME.tmp",
// or one of this process.
std::vector<std::string> PlacesTemporaires(const std::string& fichier) {
  return {fichier + ".tmp", fichier + "." + std::to_string(::getpid()) + ".tmp"};
}

// A FIFO at `chemin`, with a reader that takes whatever is written into
// it: a writer that opens it (it would wait for good without one) goes on
// to its end.
struct Tube {
  explicit Tube(const std::string& chemin) {
    EXPECT_EQ(::mkfifo(chemin.c_str(), 0600), 0) << chemin;
    EXPECT_EQ(::pipe2(arret, O_CLOEXEC), 0);
    lecteur = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    fil = std::thread([this] {
      char tampon[65536];
      for (;;) {
        pollfd p[2] = {{lecteur, POLLIN, 0}, {arret[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 || p[1].revents) return;
        if (::read(lecteur, tampon, sizeof tampon) <= 0 && (p[0].revents & POLLHUP)) return;  // written whole
      }
    });
  }
  ~Tube() {
    EXPECT_EQ(::write(arret[1], "x", 1), 1);
    fil.join();
    for (int fd : {lecteur, arret[0], arret[1]}) ::close(fd);
  }
  int lecteur = -1;
  int arret[2] = {-1, -1};
  std::thread fil;
};

// What `f` holds, when it is a regular file ("not a file" else: a FIFO is
// never opened).
std::string Contenu(const std::string& f) {
  return fs::is_regular_file(fs::symlink_status(f)) ? kvtest::read_text(f) : "not a file";
}

// A temporary of the registry that a writer killed in its write left: a
// process that writes it and is killed just before its rename.  Its number.
pid_t EcrivainTue() {
  const pid_t p = ::fork();
  if (p == 0) {
    compat::testing::on_file_change([](const char* quoi) {
      if (std::string(quoi) == "rename") ::raise(SIGKILL);
    });
    HostFiles::Ecrire("tué");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(p, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  return p;
}

// A registry that is not a regular file is refused at once by every call
// (it was waited on for ever, or read without end) and stays as it is.
void PasUnFichier(HostFiles& t, const std::string& quoi) {
  EXPECT_EQ(HostFiles::Lire(), "error " + std::to_string(ERROR_BAD_FILE_TYPE)) << quoi;
  EXPECT_EQ(HostFiles::Ecrire("x"), ERROR_BAD_FILE_TYPE) << quoi;
  EXPECT_EQ(compat::registry_file().error, ENODEV) << quoi;
  EXPECT_EQ(compat::registry_file().path, t.registre);
  EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(t.registre))) << quoi;
}

const Cas kCas[] = {
    {"TheRegistryAsAFifoIsRefusedAtOnce",
     [](HostFiles& t) {
       ASSERT_EQ(::mkfifo(t.registre.c_str(), 0600), 0);
       PasUnFichier(t, "FIFO");
     }},
    {"TheRegistryAsALinkToADeviceIsRefusedAtOnce",
     [](HostFiles& t) {
       ASSERT_EQ(::symlink("/dev/zero", t.registre.c_str()), 0);
       PasUnFichier(t, "/dev/zero");
     }},
    {"AHugeRegistryIsRefusedAndNotWrittenOver",
     [](HostFiles& t) {
       ASSERT_EQ(HostFiles::Ecrire("avant"), ERROR_SUCCESS);
       fs::resize_file(t.registre, std::uintmax_t{1} << 30);  // then zeros
       EXPECT_EQ(HostFiles::Lire(), "error " + std::to_string(ERROR_FILE_TOO_LARGE));
       EXPECT_EQ(HostFiles::Ecrire("apres"), ERROR_FILE_TOO_LARGE);
       EXPECT_EQ(fs::file_size(t.registre), std::uintmax_t{1} << 30);
       EXPECT_EQ(compat::registry_file().error, EFBIG);
     }},
    {"ARegistryThatIsALinkStaysALinkAndKeepsItsMode",
     [](HostFiles& t) {
       const std::string vrai = t.dir / "mon-registre.txt";
       kvtest::write_file(vrai, "# le mien\n");
       fs::permissions(vrai, fs::perms::owner_read | fs::perms::owner_write);
       ASSERT_EQ(::symlink(vrai.c_str(), t.registre.c_str()), 0);
       ASSERT_EQ(HostFiles::Ecrire("valeur"), ERROR_SUCCESS);
       EXPECT_TRUE(fs::is_symlink(t.registre));
       EXPECT_NE(kvtest::read_text(vrai).find("valeur"), std::string::npos);
       EXPECT_EQ(fs::status(vrai).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
       EXPECT_EQ(HostFiles::Lire(), "valeur");
     }},
    {"ARegistryWriteOnAFullDiskSaysSoAndChangesNothing",
     [](HostFiles& t) {
       ASSERT_EQ(HostFiles::Ecrire("avant"), ERROR_SUCCESS);
       const std::string avant = kvtest::read_text(t.registre);
       for (int arret = 0; arret < 4; ++arret) {  // create, write, flush, rename
         compat::testing::stop_file_changes_after(arret, ERROR_DISK_FULL);
         EXPECT_EQ(HostFiles::Ecrire("apres"), ERROR_DISK_FULL) << arret;
         compat::testing::stop_file_changes_after(-1);
         EXPECT_EQ(kvtest::read_text(t.registre), avant) << arret;
       }
       for (const auto& e : fs::directory_iterator(compat::config_dir()))
         EXPECT_NE(e.path().extension(), ".tmp") << e.path();
     }},
    {"ARegistryThatMayNotBeReadIsNeverWrittenOver",
     [](HostFiles& t) {
       ASSERT_EQ(HostFiles::Ecrire("avant"), ERROR_SUCCESS);
       const std::string avant = kvtest::read_text(t.registre);
       fs::permissions(t.registre, fs::perms::none);
       {
         kvtest::AsOrdinaryUser ordinaire;
         EXPECT_EQ(HostFiles::Lire(), "error " + std::to_string(ERROR_ACCESS_DENIED));
         EXPECT_EQ(HostFiles::Ecrire("apres"), ERROR_ACCESS_DENIED);
         EXPECT_EQ(compat::registry_file().error, EACCES);
       }
       fs::permissions(t.registre, fs::perms::owner_read | fs::perms::owner_write);
       EXPECT_EQ(kvtest::read_text(t.registre), avant);
     }},
    // A line end in the folder wrote a second line (a drive of its own
    // choosing); a blank at an end was read back without it; a backslash
    // is the program's own separator.
    {"AFolderADrivesLineCannotHoldIsRefusedBeforeAnythingIsWritten",
     [](HostFiles& t) {
       kvtest::write_file(t.lecteurs, "; mes lecteurs\nE: = /e\n");
       for (const std::string& dossier : {t.dir / "x\nC: = /ailleurs", t.dir / "x\rC: = /ailleurs", t.dir / "blanc ",
                                          " " + (t.dir / "blanc"), t.dir / "a\\b", std::string()}) {
         errno = 0;
         EXPECT_FALSE(compat::set_drive('D', dossier, true)) << dossier;
         EXPECT_EQ(errno, EINVAL) << dossier;
         EXPECT_NE(compat::unfit_folder(dossier), nullptr) << dossier;
         EXPECT_EQ(kvtest::read_text(t.lecteurs), "; mes lecteurs\nE: = /e\n") << dossier;
       }
       compat::clear_drive_overrides();
       EXPECT_FALSE(compat::drive_folder('C'));
       EXPECT_EQ(compat::unfit_folder(t.dir / "bon dossier"), nullptr);
       EXPECT_TRUE(compat::set_drive('D', t.dir / "bon dossier", true));
       // A bound on the program's name of it: a Cyrillic letter takes five
       // bytes there (two on the disk).
       const std::string base = "/" + std::string(5, 'x');
       std::string juste = base;
       for (int i = 0; i < 10; ++i) juste += "\xD0\xAF";  // Я
       EXPECT_EQ(compat::unfit_folder(juste, 56), nullptr);
       EXPECT_STREQ(compat::unfit_folder(juste, 55), "its name is too long to be read back whole");
       EXPECT_EQ(compat::unfit_folder(juste), nullptr);
     }},
    // The desktop entry was written through a plain open of "NAME.tmp": a
    // FIFO there held the installation for good (or took the entry's
    // place), a link there had the file it names written over.
    {"TheDesktopEntryGoesThroughTheOneWriter",
     [](HostFiles& t) {
       const std::string entree = compat::desktop_entry_path("Essai", "Kalvenor");
       fs::create_directories(fs::path(entree).parent_path());
       {
         std::vector<std::unique_ptr<Tube>> tubes;
         for (const std::string& place : PlacesTemporaires(entree)) tubes.push_back(std::make_unique<Tube>(place));
         EXPECT_TRUE(AjouterElement("Kalvenor"));
         EXPECT_EQ(Contenu(entree).substr(0, 15), "[Desktop Entry]");
       }
       const std::string victime = t.dir / "victime.txt";
       kvtest::write_file(victime, "à garder");
       for (const std::string& place : PlacesTemporaires(entree)) {
         fs::remove(place);
         fs::create_symlink(victime, place);
       }
       fs::remove(entree);
       EXPECT_TRUE(AjouterElement("Kalvenor"));
       EXPECT_EQ(kvtest::read_text(victime), "à garder");
       EXPECT_EQ(Contenu(entree).substr(0, 15), "[Desktop Entry]");
       fs::remove_all(fs::path(entree).parent_path());
     }},
    // The screenshot was written through a plain open of its name: a FIFO
    // there held the program for good at its end.
    {"TheScreenshotGoesThroughTheOneWriter",
     [](HostFiles& t) {
       const std::string image = t.dir / "image.bmp";
       {
         Tube tube(image);
         EXPECT_FALSE(compat::host::save_screenshot(image));
         EXPECT_EQ(Contenu(image), "not a file");
         fs::remove(image);
       }
       const std::string victime = t.dir / "victime.txt";
       kvtest::write_file(victime, "à garder");
       for (const std::string& place : PlacesTemporaires(image)) fs::create_symlink(victime, place);
       EXPECT_TRUE(compat::host::save_screenshot(image));
       EXPECT_EQ(kvtest::read_text(victime), "à garder");
       EXPECT_EQ(Contenu(image).substr(0, 2), "BM");
     }},
    // A writer of the registry killed in its write left its temporary for
    // good (only one of its own number was ever cleared): the next program
    // that reads the registry clears it, and the drives file's; that of a
    // process that runs stays.
    {"ATemporaryAKilledWriterLeftGoesAtTheNextStart",
     [](HostFiles& t) {
       GTEST_FLAG_SET(death_test_style, "threadsafe");
       // The program started below runs this row anew, in a home of its
       // own, up to there: nothing before reads the registry.
       const std::string mort = t.registre + "." + std::to_string(EcrivainTue()) + ".tmp";
       ASSERT_TRUE(fs::exists(mort));
       const std::string lecteurs = t.lecteurs + "." + std::to_string(EcrivainTue()) + ".tmp";
       kvtest::write_file(lecteurs, "D: = /ailleurs\n");
       const std::string vivant = t.registre + ".1.tmp";  // init's: it runs
       kvtest::write_file(vivant, "en cours");
       // A program started now.
       EXPECT_EXIT(
           {
             HostFiles::Lire();
             compat::drive_folder('D');
             ::_exit(!fs::exists(mort) && !fs::exists(lecteurs) && fs::exists(vivant) ? 0 : 1);
           },
           ::testing::ExitedWithCode(0), "");
     }},
    // A name of 254 bytes is one a folder holds, but its temporary's was
    // not: the file could not be replaced.  The temporary's name is cut
    // before the extension, by whole letters; one that a killed writer
    // left goes as the file is written, and that of another file stays.
    {"AFileOfTheLongestNameIsReplacedAndAKilledWritersTemporaryGoes",
     [](HostFiles& t) {
       for (const std::string& lettre : {std::string("a"), std::string("\xC3\xA9")}) {
         std::string nom;
         while (nom.size() + lettre.size() + 4 <= 254) nom += lettre;
         const std::string dossier = t.dir / ("l" + std::to_string(lettre.size()));
         const std::string f = dossier + "/" + nom + ".txt";
         ASSERT_EQ(fs::path(f).filename().string().size(), 254u);
         // Cut to fit ".999999999.tmp", and not cut: another file's.
         std::string court = nom.substr(0, 255 - 4 - 14);
         court.resize(court.size() - court.size() % lettre.size());
         const std::string mort = dossier + "/" + court + ".txt.999999999.tmp";
         const std::string autre = dossier + "/" + court.substr(lettre.size()) + ".txt.999999999.tmp";
         kvtest::write_file(mort, "moitié");
         kvtest::write_file(autre, "moitié");
         const std::string tmp = fs::path(compat::temporary_name(f)).filename().string();
         const std::string fin = ".txt." + std::to_string(::getpid()) + ".tmp";
         EXPECT_LE(tmp.size(), 255u);
         ASSERT_GT(tmp.size(), fin.size());
         EXPECT_EQ(tmp.substr(tmp.size() - fin.size()), fin);
         EXPECT_EQ(tmp.substr(0, tmp.size() - fin.size()), nom.substr(0, tmp.size() - fin.size()));
         EXPECT_EQ((tmp.size() - fin.size()) % lettre.size(), 0u) << tmp;
         EXPECT_TRUE(compat::replace_host_file(f, "entier")) << std::strerror(errno);
         EXPECT_EQ(kvtest::read_text(f), "entier");
         EXPECT_FALSE(fs::exists(mort));
         EXPECT_TRUE(fs::exists(autre));
         EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 2);
       }
     }},
    // The size bound was tried only far past it: a file of exactly the
    // bound is read, one byte more is not.
    {"AFileOfExactlyTheBoundIsReadAndOneByteMoreIsNot",
     [](HostFiles& t) {
       const std::string f = t.dir / "borne.txt";
       kvtest::write_file(f, std::string(100, 'x'));
       EXPECT_EQ(compat::read_host_file(f, 100).error, 0);
       EXPECT_EQ(compat::read_host_file(f, 100).bytes, std::string(100, 'x'));
       EXPECT_EQ(compat::read_host_file(f, 99).error, EFBIG);
     }},
    // A folder that may not be passed was reported as missing.
    {"AFolderThatMayNotBePassedIsNoMissingFile",
     [](HostFiles& t) {
       const std::string clos = t.dir / "clos";
       kvtest::write_file(clos + "/f.txt", "x");
       fs::permissions(clos, fs::perms::none);
       kvtest::AsOrdinaryUser ordinaire;
       EXPECT_EQ(GetFileAttributesA((clos + "/f.txt").c_str()), INVALID_FILE_ATTRIBUTES);
       EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
       EXPECT_EQ(GetFileAttributesA((t.dir / "absent.txt").c_str()), INVALID_FILE_ATTRIBUTES);
       EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
       EXPECT_EQ(compat::read_host_file(clos + "/f.txt", 100).error, EACCES);
     }},
};

class HostFilesCas : public HostFiles, public ::testing::WithParamInterface<Cas> {};

TEST_P(HostFilesCas, Holds) { GetParam().verifier(*this); }

INSTANTIATE_TEST_SUITE_P(Attaque, HostFilesCas, ::testing::ValuesIn(kCas),
                         [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

}  // namespace
