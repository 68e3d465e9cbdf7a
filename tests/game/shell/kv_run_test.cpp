// The whole program on the headless host and the sample disc: kv starts,
// runs its main loop for a while, the desktop is saved as a picture, the
// frame is closed and the program ends without an error.  The panels sit
// where the layout puts them, for an 800 x 600 and a 640 x 480 desktop.
#include <compat/cp1252.h>
#include <compat/detail/desktop.h>
#include <compat/paths.h>
#include <compat/detail/host.h>
#include <compat/testing.h>
#include <compat/winreg.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "jeu_run_fixture.h"
#include "model/partie.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/windows.h"
#include "panneaux_ecran.h"
#include "picture.h"
#include "testutil.h"

namespace {

constexpr DWORD kRunMs = 1500;

std::string g_shot;
DWORD g_start = 0;
bool g_saved = false;

// After the run time: save the desktop, then close the frame as the user
// would.
void watch() {
  if (g_saved || GetTickCount() - g_start < kRunMs) return;
  g_saved = compat::host::save_screenshot(g_shot);
  PostMessageA(hWndApp, WM_CLOSE, 0, 0);
  g_saved = true;
}

// Colours compared at the desktop's 5 bits per component.
uint32_t to555(uint32_t rgb) {
  return ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F);
}

uint32_t colorref555(COLORREF c) { return to555((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF)); }

// A desktop at start, and the screen the game should end up on.
struct Size {
  int w, h, bits = 16;
  int game_w = 0, game_h = 0;  // 0: the desktop's size
};
// Names the case in the test's listing.
void PrintTo(const Size& c, std::ostream* os) { *os << c.w << "x" << c.h << "x" << c.bits; }

// Writes the sample disc and the install folder under dir and records the
// disc as drive D: in this test's configuration; the install folder goes
// to the registry, or else to the environment.
void sample_disc(const kvtest::TempDir& dir, bool registry = false) {
  ASSERT_TRUE(
      kvtest::sample_disc(dir / "disc", dir / "install", registry ? "--map-drive D --register" : "--map-drive D"));
  compat::set_drive('D', dir / "disc");  // this process may have seen another disc
  if (registry)
    unsetenv(kInstallEnv);
  else
    setenv(kInstallEnv, (dir / "install").c_str(), 1);
}

// Runs the program in this process until the watch closes it.
int run_in_process(const std::string& shot) {
  g_shot = shot;
  g_saved = false;
  g_start = GetTickCount();
  return jeurun::Lancer(watch);
}

// At start the election window shows the start pages over the map, and
// each lower panel its authored page: the panels' background and button
// face colours cover much of each rectangle; together they cover the
// screen.  Gives what differs, one line each (empty when all is in place).
std::string layout_faults(const std::string& shot, int w, int h) {
  kvtest::Picture pic;
  if (!kvtest::read_bmp(shot, &pic)) return "no picture " + shot;
  if (pic.width != w || pic.height != h)
    return "picture of " + std::to_string(pic.width) + "x" + std::to_string(pic.height) + ", not " +
           std::to_string(w) + "x" + std::to_string(h);
  const KvLayout l = ComputeLayout(w, h);
  struct Panel {
    const char* name;
    KvRect r;
  };
  const Panel panels[] = {
      {"elec", l.elec},
      {"zoom2", l.zoom2},
      {"theme3", l.theme3},
      {"statistique4", l.statistique4},
      {"thermometre5", l.thermometre5},
      {"info6", l.info6},
  };
  const uint32_t fond = colorref555(RGB(40, 48, 68)), face = colorref555(RGB(78, 88, 118));
  std::string faults;
  for (const auto& p : panels) {
    int n = 0;
    for (int y = p.r.y; y < p.r.y + p.r.h; ++y)
      for (int x = p.r.x; x < p.r.x + p.r.w; ++x) n += to555(pic.at(x, y)) == fond || to555(pic.at(x, y)) == face;
    if (n <= p.r.w * p.r.h / 3)
      faults += std::string(p.name) + " at " + std::to_string(w) + "x" + std::to_string(h) + ": " +
                std::to_string(n) + " pixels of the panel colours, not over " + std::to_string(p.r.w * p.r.h / 3) +
                "\n";
  }
  // Nothing of the bare desktop shows.
  int noir = 0;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) noir += pic.at(x, y) == 0;
  if (noir >= w * h / 4 / 50)
    faults += "black at " + std::to_string(w) + "x" + std::to_string(h) + ": " + std::to_string(noir) + "\n";
  return faults;
}

void expect_layout(const std::string& shot, int w, int h) { EXPECT_EQ(layout_faults(shot, w, h), ""); }

class KvRun : public ::testing::TestWithParam<Size> {};

TEST_P(KvRun, FrameAndPanelsStandWhereTheLayoutPutsThem) {
  const Size size = GetParam();
  const int w = size.game_w ? size.game_w : size.w, h = size.game_h ? size.game_h : size.h;
  kvtest::TempDir dir("kvrun");
  sample_disc(dir);
  ASSERT_TRUE(compat::desktop::set_mode(size.w, size.h, size.bits));
  EXPECT_EQ(run_in_process(dir / "desktop.bmp"), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  EXPECT_EQ(hWndApp, nullptr);
  EXPECT_EQ(HRes, w);
  EXPECT_EQ(VRes, h);
  EXPECT_EQ(compat::desktop::framebuffer().bpp, 16);
  expect_layout(dir / "desktop.bmp", w, h);
}

// 800 x 600 and 640 x 480 desktops are kept; a 32-bit desktop is switched
// to 16 bits at its size; a 1280 x 1024 desktop goes to 800 x 600.
INSTANTIATE_TEST_SUITE_P(Screens, KvRun,
                         ::testing::Values(Size{800, 600}, Size{640, 480}, Size{1024, 768, 32},
                                           Size{1280, 1024, 16, 800, 600}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "x" +
                                  std::to_string(info.param.bits);
                         });

// Nothing of a first run is left to trip a second one in the same process;
// the saved-game list is built at each start.
TEST(KvRunTwice, StartsAgainInTheSameProcess) {
  kvtest::TempDir dir("kvrun");
  sample_disc(dir);
  ASSERT_TRUE(compat::desktop::set_mode(800, 600, 16));
  EXPECT_EQ(run_in_process(dir / "first.bmp"), 0);
  EXPECT_TRUE(TableSave.Vide);
  // A game saved meanwhile is in the list the second start builds.
  kvtest::write_file(dir / "install/saves/UNE.sav", std::string("-"));
  ASSERT_TRUE(compat::desktop::set_mode(640, 480, 16));
  EXPECT_EQ(run_in_process(dir / "second.bmp"), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  expect_layout(dir / "second.bmp", 640, 480);
  EXPECT_FALSE(TableSave.Vide);
  EXPECT_EQ(TableSave.Noms, std::vector<std::string>{"UNE"});
}

// The home folders of players the world over: a letter of CP1252, then
// letters it lacks (Cyrillic, CJK), as UTF-8 names of the host.
const char* const kHomes[] = {"kvrun", "kvrun-jos\xC3\xA9", "kvrun-\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B",
                              "kvrun-\xE9\x81\x8A\xE6\x88\xB2"};

// The program itself, installed as the installer leaves it (the install
// folder in the registry), on the default desktop, bounded by the platform
// layer's run time on the virtual clock; closing it ends it with exit code
// 0 and no error, in a folder of any name.  The picture taken 500 ms before
// the close, and the one taken at exit, show the game: the exit's is its
// last frame, not the bare desktop its windows leave.  The frame's title,
// "Kalvenor", names the player's window (the script waits for a window of
// that title: without it the run would end with code 3).  As it starts, the
// temporary a save killed on the way left in the saves folder goes; that
// of a save under way in a process that runs (init's) stays, and so does
// the player's own file that merely ends in ".tmp".
class KvProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(KvProgram, RunsOnTheSampleDiscAndEndsCleanly) {
  kvtest::TempDir dir(GetParam());
  sample_disc(dir, true);
  const std::string saves = dir / "install/saves/";
  for (const char* f : {"tu\xC3\xA9" "e.sav.999999999.tmp", "encours.sav.1.tmp", "notes.tmp"})
    kvtest::write_file(saves + f, std::string("x"));
  kvtest::write_file(dir / "titre.txt", std::string("0 wait-limit 200\n1000 wait-window Kalvenor\n"));
  const std::string cmd = "cd '" + (dir / "install") + "' && COMPAT_HOST=headless COMPAT_CLOCK=virtual " +
                          "COMPAT_INPUT='" + (dir / "titre.txt") + "' " +
                          "COMPAT_MSGBOX=log COMPAT_RUN_MS=1500 COMPAT_SCREENSHOT='" + (dir / "kv.bmp") +
                          "' COMPAT_SCREENSHOT_AT=1000 '" + build_dir() + "/game/shell/kv' 2> '" +
                          (dir / "stderr.txt") + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  const std::string errors = kvtest::read_text(dir / "stderr.txt");
  ASSERT_EQ(WEXITSTATUS(status), 0) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(layout_faults(dir / "kv-1000.bmp", 1024, 768), "");
  EXPECT_EQ(layout_faults(dir / "kv.bmp", 1024, 768), "");
  EXPECT_FALSE(std::filesystem::exists(saves + "tu\xC3\xA9" "e.sav.999999999.tmp"));
  EXPECT_TRUE(std::filesystem::exists(saves + "encours.sav.1.tmp"));
  EXPECT_TRUE(std::filesystem::exists(saves + "notes.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Homes, KvProgram, ::testing::ValuesIn(kHomes),
                         [](const auto& info) { return "Home" + std::to_string(info.index); });

// Without the free fonts of the system (their folder empty) the game's own
// font draws every text, the country's name in the serif face's place
// among them, and one line says which package to install.
TEST(KvFonts, WithoutTheFreeFontsTheGamesFontDrawsAndThePackageIsNamed) {
  kvtest::TempDir dir("kvrun");
  sample_disc(dir, true);
  std::filesystem::create_directories(dir / "polices");
  const std::string cmd = "cd '" + (dir / "install") + "' && COMPAT_FONT_DIR='" + (dir / "polices") +
                          "' COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_MSGBOX=log COMPAT_RUN_MS=1500 " +
                          "COMPAT_SCREENSHOT='" + (dir / "kv.bmp") + "' '" + build_dir() + "/game/shell/kv' 2> '" +
                          (dir / "stderr.txt") + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string errors = kvtest::read_text(dir / "stderr.txt");
  EXPECT_NE(errors.find("install the package fonts-liberation"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("compat:"), errors.rfind("compat:")) << errors;  // one line
  kvtest::Picture pic;
  ASSERT_TRUE(kvtest::read_bmp(dir / "kv.bmp", &pic));
  // The start page's heading, the country's name in red (Times New Roman).
  int red = 0;
  for (int y = 140; y < 185; ++y)
    for (int x = 20; x < 300; ++x) {
      const uint32_t c = pic.at(x, y);
      red += (c >> 16 & 0xFF) > 150 && (c >> 8 & 0xFF) < 110 && (c & 0xFF) < 110;
    }
  EXPECT_GT(red, 100);
}

}  // namespace

namespace {

// Without an install folder, or without a disc, the start stops with one
// message that says what is wrong and what to do, and the program ends.
TEST(KvStart, MissingFoldersStopTheStartWithOneMessageSayingWhatToDo) {
  kvtest::TempDir dir("kvrun");
  auto one_box = [&](const char* what) {
    EXPECT_EQ(run_in_process(dir / "none.bmp"), 1) << what;
    auto boxes = compat::testing::message_boxes();
    compat::testing::clear_message_boxes();
    EXPECT_EQ(boxes.size(), 1u) << what;
    EXPECT_EQ(hWndApp, nullptr);
    return boxes.empty() ? std::string() : boxes[0].caption + "|" + boxes[0].text;
  };
  unsetenv(kInstallEnv);
  std::string box = one_box("not installed");
  EXPECT_EQ(box.rfind("Kalvenor: ERREUR!|Kalvenor n'est pas installé", 0), 0u) << box;
  EXPECT_NE(box.find("./setup.sh"), std::string::npos) << box;
  EXPECT_NE(box.find("./play.sh"), std::string::npos) << box;
  EXPECT_NE(box.find("KV_INSTALL_DIR"), std::string::npos) << box;

  setenv(kInstallEnv, (dir / "absent").c_str(), 1);
  box = one_box("install folder gone");
  EXPECT_NE(box.find("Le dossier du jeu " + (dir / "absent") + " est introuvable"), std::string::npos) << box;
  EXPECT_NE(box.find("./setup.sh"), std::string::npos) << box;

  setenv(kInstallEnv, dir.path().c_str(), 1);  // installed, but no disc mapped
  box = one_box("no disc");
  EXPECT_NE(box.find("Le CD de Kalvenor est introuvable!\n"), std::string::npos) << box;
  EXPECT_NE(box.find(compat::host_to_cp1252(compat::config_dir() + "/drives.ini")), std::string::npos) << box;

  // The disc's drive stands for a folder that is not there: it is named.
  compat::set_drive('D', dir / "cd-absent");
  box = one_box("disc folder gone");
  EXPECT_NE(box.find("Le lecteur D: est relié au dossier " + (dir / "cd-absent") + ", qui n'existe pas"),
            std::string::npos)
      << box;
  EXPECT_NE(box.find(compat::host_to_cp1252(compat::config_dir() + "/drives.ini")), std::string::npos) << box;
  compat::clear_drive_overrides();
}

// Files and folders the start reads, tried as an attacker would: each stops
// the start with one message that names the file or folder and the true
// reason (a registry or drives file that is not a regular file was waited
// on for ever, or read without end; a folder or file that may not be read,
// or a file in a folder's place, was called missing; links that loop were
// called a refused right; a backslash in the install folder led
// elsewhere).
TEST(KvStart, FilesAndFoldersThatCannotBeReadAreNamedWithTheirReason) {
  kvtest::TempDir dir("kvrun");
  sample_disc(dir);
  const std::string registre = compat::config_dir() + "/registry.txt";
  const std::string lecteurs = compat::config_dir() + "/drives.ini";
  const std::string lecteurs_avant = kvtest::read_text(lecteurs);
  struct Cas {
    const char* quoi;
    std::function<void()> avant, apres;
    bool ordinaire;  // run as an ordinary user (permissions hold)
    std::string attendu;
  };
  const std::string liste = dir / "disc/banque.txt";
  const std::string clos = dir / "clos";
  std::filesystem::create_directories(clos);
  std::filesystem::create_symlink(dir / "boucle2", dir / "boucle1");
  std::filesystem::create_symlink(dir / "boucle1", dir / "boucle2");
  const Cas cas[] = {
      {"a registry that is a FIFO", [&] { unsetenv(kInstallEnv); ::mkfifo(registre.c_str(), 0600); },
       [&] { std::remove(registre.c_str()); setenv(kInstallEnv, (dir / "install").c_str(), 1); }, false,
       "Le registre " + registre + " ne peut pas être lu : ce n'est pas un fichier ordinaire."},
      // A value longer than the registry's reader takes (written by hand,
      // or by an older build) read as no folder recorded at all.
      {"a registry value too long to be read",
       [&] {
         unsetenv(kInstallEnv);
         HKEY k;
         const std::string trop(300, 'x');
         ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vorn\\Kalvenor\\GameDirectory", 0, nullptr, 0,
                                   KEY_ALL_ACCESS, nullptr, &k, nullptr),
                   ERROR_SUCCESS);
         RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(trop.c_str()), trop.size() + 1);
         RegCloseKey(k);
       },
       [&] {
         RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vorn\\Kalvenor\\GameDirectory");
         setenv(kInstallEnv, (dir / "install").c_str(), 1);
       },
       false,
       "Le nom du dossier du jeu est trop long : la clé HKEY_CURRENT_USER\\Software\\Vorn\\Kalvenor\\GameDirectory du "
       "registre " + registre + " en donne un que le jeu ne peut pas lire.\nInstallez le jeu"},
      {"a drives file that links to a device",
       [&] {
         compat::clear_drive_overrides();
         std::remove(lecteurs.c_str());
         ::symlink("/dev/zero", lecteurs.c_str());
       },
       [&] {
         std::remove(lecteurs.c_str());
         kvtest::write_file(lecteurs, lecteurs_avant);
         compat::set_drive('D', dir / "disc");
       },
       false,
       "Le CD de Kalvenor est introuvable!\nLe fichier des lecteurs " + lecteurs +
           " ne peut pas être lu : ce n'est pas un fichier ordinaire."},
      {"an install folder with a backslash",
       [&] {
         std::filesystem::create_directories(dir / "jeux\\kv");
         setenv(kInstallEnv, (dir / "jeux\\kv").c_str(), 1);
       },
       [&] { setenv(kInstallEnv, (dir / "install").c_str(), 1); }, false,
       "Le dossier du jeu " + (dir / "jeux\\kv") + " contient une barre oblique inversée"},
      {"an install folder that may not be entered",
       [&] {
         setenv(kInstallEnv, (clos + "/install").c_str(), 1);
         std::filesystem::permissions(clos, std::filesystem::perms::none);
       },
       [&] {
         std::filesystem::permissions(clos, std::filesystem::perms::owner_all);
         setenv(kInstallEnv, (dir / "install").c_str(), 1);
       },
       true, "Le dossier du jeu " + clos + "/install ne peut pas être ouvert : l'accès y est refusé."},
      {"a disc folder that may not be entered",
       [&] {
         compat::set_drive('D', clos + "/cd");
         std::filesystem::permissions(clos, std::filesystem::perms::none);
       },
       [&] {
         std::filesystem::permissions(clos, std::filesystem::perms::owner_all);
         compat::set_drive('D', dir / "disc");
       },
       true, "Le lecteur D: est relié au dossier " + clos + "/cd, auquel l'accès est refusé"},
      // A file was called missing, and links that loop a folder refused.
      {"a disc folder that is a file", [&] { compat::set_drive('D', liste); },
       [&] { compat::set_drive('D', dir / "disc"); }, false,
       "Le lecteur D: est relié au dossier " + liste + ", qui n'est pas un dossier mais un fichier"},
      {"a disc folder whose links loop", [&] { compat::set_drive('D', dir / "boucle1"); },
       [&] { compat::set_drive('D', dir / "disc"); }, false,
       "Le lecteur D: est relié au dossier " + (dir / "boucle1") + ", dont les liens forment une boucle"},
      {"an install folder that is a file", [&] { setenv(kInstallEnv, liste.c_str(), 1); },
       [&] { setenv(kInstallEnv, (dir / "install").c_str(), 1); }, false,
       "Le dossier du jeu " + liste + " n'est pas un dossier : c'est un fichier."},
      {"an install folder whose links loop", [&] { setenv(kInstallEnv, (dir / "boucle1").c_str(), 1); },
       [&] { setenv(kInstallEnv, (dir / "install").c_str(), 1); }, false,
       "Le dossier du jeu " + (dir / "boucle1") + " ne peut pas être ouvert : ses liens forment une boucle."},
      {"a bank list whose links loop",
       [&] {
         std::filesystem::rename(liste, liste + ".vrai");
         std::filesystem::create_symlink(liste, liste);
       },
       [&] {
         std::filesystem::remove(liste);
         std::filesystem::rename(liste + ".vrai", liste);
       },
       false, "banque.txt a un problème de lecture!\n(ses liens forment une boucle)"},
      {"a bank list that may not be read", [&] { std::filesystem::permissions(liste, std::filesystem::perms::none); },
       [&] { std::filesystem::permissions(liste, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write); },
       true, "banque.txt a un problème de lecture!\n(l'accès à ce fichier ou à son dossier est refusé)"},
  };
  for (const Cas& c : cas) {
    c.avant();
    compat::testing::clear_message_boxes();
    int rc;
    if (c.ordinaire) {
      kvtest::AsOrdinaryUser ordinaire;
      rc = run_in_process(dir / "none.bmp");
    } else {
      rc = run_in_process(dir / "none.bmp");
    }
    const auto boxes = compat::testing::message_boxes();
    compat::testing::clear_message_boxes();
    c.apres();
    EXPECT_EQ(rc, 1) << c.quoi;
    ASSERT_EQ(boxes.size(), 1u) << c.quoi;
    EXPECT_NE(boxes[0].text.find(c.attendu), std::string::npos) << c.quoi << ": " << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find("introuvable : il a été"), std::string::npos) << c.quoi;
    EXPECT_EQ(boxes[0].text.find("qui n'existe pas"), std::string::npos) << c.quoi;
  }
  compat::clear_drive_overrides();
}

// The install folder named by the environment, in a folder whose name has
// letters of any kind: the start finds it (the environment holds the
// host's name, taken without loss), then stops only for want of a disc.
TEST(KvStart, TheEnvironmentsInstallFolderKeepsItsLetters) {
  for (const char* home : kHomes) {
    SCOPED_TRACE(home);
    kvtest::TempDir dir(home);
    setenv(kInstallEnv, dir.path().c_str(), 1);
    EXPECT_EQ(run_in_process(dir / "none.bmp"), 1);
    const auto boxes = compat::testing::message_boxes();
    compat::testing::clear_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Le CD de Kalvenor est introuvable!\n", 0), 0u) << boxes[0].text;
  }
}

}  // namespace
