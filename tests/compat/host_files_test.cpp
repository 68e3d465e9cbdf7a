// The files the layer reads and rewrites by name, tried as an attacker
// would: the registry read like the drives file (a FIFO, a device, a huge
// file refused at once and never written over; a file that cannot be read
// for want of rights reported as such), rewritten like it (a link stays a
// link, the mode stays, a full disk says so); folders that a drives line
// cannot hold refused before anything is written; a folder that may not
// be passed is no missing file.  One row each; each failed before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "compat/host_files.h"
#include "compat/paths.h"
#include "compat/testing.h"
#include "compat/win32.h"
#include "compat/winreg.h"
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
