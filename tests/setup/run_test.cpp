// The installer itself on the sample disc, headless, as a player runs it
// from the CD-ROM: the disc's `setup` installs the game (the options
// dialog taken as it comes), hands over to the installed copy, which shows
// the menu; DÉMOS opens the browser, SUIVANTE goes to the slide show,
// VOIR LA DÉMO starts `tgaplayer` (its first slide, the next one five
// seconds later, Escape), MENU and QUITTER end the run.  A second start from the disc finds the
// game installed, hands over at once, and JOUER starts the installed `kv`.
// Every program of the chain gets its own input script (COMPAT_INPUT's
// list) and the test process adopts them all, so it waits for each one
// and checks how it ended.  The chain runs on one virtual clock: each
// script's times are its program's own, and the time a player takes is
// the same in the menu's clock at every run.  The screenshots are compared with the disc's
// pictures; they are kept when KV_SCREENSHOTS names a folder.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <compat/cp1252.h>
#include <compat/paths.h>
#include <vorn/gl.h>

#include "picture.h"
#include "setup/setup.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

// A 16-bit TGA of the disc (type 2, RGB555) as the screen shows it.
struct Tga {
  int x = 0, y = 0, w = 0, h = 0;
  std::vector<uint32_t> rgb;  // top row first
};

bool ReadTga(const std::string& path, Tga* t) {
  const std::vector<uint8_t> f = kvtest::read_file(path);
  if (f.size() < 18 || f[2] != 2 || f[16] != 16) return false;
  auto u16 = [&](size_t at) { return static_cast<int>(f[at] | f[at + 1] << 8); };
  t->x = u16(8), t->y = u16(10), t->w = u16(12), t->h = u16(14);
  const size_t start = 18 + f[0];
  if (f.size() < start + static_cast<size_t>(t->w) * t->h * 2) return false;
  const bool top_down = f[17] & 0x20;
  t->rgb.resize(static_cast<size_t>(t->w) * t->h);
  for (int y = 0; y < t->h; ++y) {
    for (int x = 0; x < t->w; ++x) {
      const int v = u16(start + (static_cast<size_t>(y) * t->w + x) * 2);
      auto c = [](int five) { return static_cast<uint32_t>(five << 3 | five >> 2); };
      const int row = top_down ? y : t->h - 1 - y;
      t->rgb[static_cast<size_t>(row) * t->w + x] = c(v >> 10 & 31) << 16 | c(v >> 5 & 31) << 8 | c(v & 31);
    }
  }
  return true;
}

// The share of the picture's pixels the screenshot shows at (ox, oy),
// within a few levels of each colour, over the rows [from, to).
double Ressemblance(const kvtest::Picture& shot, const Tga& t, int ox, int oy, int from = 0, int to = -1) {
  if (to < 0) to = t.h;
  long same = 0, all = 0;
  for (int y = from; y < to; ++y) {
    for (int x = 0; x < t.w; ++x) {
      const int sx = ox + x, sy = oy + y;
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
      const uint32_t a = shot.at(sx, sy), b = t.rgb[static_cast<size_t>(y) * t.w + x];
      bool close = true;
      for (int s = 0; s < 24; s += 8) close = close && std::abs(int(a >> s & 255) - int(b >> s & 255)) <= 8;
      same += close;
      ++all;
    }
  }
  return all ? static_cast<double>(same) / all : 0;
}

// The input script of one program: times count from its start, or from
// the last wait met.
struct Script {
  std::ostringstream text;
  void At(int ms, const std::string& what) { text << ms << " " << what << "\n"; }
  // The menus act on the button lit under the mouse: a move, then the click.
  void Click(int ms, int x, int y) {
    At(ms, "move " + std::to_string(x) + " " + std::to_string(y));
    At(ms + 400, "click " + std::to_string(x) + " " + std::to_string(y));
  }
};

// Data homes of players the world over: a letter of CP1252, then letters it
// lacks (Cyrillic, CJK), as UTF-8 names of the host.
const char* const kHomes[] = {"jos\xC3\xA9", "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B", "\xE9\x81\x8A\xE6\x88\xB2"};

class SetupRun : public ::testing::Test {
 protected:
  // The user's data folder (where drive C: and the install folder are) is
  // named with letters CP1252 lacks, unless a test names another.
  void SetUp() override { SetUpIn(kHomes[1]); }
  void SetUpIn(const std::string& home) {
    data_home = homes / home;
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    ASSERT_TRUE(kvtest::sample_disc(disc.path(), install.path(), "--map-drive D"));
    if (const char* k = std::getenv("KV_SCREENSHOTS"); k && *k) kept = k;
    // The programs' windows are placed by the desktop's size, as here.
    HWND w = setup::CreateSetupWindow(0, 640, 480, GetModuleHandleA(nullptr));
    ASSERT_NE(w, nullptr);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    DestroyWindow(w);
    ox = o.x, oy = o.y;
  }

  // The centre of a button picture of the disc, on the desktop.
  std::string Centre(const std::string& picture) {
    Tga t;
    EXPECT_TRUE(ReadTga(disc / picture, &t)) << picture;
    return std::to_string(ox + t.x + t.w / 2) + " " + std::to_string(oy + t.y + t.h / 2);
  }
  void Click(Script& s, int ms, const std::string& picture) {
    const std::string c = Centre(picture);
    s.At(ms, "move " + c);
    s.At(ms + 400, "click " + c);
  }
  void Shot(Script& s, int ms, const std::string& name) {
    s.At(ms, "screenshot " + dir / (name + ".bmp"));
    if (!kept.empty()) s.At(ms, "screenshot " + kept + "/setup-" + name + ".png");
  }
  kvtest::Picture Image(const std::string& name) {
    kvtest::Picture p;
    EXPECT_TRUE(kvtest::read_bmp(dir / (name + ".bmp"), &p)) << name;
    return p;
  }

  // Runs the disc's setup with one script per generation of programs and
  // waits for every program of the chain; each must end with 0 (those whose
  // parent lives on, the players, are waited for by it).  The programs'
  // standard error goes to `log`.
  void Run(const std::vector<Script*>& chain, const std::string& log) {
    Start(chain, log);
    WaitForTheChain(dir / (log + ".log"));
  }

  // Starts the disc's setup with one script per generation; its standard
  // error goes to `log`.  Every program of the chain ends up a child of
  // this process.
  pid_t Start(const std::vector<Script*>& chain, const std::string& log) {
    std::string list;
    for (size_t i = 0; i < chain.size(); ++i) {
      const std::string f = dir / (log + "-" + std::to_string(i) + ".txt");
      if (chain[i]) kvtest::write_file(f, chain[i]->text.str());
      list += (i ? ";" : "") + (chain[i] ? f : std::string());
    }
    EXPECT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string err = dir / (log + ".log");
    const pid_t first = fork();
    EXPECT_GE(first, 0);
    if (first == 0) {
      setpgid(0, 0);
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::chdir(disc.path().c_str()) != 0) _exit(126);
      dup2(fd, 1);
      dup2(fd, 2);
      setenv("COMPAT_INPUT", list.c_str(), 1);
      setenv("COMPAT_CDROM", "D", 1);
      if (!hold.empty()) setenv("COMPAT_HOLD_READ", hold.c_str(), 1);
      // Each program is bounded by ten minutes of the run's clock.
      setenv("COMPAT_RUN_MS", "600000", 1);
      execl("./setup", "setup", static_cast<char*>(nullptr));
      _exit(127);
    }
    return first;
  }

  // Waits for every program of the chain; each must end with 0.  A chain
  // that cannot go on ends by itself: a wait of a script not met, every
  // thread of the run waiting, or a program's bound on the run's clock.
  void WaitForTheChain(const std::string& err) {
    int status = 0;
    for (pid_t p; (p = waitpid(-1, &status, 0)) > 0 || errno == EINTR;) {
      if (p <= 0) continue;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "a program of the chain ended with " << status << "\n"
          << kvtest::read_text(err);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  // Starts the disc's setup as Start does and waits for its chain, which
  // may start at most `bound` programs: past it, the whole chain is killed.
  // The exit statuses of the programs, in the order they ended.
  std::vector<int> RunBounded(const std::vector<Script*>& chain, const std::string& log, size_t bound) {
    const pid_t first = Start(chain, log);
    std::vector<int> ended;
    int status = 0;
    for (pid_t p; (p = waitpid(-1, &status, 0)) > 0 || errno == EINTR;) {
      if (p <= 0) continue;
      ended.push_back(status);
      if (ended.size() == bound + 1) kill(-first, SIGKILL);  // the programs of the chain share its group
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    return ended;
  }

  void Interrupt();

  // The game installed in `folder` as the installer leaves it: the files of
  // the disc's MINI list, and the folder in the registry.
  void InstalledIn(const std::string& folder) {
    const std::string ini = kvtest::read_text(disc / "Setup.ini");
    const std::string list = "[FILES TO COPY INSTALL MINI]\r\n";
    for (size_t at = ini.find(list) + list.size(), end; (end = ini.find("\r\n", at)) != at; at = end + 2) {
      std::string f = ini.substr(at, end - at);
      std::replace(f.begin(), f.end(), '\\', '/');
      fs::create_directories(fs::path(folder + "/" + f).parent_path());
      ASSERT_TRUE(fs::copy_file(disc / f, folder + "/" + f)) << f;
    }
    ASSERT_EQ(GL_CreateKey("Vorn\\Kalvenor\\GameDirectory"), 1);
    ASSERT_EQ(GL_SetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", compat::host_to_cp1252(folder).c_str()), 1);
  }

  kvtest::TempDir disc{"setup-run-disc"};
  kvtest::TempDir install{"setup-run-install"};
  kvtest::TempDir dir{"setup-run"};
  kvtest::TempDir homes{"setup-run-homes"};
  std::string data_home;
  std::string kept;
  std::string hold;  // COMPAT_HOLD_READ of the chain, if any
  int ox = 0, oy = 0;
};

class SetupRunHome : public SetupRun, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { SetUpIn(GetParam()); }
};

// The copy reads a file listed last on the disc whose read the layer holds
// (COMPAT_HOLD_READ, as a disc that never answers would): the installer is
// then inside its copy, with every other file written.  SIGTERM: the
// installer undoes the attempt and ends by the signal.
void SetupRun::Interrupt() {
  const std::string ini = kvtest::read_text(disc / "Setup.ini");
  const std::string list = "[FILES TO COPY INSTALL MINI]\r\n";
  const size_t end = ini.find("\r\n\r\n", ini.find(list));
  ASSERT_NE(end, std::string::npos);
  kvtest::write_file(disc / "Setup.ini", ini.substr(0, end + 2) + "ATTENTE.DAT\r\n" + ini.substr(end + 2));
  kvtest::write_file(disc / "ATTENTE.DAT", "en attente");
  hold = "ATTENTE.DAT";
  // The user's own files in the folder the installation offers, one of
  // them named as a file of the game.
  const std::string target = compat::data_home() + "/KALVENOR/INSTALL";
  kvtest::write_file(target + "/kv.png", "mon image");
  kvtest::write_file(target + "/notes.txt", "mes notes");
  // Beside the home, another of the same length holding an installed game:
  // no roll-back may reach it.
  const std::string voisin = homes / "\xD0\x90\xD0\xB1\xD0\xB2\xD0\xB3/KALVENOR/INSTALL";  // Абвг
  for (const char* f : {"Setup.ini", "kv", "setup"}) kvtest::write_file(voisin + "/" + f, "le voisin");
  auto expect_users_files_alone = [&] {
    for (const char* f : {"Setup.ini", "kv", "setup"}) EXPECT_EQ(kvtest::read_text(voisin + "/" + f), "le voisin") << f;
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(target)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kv.png", "notes.txt"}));
    EXPECT_EQ(kvtest::read_text(target + "/kv.png"), "mon image");
    EXPECT_EQ(kvtest::read_text(target + "/notes.txt"), "mes notes");
    EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor"), 0);
    EXPECT_FALSE(fs::exists(compat::data_home() + "/applications/Kalvenor"));
    EXPECT_FALSE(fs::exists(compat::cp1252_to_utf8(setup::Journal::path())));
  };

  Script installer;
  installer.At(0, "wait-window Kalvenor Setup");
  installer.At(500, "key Enter");  // the options dialog's OK
  const pid_t pid = Start({&installer}, "interruption");
  // Until the copy reaches the held file, or the installer ends before.
  int status = 0;
  while (!fs::exists(target + "/ATTENTE.DAT") && waitpid(pid, &status, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(target + "/ATTENTE.DAT")) << kvtest::read_text(dir / "interruption.log");
  EXPECT_TRUE(fs::exists(target + "/Setup.ini"));  // the files before it are there
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  // An installer that has not ended a minute of the machine's time after
  // the signal never will.
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_EQ(ended, pid) << "the installer still ran a minute after SIGTERM\n"
                        << kvtest::read_text(dir / "interruption.log");
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << status << "\n" << kvtest::read_text(dir / "interruption.log");
  expect_users_files_alone();

  // From the disc again: the installation is offered anew (and refused).
  Script again;
  again.At(0, "wait-window Kalvenor Setup");
  again.At(500, "key Escape");
  Run({&again}, "encore");
  expect_users_files_alone();
}

TEST_P(SetupRunHome, AnInterruptedCopyLeavesNothingAndTheUsersFilesIntact) { Interrupt(); }

INSTANTIATE_TEST_SUITE_P(Homes, SetupRunHome, ::testing::ValuesIn(kHomes),
                         [](const auto& info) { return "Home" + std::to_string(info.index); });

// The installer never starts itself without end.  A default install
// folder without a drive letter was made in the disc's own folder, which
// the hand-over then took for the installed copy, started from the CD-ROM,
// which handed over again: refused at start, with its line.  An install
// folder recorded inside the disc's folder (by an earlier installer) is no
// installed game: the installation is offered again; an installation that
// lands there (through a link) is not handed over to.  Each run may start
// two programs at most.
TEST_F(SetupRun, TheInstallerNeverStartsItselfWithoutEnd) {
  const std::string ini = kvtest::read_text(disc / "Setup.ini");
  const std::string get_dir = "[GET DIR]\r\nC:\\KALVENOR\\INSTALL\r\n";
  ASSERT_NE(ini.find(get_dir), std::string::npos);
  auto with_get_dir = [&](const std::string& folder) {
    std::string edited = ini;
    edited.replace(edited.find(get_dir), get_dir.size(), "[GET DIR]\r\n" + folder + "\r\n");
    kvtest::write_file(disc / "Setup.ini", edited);
  };
  for (const char* folder : {"-1", "\\KALVENOR\\INSTALL"}) {
    SCOPED_TRACE(folder);
    with_get_dir(folder);
    Script installer;
    installer.At(0, "wait-window Kalvenor Setup");
    installer.At(500, "key Enter");  // the options dialog's OK, were it shown
    const std::vector<int> ended = RunBounded({&installer}, "dossier", 2);
    const std::string log = kvtest::read_text(dir / "dossier.log");
    ASSERT_EQ(ended.size(), 1u) << log;
    EXPECT_TRUE(WIFEXITED(ended[0]) && WEXITSTATUS(ended[0]) == 1) << ended[0] << "\n" << log;
    EXPECT_NE(log.find(std::string("ERROR: Setup.ini line 6: [GET DIR] ") + folder + " is not a folder of a drive"),
              std::string::npos)
        << log;
    EXPECT_EQ(GL_TestIfExistKey("Vorn\\Kalvenor"), 0);
  }
  kvtest::write_file(disc / "Setup.ini", ini);

  // The game as an earlier installer left it inside the disc's folder.
  const std::string inside = disc / "C1";
  InstalledIn(inside);
  const std::string recorded = compat::host_to_cp1252(inside);
  Script installer;
  installer.At(0, "wait-window Kalvenor Setup");
  installer.At(500, "key Escape");  // the options are offered: quit
  const std::vector<int> ended = RunBounded({&installer}, "dans-le-disque", 2);
  const std::string log = kvtest::read_text(dir / "dans-le-disque.log");
  ASSERT_EQ(ended.size(), 1u) << log;
  EXPECT_TRUE(WIFEXITED(ended[0]) && WEXITSTATUS(ended[0]) == 0) << ended[0] << "\n" << log;
  char value[GL_KEY_VALUE_MAX] = {};
  ASSERT_EQ(GL_GetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", value), 1);
  EXPECT_EQ(value, recorded);
  GL_DeleteKey("Vorn");

  // Drive C: a link to a folder of the disc: the installation goes there
  // (by C:), and the copy started in it would find itself on the CD-ROM.
  fs::create_directories(disc / "HD");
  const std::string link = dir / "c-vers-le-disque";
  fs::create_directory_symlink(disc / "HD", link);
  setenv("COMPAT_DRIVE_C", link.c_str(), 1);
  Script options;
  options.At(0, "wait-window Kalvenor Setup");
  options.At(500, "key Enter");
  const std::vector<int> fini = RunBounded({&options}, "lien", 2);
  unsetenv("COMPAT_DRIVE_C");
  const std::string journal = kvtest::read_text(dir / "lien.log");
  ASSERT_EQ(fini.size(), 1u) << journal;
  EXPECT_TRUE(WIFEXITED(fini[0]) && WEXITSTATUS(fini[0]) == 1) << fini[0] << "\n" << journal;
  EXPECT_NE(journal.find("ERROR: the install folder " + compat::host_to_cp1252(link) +
                         "/KALVENOR/INSTALL lies on the CD-ROM drive D:"),
            std::string::npos)
      << journal;
}

TEST_F(SetupRun, InstallsFromTheDiscShowsADemoThenPlaysTheInstalledGame) {
  // 1. From the disc: install, the menu, the slide show, quit.
  Script installer, menu, player;
  installer.At(0, "wait-window Kalvenor Setup");
  installer.At(500, "key Enter");  // the options dialog's OK: the minimal installation on C:
  menu.At(0, "wait-window Kalvenor");
  Shot(menu, 1000, "menu");
  Click(menu, 1500, "SETUP/A_DEMOS.TGA");
  Click(menu, 3000, "Demos/A_SUIV.TGA");
  Shot(menu, 4500, "diaporama");
  Click(menu, 4600, "Demos/A_VOIR.TGA");
  // The slide show: five seconds a slide, Escape during the second.
  Shot(player, 1000, "diapo-1");
  Shot(player, 6000, "diapo-2");
  player.At(6500, "key Escape");
  // The browser again once the player is done (it started as the click
  // went down, at 5000).
  Shot(menu, 14000, "retour");
  Click(menu, 14100, "Demos/A_MENU.TGA");
  Click(menu, 15500, "SETUP/A_QUITTER.TGA");
  // The installer hands over to its copy started in the disc's folder,
  // which hands over again (from a CD-ROM) to one in the install folder.
  Run({&installer, nullptr, &menu, &player}, "installation");
  const std::string log = kvtest::read_text(dir / "installation.log");
  EXPECT_EQ(log.find("[message box]"), log.rfind("[message box]")) << log;  // the one to quit
  EXPECT_NE(log.find("Voulez-vous vraiment quitter ?"), std::string::npos) << log;

  const std::string target = compat::data_home() + "/KALVENOR/INSTALL";
  char recorded[GL_KEY_VALUE_MAX] = {};
  ASSERT_EQ(GL_GetKeyStrValue("Vorn\\Kalvenor\\GameDirectory", recorded), 1);
  EXPECT_EQ(fs::path(compat::cp1252_to_utf8(recorded)), fs::path(target));
  for (const char* f : {"kv", "setup", "Setup.ini", "kv.png", "Aide/kv00.html"})
    EXPECT_TRUE(fs::exists(target + "/" + f)) << f;
  EXPECT_TRUE(fs::is_directory(target + "/saves"));
  // The installed game stands on its own: programs, not launchers into a
  // build, that load the project's libraries from the install folder.
  for (const char* program : {"kv", "setup"}) {
    EXPECT_EQ(kvtest::read_text(target + "/" + program).substr(0, 4), "\177ELF") << program;
    const std::string ldd = dir / "ldd.txt";
    EXPECT_EQ(std::system(("ldd '" + target + "/" + program + "' > '" + ldd + "' 2>&1").c_str()), 0);
    EXPECT_NE(kvtest::read_text(ldd).find("libcompat.so => " + target + "/libcompat.so "), std::string::npos)
        << program << "\n"
        << kvtest::read_text(ldd);
  }
  const std::string entry = kvtest::read_text(compat::data_home() + "/applications/Kalvenor/Kalvenor.desktop");
  EXPECT_NE(entry.find("\nExec=" + target + "/kv\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=" + target + "/kv.png\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nStartupWMClass=kv\n"), std::string::npos) << entry;  // the window's class

  // What was shown: the menu, the browser on the slide show (its buttons'
  // band aside: the mouse lights one), the slides, the browser again.
  Tga fond, fond1, diapo1, diapo2;
  ASSERT_TRUE(ReadTga(disc / "SETUP/MENU.TGA", &fond));
  ASSERT_TRUE(ReadTga(disc / "Demos/FOND1.TGA", &fond1));
  ASSERT_TRUE(ReadTga(disc / "Demos/Diapo01.tga", &diapo1));
  ASSERT_TRUE(ReadTga(disc / "Demos/Diapo02.tga", &diapo2));
  EXPECT_GT(Ressemblance(Image("menu"), fond, ox, oy), 0.97);
  // The texts are drawn over the upper part of the browser's background.
  EXPECT_GT(Ressemblance(Image("diaporama"), fond1, ox, oy, 300, 360), 0.97);
  EXPECT_GT(Ressemblance(Image("retour"), fond1, ox, oy, 300, 360), 0.97);
  // The first slide, then the second five seconds later.
  EXPECT_GT(Ressemblance(Image("diapo-1"), diapo1, 0, 0), 0.97);
  EXPECT_GT(Ressemblance(Image("diapo-2"), diapo2, 0, 0), 0.97);

  // 2. The disc written again by the same build, over the folder the game
  // is installed in, as a second ./setup.sh does; then from the disc:
  // installed, so straight to the menu; JOUER.
  const std::string rewrite = std::string(std::getenv("KV_BINARY_DIR")) +
                              "/tools/mkdata/mkdata --quiet --disc '" + disc.path() + "' --install '" +
                              target + "' --only 70-help --only 95-font --only 95-setup > '" +
                              (dir / "mkdata.log") + "' 2>&1";
  ASSERT_EQ(std::system(rewrite.c_str()), 0) << kvtest::read_text(dir / "mkdata.log");
  Script menu2, game;
  menu2.At(0, "wait-window Kalvenor");
  Click(menu2, 1000, "SETUP/A_JOUER.TGA");
  game.At(0, "wait-window Kalvenor");
  Shot(game, 2000, "jeu");
  game.At(2500, "close");
  Run({nullptr, &menu2, &game}, "jeu");
  const std::string log2 = kvtest::read_text(dir / "jeu.log");
  EXPECT_EQ(log2.find("[message box]"), std::string::npos) << log2;
  const kvtest::Picture jeu = Image("jeu");
  long lit = 0;
  for (uint32_t c : jeu.rgb) lit += c != 0;
  EXPECT_GT(lit, static_cast<long>(jeu.rgb.size()) / 2) << "the game's first page is not shown";
  EXPECT_TRUE(fs::is_directory(target + "/saves"));
}

// With no program to open them (a machine without the desktop's opener),
// the menu's four buttons that open a document or a folder each say so in
// a box: they did nothing at all.
TEST_F(SetupRun, TheMenusButtonsSayWhenNoProgramCanOpenWhatTheyOpen) {
  const std::string target = compat::data_home() + "/KALVENOR/INSTALL";
  InstalledIn(target);
  setenv("COMPAT_OPENER", (dir / "absent").c_str(), 1);
  Script menu;
  menu.At(0, "wait-window Kalvenor");
  const char* const buttons[] = {"SETUP/A_AIDE.TGA", "SETUP/A_BONUS.TGA", "SETUP/A_INTERNET.TGA",
                                 "SETUP/A_DIRECTX.TGA"};
  int at = 1000;
  for (const char* b : buttons) {
    Click(menu, at, b);
    at += 1500;
  }
  Shot(menu, at, "sans-ouvreur");
  menu.At(at + 500, "close");
  // From the disc, which hands over to the installed copy.
  Run({nullptr, &menu}, "sans-ouvreur");
  unsetenv("COMPAT_OPENER");
  const std::string log = kvtest::read_text(dir / "sans-ouvreur.log");
  std::vector<std::string> told;
  for (size_t at = 0; (at = log.find("[message box] ", at)) != std::string::npos; ++at)
    told.push_back(log.substr(at, log.find('\n', at) - at));
  const std::string d = compat::host_to_cp1252(disc.path());
  const std::vector<std::string> expected = {
      "[message box] Open Failed: ERROR: no program could open " + d + "/LISEZMOI.HTM",
      "[message box] Open Failed: ERROR: no program could open " + d + "/BONUS",
      "[message box] Open Failed: ERROR: no program could open " + d + "/DEMO0/VORN.HTM",
      "[message box] Open Failed: ERROR: no program could open " + d + "/DIRECTX/DIRECTX.HTM",
  };
  EXPECT_EQ(told, expected) << log;
  GL_DeleteKey("Vorn");
}

// The programs the menu starts speak under their own files' names.  Each
// is started as the menu starts it, by the name the disc gives it (the
// installed copy of the installer, the players, the game; an "EXE" demo by
// CreateProcessA), without a display: each says so, naming itself.  They
// gave the disc's names as theirs ("install\\setup.exe: ...",
// "DEMOS\\UBBPLAYER.EXE: ...", "KV.EXE: ..."), and so did the process list.
TEST_F(SetupRun, TheProgramsTheMenuStartsSpeakUnderTheirOwnNames) {
  // The installed copy, as another folder holds it.
  fs::create_directories(disc / "install");
  fs::create_symlink(disc / "setup", disc / "install/setup");
  const struct {
    const char* file;
    const char* arguments;
    bool create_process;  // as an "EXE" demo, else ShellExecuteExA
    const char* name;
  } cases[] = {
      {"install\\setup.exe", "", false, "setup"},
      {"DEMOS\\UBBPLAYER.EXE", "DEMOS\\KALVENOR.RVF Kalvenor", false, "ubbplayer"},
      {"DEMOS\\TGAPLAYER.EXE", "DEMOS\\DIAPO01.TGA ", false, "tgaplayer"},
      {"KV.EXE", "", false, "kv"},
      {"DEMOS\\UBBPLAYER.EXE", "DEMOS\\PLANETE.RVF", true, "ubbplayer"},
  };
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof before, before);
  ASSERT_TRUE(SetCurrentDirectoryA(compat::host_to_cp1252(disc.path()).c_str()));
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "COMPAT_HOST", "SDL_VIDEODRIVER"}) unsetenv(v);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Its standard error, into a file.
    const std::string said = dir / "said.txt";
    const int file = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::dup(2);
    ::dup2(file, 2);
    HANDLE process = nullptr;
    if (c.create_process) {
      std::string line = std::string(c.file) + " " + c.arguments;
      STARTUPINFOA si{};
      si.cb = sizeof si;
      PROCESS_INFORMATION pi{};
      if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                         CREATE_DEFAULT_ERROR_MODE | CREATE_SEPARATE_WOW_VDM, nullptr, nullptr, &si, &pi)) {
        process = pi.hProcess;
        CloseHandle(pi.hThread);
      }
    } else {
      SHELLEXECUTEINFOA info{};
      info.cbSize = sizeof info;
      info.fMask = SEE_MASK_NOCLOSEPROCESS;
      info.lpVerb = "open";
      info.lpFile = c.file;
      info.lpParameters = c.arguments;
      info.nShow = SW_SHOWNORMAL;
      if (ShellExecuteExA(&info)) process = info.hProcess;
    }
    if (process) WaitForSingleObject(process, INFINITE);
    ::dup2(err, 2);
    ::close(err);
    ::close(file);
    ASSERT_NE(process, nullptr);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    const std::string text = kvtest::read_text(said);
    EXPECT_EQ(code, 1u) << text;
    EXPECT_EQ(text.rfind(std::string(c.name) + ": no display was found", 0), 0u) << text;
    std::string upper = text;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(upper.find(".EXE"), std::string::npos) << text;
    EXPECT_EQ(text.find('\\'), std::string::npos) << text;
  }
  SetCurrentDirectoryA(before);
}

}  // namespace
