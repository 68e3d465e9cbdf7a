// Every program's command line and messages, one row a case: --help and
// --version everywhere, a wrong command line named with exit code 2 (the
// game itself ignores its arguments), no display said with the way to run
// without one, and messages that name the file, the folder and the true
// reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kv_version.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

struct Sortie {
  int code = -1;
  std::string out, err;
};

// A program of the build with its arguments, its environment changed by
// `env` (an env(1) command line: "-u DISPLAY X=1"), in the folder `dossier`;
// one that still runs after two minutes of the machine's time never ends
// (code 124).
Sortie Executer(const std::string& prog, const std::string& args, const std::string& env,
                const std::string& dossier, const kvtest::TempDir& dir) {
  const std::string bin = std::getenv("KV_BINARY_DIR");
  const std::string cmd = "cd '" + dossier + "' && timeout -k 5 120 env " + env + " '" + bin + prog + "' " +
                          args + " > '" + (dir / "out.txt") + "' 2> '" + (dir / "err.txt") + "' < /dev/null";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, kvtest::read_text(dir / "out.txt"),
          kvtest::read_text(dir / "err.txt")};
}

const char* const kPrograms[] = {"/game/shell/kv",      "/setup/setup",         "/players/ubbplayer",
                                 "/players/tgaplayer",  "/tools/mkdata/mkdata", "/tools/kvrun/kvrun",
                                 "/tools/scrasm/scrasm"};
// Those with a window.
const char* const kWindowed[] = {"/game/shell/kv", "/setup/setup", "/players/ubbplayer",
                                 "/players/tgaplayer"};

std::string Name(const std::string& prog) { return prog.substr(prog.rfind('/') + 1); }

// Without a display and without COMPAT_HOST.
const char kNoDisplay[] = "-u DISPLAY -u WAYLAND_DISPLAY -u COMPAT_HOST -u SDL_VIDEODRIVER";

class Programs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<kvtest::TempDir>("programmes");
    ok_ = kvtest::sample_disc(*dir_ / "disc", *dir_ / "install");
    // The disc without its first music: the other files are links to the disc's.
    const std::string sans = *dir_ / "sans-musique";
    fs::create_directories(sans + "/Musiques");
    for (const auto& e : fs::directory_iterator(*dir_ / "disc"))
      if (e.path().filename() != "Musiques")
        fs::create_symlink(e.path(), sans + "/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(*dir_ / "disc/Musiques"))
      if (e.path().filename() != "Music1.apc")
        fs::create_symlink(e.path(), sans + "/Musiques/" + e.path().filename().string());
  }
  static void TearDownTestSuite() { dir_.reset(); }
  void SetUp() override { ASSERT_TRUE(ok_); }

  static std::string Path(const std::string& rel) { return *dir_ / rel; }

  // The game on the sample disc (or another), on the headless host, closed
  // 3 s into its run on the virtual clock.
  static std::string Game(const std::string& disc = "disc") {
    return "COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_RUN_MS=3000 COMPAT_MSGBOX=log COMPAT_DRIVE_D='" +
           Path(disc) + "' KV_INSTALL_DIR='" + Path("install") + "'";
  }

  static inline std::unique_ptr<kvtest::TempDir> dir_;
  static inline bool ok_ = false;
};

// --help prints the usage on the standard output and exits 0 without
// starting anything (COMPAT_HOST unset and no display: a program that
// started would say so); --version prints one line with the name.
TEST_F(Programs, HelpAndVersionOnEveryProgram) {
  kvtest::TempDir dir;
  for (const std::string prog : kPrograms) {
    SCOPED_TRACE(prog);
    Sortie s = Executer(prog, "--help", kNoDisplay, Path("disc"), dir);
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out.rfind("usage: " + Name(prog), 0), 0u) << s.out;
    EXPECT_EQ(s.err, "");
    // The game names the variable that stands for its registry entry.
    if (Name(prog) == "kv") {
      EXPECT_NE(s.out.find("KV_INSTALL_DIR"), std::string::npos) << s.out;
    }
    s = Executer(prog, "--version", kNoDisplay, Path("disc"), dir);
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out, Name(prog) + " (Kalvenor) " KV_VERSION "\n");
  }
}

// With no display and no COMPAT_HOST, a program with a window says that no
// display was found and how to run it without one, and ends with code 1;
// a COMPAT_HOST of no host is a wrong setting (code 2).
TEST_F(Programs, WithoutADisplayTheyTellHowToRunWithoutOne) {
  kvtest::TempDir dir;
  for (const std::string prog : kWindowed) {
    SCOPED_TRACE(prog);
    const std::string name = Name(prog);
    // The video player needs a file to get as far as its window.
    const std::string args = name == "ubbplayer" ? "clip.rvf" : "";
    Sortie s = Executer(prog, args, kNoDisplay, Path("disc"), dir);
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(s.err, name + ": no display was found (DISPLAY and WAYLAND_DISPLAY are unset): run " + name +
                         " from a desktop session, or without a window: COMPAT_HOST=headless " + name + "\n");
    // SDL's driver asked for by name runs with COMPAT_HOST=sdl2: both
    // hosts are named.
    s = Executer(prog, args, std::string(kNoDisplay) + " SDL_VIDEODRIVER=dummy", Path("disc"), dir);
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(s.err, name + ": no display was found (DISPLAY and WAYLAND_DISPLAY are unset): run " + name +
                         " from a desktop session, or without a window: COMPAT_HOST=headless " + name +
                         ", or on SDL's driver SDL_VIDEODRIVER=dummy: COMPAT_HOST=sdl2 " + name + "\n");
    s = Executer(prog, args, std::string(kNoDisplay) + " COMPAT_HOST=fenetre", Path("disc"), dir);
    EXPECT_EQ(s.code, 2);
    EXPECT_EQ(s.err, name + ": COMPAT_HOST is \"fenetre\" (it takes headless or sdl2)\n");
  }
  // The player's scripts say it before they build anything.
  for (const std::string script : {"play.sh", "setup.sh"})
    for (const std::string sdl : {"", "dummy"}) {
      SCOPED_TRACE(script + " " + sdl);
      const std::string cmd = "env " + std::string(kNoDisplay) + (sdl.empty() ? "" : " SDL_VIDEODRIVER=" + sdl) +
                              " '" + std::getenv("KV_SOURCE_DIR") + "/" + script + "' > '" + (dir / "out.txt") +
                              "' 2> '" + (dir / "err.txt") + "' < /dev/null";
      const int rc = std::system(cmd.c_str());
      EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
      EXPECT_EQ(kvtest::read_text(dir / "err.txt"),
                "./" + script + ": no display was found (DISPLAY and WAYLAND_DISPLAY are unset): run ./" + script +
                    " from a desktop session, or without a window: COMPAT_HOST=headless ./" + script +
                    (sdl.empty() ? "" : ", or on SDL's driver SDL_VIDEODRIVER=dummy: COMPAT_HOST=sdl2 ./" + script) +
                    "\n");
    }
  // A display that cannot be opened is said as well (SDL would run on a
  // driver with no display at all).
  const Sortie s =
      Executer("/game/shell/kv", "", std::string(kNoDisplay) + " DISPLAY=:97", Path("disc"), dir);
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.err.find("kv: the display could not be opened (SDL: "), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("COMPAT_HOST=headless kv\n"), std::string::npos) << s.err;
}

// One row a case: the command line, what the program says, its code.
struct Cas {
  const char* quoi;
  const char* prog;
  std::string args;
  std::string env;
  int code;
  std::string err;          // said on the standard error ("" for nothing)
  std::string jamais = "";  // never said there
};

TEST_F(Programs, WrongCommandLinesAndMessages) {
  kvtest::TempDir dir;
  // A configuration folder that cannot be made: the reason is the one its
  // making met, not that the folder is missing.
  const std::string interdit = "/sys/kvtest-config";
  ASSERT_NE(::mkdir(interdit.c_str(), 0755), 0);
  const std::string raison = std::strerror(errno);
  fs::create_directory(dir / "sous");
  const Cas cas[] = {
      {"an unknown option", "/tools/kvrun/kvrun", "--bogus", "", 2,
       "kvrun: unknown option --bogus\nusage: kvrun"},
      {"a value that is no number", "/tools/kvrun/kvrun", "--sample --days 1x", "", 2,
       "kvrun: --days needs a whole number, not \"1x\"\nusage: kvrun"},
      {"a value missing", "/tools/kvrun/kvrun", "--sample --years", "", 2, "kvrun: --years needs a value\n"},
      {"options that do not go together", "/tools/kvrun/kvrun", "--sample --governor 1 --president 1", "", 2,
       "kvrun: give --president or --governor, not both\n"},
      {"a save that is missing", "/tools/kvrun/kvrun", "--load '" + (dir / "absent.sav") + "'", "", 1,
       "kvrun: " + (dir / "absent.sav") + " does not load\n"},
      // The file layer takes a backslash for a folder separator: these
      // names were read or written as other files ("disc/init.dat", the
      // folder "sous"'s "x.sav").
      {"a file to load named with a backslash", "/tools/kvrun/kvrun",
       "--load '" + Path("disc") + "\\init.dat' --quiet", "", 2,
       "kvrun: --load " + Path("disc") + "\\init.dat: a name with a backslash cannot be given (the game's files "
       "take it for a folder separator)\nusage: kvrun"},
      {"a file to save named with a backslash", "/tools/kvrun/kvrun", "--sample --quiet --save '" + dir.path() +
       "\\sous/x.sav'", "", 2, "kvrun: --save " + dir.path() + "\\sous/x.sav: a name with a backslash cannot be given"},
      {"a disc named with a backslash", "/tools/kvrun/kvrun", "--sample --quiet --disc '" + dir_->path() + "\\disc'",
       "", 2, "kvrun: --disc " + dir_->path() + "\\disc: a name with a backslash cannot be given"},
      {"an unknown option", "/tools/mkdata/mkdata", "--bogus", "", 2,
       "mkdata: unknown option --bogus\nusage: mkdata"},
      {"a drive that is no letter", "/tools/mkdata/mkdata", "--disc d --install i --map-drive 12", "", 2,
       "mkdata: --map-drive needs a drive letter (A to Z), not \"12\"\n"},
      {"a configuration that cannot be made", "/tools/mkdata/mkdata",
       "--disc '" + (dir / "d") + "' --install '" + (dir / "i") + "' --only 00-layout --map-drive D",
       "XDG_CONFIG_HOME=" + interdit, 1,
       "mkdata: cannot write the configuration folder " + interdit + "/kalvenor (" + raison + ")",
       "No such file or directory"},
      {"an unknown option", "/setup/setup", "--bogus", "", 2, "setup: unknown option --bogus"},
      {"--help, not a source", "/tools/scrasm/scrasm", "--help", "", 0, "", "cannot read"},
      {"an unknown option", "/tools/scrasm/scrasm", "--bogus -o x", "", 2,
       "scrasm: unknown option --bogus\nusage: scrasm"},
      {"no source", "/tools/scrasm/scrasm", "-o x", "", 2, "scrasm: no source to assemble\n"},
      {"no -o", "/tools/scrasm/scrasm", "a.dlg", "", 2, "scrasm: -o BASE is required\n"},
      {"-o without a name", "/tools/scrasm/scrasm", "a.dlg -o", "", 2, "scrasm: -o needs a name\n"},
      {"a source that is missing", "/tools/scrasm/scrasm", "'" + (dir / "absent.dlg") + "' -o x", "", 1,
       "scrasm: cannot read " + (dir / "absent.dlg") + " (it does not exist)\n"},
      {"a source that is a folder", "/tools/scrasm/scrasm", "'" + dir.path() + "' -o x", "", 1,
       "scrasm: cannot read " + dir.path() + " (it is a folder)\n"},
      // --president and --governor take a country: -1 (no player) was taken.
      {"a country below 0", "/tools/kvrun/kvrun", "--sample --president -1", "", 2,
       "kvrun: --president takes a country from 0 to 4, not -1\nusage: kvrun"},
      {"a country past 4", "/tools/kvrun/kvrun", "--sample --governor 5", "", 2,
       "kvrun: --governor takes a country from 0 to 4, not 5\nusage: kvrun"},
      {"years past 4000", "/tools/kvrun/kvrun", "--sample --years 4001", "", 2,
       "kvrun: --years takes 0 to 4000, not 4001\nusage: kvrun"},
      // A day count of no end ran for ever.
      {"days past 4000 years", "/tools/kvrun/kvrun", "--sample --days 9223372036854775807", "", 2,
       "kvrun: --days takes 0 to 1464000, not 9223372036854775807\nusage: kvrun"},
      // The game reads no command line: it starts, and its run ends as bounded.
      {"arguments the game ignores", "/game/shell/kv", "--bogus partie.sav", Game(), 0, "", "unknown option"},
      // A music file missing: its message names the folder of its drive.
      {"a music file missing", "/game/shell/kv", "", Game("sans-musique"), 0,
       "[message box] ERREUR FileOpen: Sur le fichier : D:\\Musiques\\Music1.apc\n(D: est le dossier " +
           Path("sans-musique") + ")\n"},
      // A setting of the layer that cannot be read is refused, named (it was
      // read as 0, or wrapped: the program ended at once without a word).
      {"a run time that is no number", "/tools/kvrun/kvrun", "--sample --days 0", "COMPAT_RUN_MS=abc", 2,
       "kvrun: COMPAT_RUN_MS is \"abc\" (it takes a whole number of milliseconds)\n"},
      {"a run time below 0", "/tools/kvrun/kvrun", "--sample --days 0", "COMPAT_RUN_MS=-1", 2,
       "kvrun: COMPAT_RUN_MS is \"-1\" (it takes a whole number of milliseconds)\n"},
      {"a run time past any number", "/tools/kvrun/kvrun", "--sample --days 0",
       "COMPAT_RUN_MS=99999999999999999999999", 2, "kvrun: COMPAT_RUN_MS is \"99999999999999999999999\""},
      {"a grace time that is no number", "/tools/scrasm/scrasm", "a.dlg -o x", "COMPAT_RUN_GRACE_MS=2s", 2,
       "scrasm: COMPAT_RUN_GRACE_MS is \"2s\" (it takes a whole number of milliseconds)\n"},
      {"screenshot times that are no numbers", "/players/tgaplayer", "",
       "COMPAT_HOST=headless COMPAT_SCREENSHOT_AT=100,x", 2,
       "tgaplayer: COMPAT_SCREENSHOT_AT is \"100,x\" (it takes whole numbers of milliseconds, comma-separated)\n"},
      {"a count of changes that is no number", "/tools/kvrun/kvrun", "--sample --days 0",
       "COMPAT_STOP_FILE_CHANGES=-3", 2, "kvrun: COMPAT_STOP_FILE_CHANGES is \"-3\""},
      {"an unknown clock", "/players/tgaplayer", "", "COMPAT_HOST=headless COMPAT_CLOCK=virtuel", 2,
       "tgaplayer: COMPAT_CLOCK is \"virtuel\" (it takes virtual or real)\n"},
      // A name with a blank was split: the player looked for another file.
      {"a picture named with a blank", "/players/tgaplayer", "x.tga 'my slide.tga'", "COMPAT_HOST=headless", 2,
       "tgaplayer: \"my slide.tga\": a file name with a blank cannot be given (the command line is split at "
       "blanks)\nusage: tgaplayer"},
      {"a video named with a blank", "/players/ubbplayer", "'my clip.rvf' Copyright", "COMPAT_HOST=headless", 2,
       "ubbplayer: \"my clip.rvf\": a file name with a blank cannot be given", "OpenFile"},
      {"caption words with a blank", "/players/ubbplayer", "absent.rvf 'Vorn Interactive'", "COMPAT_HOST=headless COMPAT_MSGBOX=log", 1,
       "Sur le fichier : absent.rvf", "blank"},
      // No sound device: one plain line, and none of the sound library's
      // (said as the sound starts, before the missing video's box; on the
      // real clock: on the virtual one no device is tried).
      {"no sound device", "/players/ubbplayer", "absent.rvf",
       "COMPAT_HOST=sdl2 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/dev/null COMPAT_MSGBOX=log", 1,
       "ubbplayer: no sound device could be opened (ALSA: ", "ALSA lib"},
      // The video player without a video ended at once with code 0, saying
      // nothing; the picture player without a picture opens its window and
      // closes it, as it should.
      {"no video", "/players/ubbplayer", "", "COMPAT_HOST=headless", 2,
       "ubbplayer: the video file is missing\nusage: ubbplayer"},
      {"an empty word for the video", "/players/ubbplayer", "''", "COMPAT_HOST=headless", 2,
       "ubbplayer: the video file is missing\nusage: ubbplayer"},
      {"no picture", "/players/tgaplayer", "", "COMPAT_HOST=headless", 0, "", "usage"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.prog) + " " + c.args + ": " + c.quoi);
    const Sortie s = Executer(c.prog, c.args, c.env, Path("install"), dir);
    EXPECT_EQ(s.code, c.code) << s.err;
    if (!c.err.empty()) {
      EXPECT_NE(s.err.find(c.err), std::string::npos) << s.err;
    }
    if (!c.jamais.empty()) {
      EXPECT_EQ(s.err.find(c.jamais), std::string::npos) << s.err;
      EXPECT_EQ(s.out.find(c.jamais), std::string::npos) << s.out;
    }
  }
}

// A setting of the layer, or a line of its files of settings, that cannot
// be read is refused as the program starts, named (with the file and the
// line), exit code 2: each was taken silently (a word that is none taken
// for "no", a second line of a drive winning over the first, a key
// without its "]" taking its values for the key's before it, so that the
// game looked uninstalled), and the run handed over by COMPAT_CLOCK_RUN
// mapped whatever descriptor it named.
TEST_F(Programs, EverySettingThatCannotBeReadIsRefusedByName) {
  kvtest::TempDir dir;
  const std::string config = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kalvenor";
  const std::string lecteurs = config + "/drives.ini", registre = config + "/registry.txt";
  const std::string oui_non = "(it takes yes or no: 1, yes, on, true, or 0, no, off, false)\n";
  const std::string lettres = "(it takes drive letters from A to Z, each once: D, or D E)\n";
  const std::string ligne_lecteurs =
      "(it takes a drive and its folder, \"D: = /media/cdrom\", the CD-ROM drives, \"CDROM = D\", or a comment "
      "after ; or #)\n";
  const struct {
    const char* quoi;
    std::string env;
    std::string fichier, contenu;  // a file of settings written first
    std::string err;
  } cas[] = {
      {"a box mode of no meaning", "COMPAT_MSGBOX=loud", "", "", "kv: COMPAT_MSGBOX is \"loud\" (it takes log)\n"},
      {"a sound of no meaning", "COMPAT_AUDIO=loud", "", "", "kv: COMPAT_AUDIO is \"loud\" (it takes null)\n"},
      {"a full screen neither yes nor no", "COMPAT_FULLSCREEN=perhaps", "", "",
       "kv: COMPAT_FULLSCREEN is \"perhaps\" " + oui_non},
      {"a smoothing neither yes nor no", "COMPAT_SMOOTH=2", "", "", "kv: COMPAT_SMOOTH is \"2\" " + oui_non},
      {"an answer of no box", "COMPAT_MSGBOX_ANSWERS=ok,peut-etre,no", "", "",
       "kv: COMPAT_MSGBOX_ANSWERS is \"ok,peut-etre,no\" (it takes ok, cancel, yes, no, abort, retry or ignore, "
       "comma-separated)\n"},
      {"a CD-ROM that is no letter", "COMPAT_CDROM=1", "", "", "kv: COMPAT_CDROM is \"1\" " + lettres},
      {"a CD-ROM named twice", "COMPAT_CDROM=DD", "", "", "kv: COMPAT_CDROM is \"DD\" " + lettres},
      {"a drive that is no letter", "COMPAT_DRIVE_1=/tmp", "", "",
       "kv: COMPAT_DRIVE_1 is \"/tmp\" (it takes the folder of a drive, named by its letter from A to Z: "
       "COMPAT_DRIVE_D)\n"},
      {"a run that is not the layer's", "COMPAT_CLOCK_RUN=0:0", "", "",
       "kv: COMPAT_CLOCK_RUN is \"0:0\" (it takes the run of the program that started this one, as the layer sets "
       "it)\n"},
      {"a run of no form", "COMPAT_CLOCK_RUN=3", "", "",
       "kv: COMPAT_CLOCK_RUN is \"3\" (it takes the run of the program that started this one, as the layer sets "
       "it)\n"},
      {"a drives line of no form", "", lecteurs, "; mes lecteurs\nE: /media/cd\n",
       "kv: " + lecteurs + " line 3 is \"E: /media/cd\" " + ligne_lecteurs},
      {"a drive named twice", "", lecteurs, "E: = /e\r\ne: = /autre\r\n",
       "kv: " + lecteurs + " line 3 is \"e: = /autre\" (drive E: is on line 2 already)\n"},
      {"a drive without its folder", "", lecteurs, "E: =\n", "kv: " + lecteurs + " line 2 is \"E: =\" (it names no folder)\n"},
      {"a CD-ROM line that is no letter", "", lecteurs, "CDROM = 1\n",
       "kv: " + lecteurs + " line 2 is \"CDROM = 1\" " + lettres},
      {"a registry key without its ]", "", registre,
       "# Kalvenor registry (HKEY_CURRENT_USER)\n[Software\\Vorn\\Kalvenor\\GameDirectory\n@=sz:/ailleurs\n",
       "kv: " + registre + " line 2 is \"[Software\\Vorn\\Kalvenor\\GameDirectory\" (it takes a key, "
       "\"[Software\\Key]\", a value, \"name=sz:text\", or a comment after #)\n"},
  };
  // The game on the sample disc, its drive D: in the drives file (which a
  // row's lines follow).
  const std::string disque = "D: = " + Path("disc") + "\n";
  const std::string jeu = "COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_RUN_MS=3000 COMPAT_MSGBOX=log "
                          "KV_INSTALL_DIR='" + Path("install") + "' ";
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    kvtest::write_file(lecteurs, disque + (c.fichier == lecteurs ? c.contenu : ""));
    if (c.fichier == registre) kvtest::write_file(registre, c.contenu);
    const Sortie s = Executer("/game/shell/kv", "", jeu + c.env, Path("install"), dir);
    EXPECT_EQ(s.code, 2) << s.err;
    EXPECT_EQ(s.err, c.err);
    fs::remove(lecteurs);
    fs::remove(registre);
  }
}

// The input script is read as the layer reads every file by name: a FIFO
// kept the program waiting for ever, a device or a huge file grew its
// memory without bound; each is refused at once, named, with exit code 2.
TEST_F(Programs, AnInputScriptThatIsNoFileIsRefusedAtOnce) {
  kvtest::TempDir dir;
  const std::string tube = dir / "tube.txt", zero = dir / "zero.txt", enorme = dir / "enorme.txt";
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  kvtest::write_file(enorme, "");
  fs::resize_file(enorme, std::uintmax_t{1} << 34);
  const std::pair<std::string, const char*> cas[] = {
      {tube, "it is not a regular file (a device, a FIFO or a socket)"},
      {zero, "it is not a regular file (a device, a FIFO or a socket)"},
      {enorme, "it is far larger than such a file can be"},
  };
  for (const auto& [script, pourquoi] : cas) {
    SCOPED_TRACE(script);
    const Sortie s = Executer("/players/tgaplayer", "", "COMPAT_HOST=headless COMPAT_INPUT='" + script + "'",
                              Path("disc"), dir);
    // One that hangs or grows would hurt the machine in the rows after it.
    ASSERT_EQ(s.code, 2) << s.err;
    EXPECT_EQ(s.err, "compat: COMPAT_INPUT: cannot read " + script + " (" + pourquoi + ")\n");
  }
}

// The run's end cuts a program with a window short, with a code that says
// so (HostDeathTest); a program without one is not cut: mkdata was ended
// with code 0 before it recorded the drive and the install folder, and a
// game started after it said that it was not installed.
TEST_F(Programs, TheRunsEndCutsNoProgramWithoutAWindow) {
  kvtest::TempDir dir;
  const Sortie s = Executer("/tools/mkdata/mkdata",
                            "--disc '" + (dir / "d") + "' --install '" + (dir / "i") +
                                "' --only 00-layout --only 20-world-map --map-drive D --register --quiet",
                            "COMPAT_RUN_MS=0 COMPAT_RUN_GRACE_MS=0", dir.path(), dir);
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(s.err, "");
  EXPECT_NE(kvtest::read_text(std::string(std::getenv("XDG_CONFIG_HOME")) + "/kalvenor/drives.ini").find(dir / "d"),
            std::string::npos);
  EXPECT_NE(kvtest::read_text(std::string(std::getenv("XDG_CONFIG_HOME")) + "/kalvenor/registry.txt").find("GameDirectory"),
            std::string::npos);
}

// scrasm writes the script and its phrases, both or neither: when the
// phrases cannot be written, the new script stood beside the old phrases
// (or alone), and the game spoke texts that were not the script's.
TEST_F(Programs, ScrasmWritesTheScriptAndItsPhrasesBothOrNeither) {
  struct Cas {
    const char* quoi;
    bool avant;  // an earlier pair is there
    const char* dit;
  } cas[] = {
      {"an earlier pair", true, "scrasm: x.scr is left as it was\n"},
      {"no earlier pair", false, "scrasm: x.scr is not written either\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    kvtest::TempDir dir;
    kvtest::write_file(dir / "a.dlg", std::string("dialogue 1 { dit \"Bonjour.\" fin }\n"));
    if (c.avant) {
      ASSERT_EQ(Executer("/tools/scrasm/scrasm", "a.dlg -o x", "", dir.path(), dir).code, 0);
      fs::remove(dir / "x.phr");
    }
    const std::string ancien = c.avant ? kvtest::read_text(dir / "x.scr") : "";
    fs::create_directory(dir / "x.phr");  // the phrases cannot be written
    kvtest::write_file(dir / "a.dlg", std::string("dialogue 1 { dit \"Au revoir.\" dit \"Adieu.\" fin }\n"));
    const Sortie s = Executer("/tools/scrasm/scrasm", "a.dlg -o x", "", dir.path(), dir);
    EXPECT_EQ(s.code, 1) << s.err;
    EXPECT_EQ(s.err, std::string("scrasm: cannot write x.phr (it is a folder)\n") + c.dit);
    EXPECT_EQ(s.out.find("wrote"), std::string::npos) << s.out;
    EXPECT_EQ(fs::exists(dir / "x.scr"), c.avant);
    if (c.avant) {
      EXPECT_EQ(kvtest::read_text(dir / "x.scr"), ancien);
    }
    EXPECT_TRUE(fs::is_directory(dir / "x.phr"));
  }
}

// kvrun's save: a target that is no file (a FIFO, a device) is refused
// before the run and left as it is (it was replaced by a regular file, and
// kvrun said that it had written the game); what a killed save left
// beside the target goes at the next run, as the game's own saves' do.
TEST_F(Programs, KvrunSavesOnlyIntoAFileAndClearsWhatAKilledSaveLeft) {
  kvtest::TempDir dir;
  const std::string tube = dir / "tube.sav", zero = dir / "zero.sav";
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  for (const std::string& cible : {tube, zero}) {
    SCOPED_TRACE(cible);
    const Sortie s = Executer("/tools/kvrun/kvrun", "--sample --quiet --save '" + cible + "'", "", dir.path(), dir);
    EXPECT_EQ(s.code, 1) << s.err;
    EXPECT_EQ(s.err, "kvrun: " + cible + " cannot be written: it is not a regular file (a device, a FIFO or a socket)\n");
    EXPECT_EQ(s.out.find("saved"), std::string::npos) << s.out;
  }
  EXPECT_TRUE(fs::is_fifo(tube));
  EXPECT_TRUE(fs::is_symlink(zero));
  // A save killed by SIGKILL leaves its temporary file, named after its
  // process; the next run takes away that of a process gone, not another
  // one's file, nor that of a process that lives.
  const std::string partie = dir / "partie.sav";
  for (const char* f : {"partie.sav.999999999.tmp", "partie.sav.1.tmp", "autre.sav.999999999.tmp"})
    kvtest::write_file(dir / f, "moitié");
  const Sortie s = Executer("/tools/kvrun/kvrun", "--sample --quiet --save '" + partie + "'", "", dir.path(), dir);
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_TRUE(fs::is_regular_file(partie));
  EXPECT_FALSE(fs::exists(dir / "partie.sav.999999999.tmp"));
  EXPECT_TRUE(fs::exists(dir / "partie.sav.1.tmp"));
  EXPECT_TRUE(fs::exists(dir / "autre.sav.999999999.tmp"));
}

}  // namespace
