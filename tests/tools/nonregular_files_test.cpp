// Every file that kv, the players, setup, kvrun, mkdata and scrasm open by
// name, turned in turn into a FIFO, a link to /dev/zero and a sparse file
// larger than any file of its kind: the program ends or refuses (a FIFO
// kept it waiting for ever, a device or a huge file was read on), saying
// which file (or the program's own fixed message), and the file is left as it was.
// The limit on each run is generous, in the machine's time: it catches a
// program that never ends, not a slow one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

namespace fs = std::filesystem;

// Larger than any file a program reads (a 32-bit length tells at most
// 4 GiB), and sparse: it costs nothing on the disk.
constexpr std::uintmax_t kHuge = std::uintmax_t{5} << 30;

enum class Kind { Fifo, Zero, Huge };
const Kind kKinds[] = {Kind::Fifo, Kind::Zero, Kind::Huge};

const char* Name(Kind k) { return k == Kind::Fifo ? "a FIFO" : k == Kind::Zero ? "a link to /dev/zero" : "huge"; }

// Puts the special file of kind `k` in the place of `path`.
void Make(const std::string& path, Kind k) {
  fs::remove(path);
  if (k == Kind::Fifo) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  }
  if (k == Kind::Zero) {
    ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
  }
  if (k == Kind::Huge) {
    kvtest::write_file(path, "");
    fs::resize_file(path, kHuge);
  }
}

// Whether `path` is still the special file of kind `k`.
bool Still(const std::string& path, Kind k) {
  struct stat st {};
  if (k == Kind::Zero) {
    std::error_code ec;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && fs::read_symlink(path, ec) == "/dev/zero";
  }
  if (::lstat(path.c_str(), &st) != 0) return false;
  return k == Kind::Fifo ? S_ISFIFO(st.st_mode) : S_ISREG(st.st_mode) && std::uintmax_t(st.st_size) == kHuge;
}

struct Sortie {
  int code = -1;  // 124 or 137: the limit ended it
  std::string said;  // standard error, then standard output
};

// A program of the build, in `folder`, with an env(1) command line.
Sortie Execute(const std::string& prog, const std::string& args, const std::string& env, const std::string& folder,
            const kvtest::TempDir& dir) {
  const std::string bin = std::getenv("KV_BINARY_DIR");
  const std::string cmd = "cd '" + folder + "' && timeout -k 5 120 env " + env + " '" + bin + prog + "' " + args +
                          " > '" + (dir / "out.txt") + "' 2> '" + (dir / "err.txt") + "' < /dev/null";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, kvtest::read_text(dir / "err.txt") + kvtest::read_text(dir / "out.txt")};
}

// A file a program opens by name, and how the program is run on it.
struct Row {
  const char* prog;
  std::string file;     // the file turned special (under the run's folders)
  std::string args;
  std::string env;
  std::string folder;   // where the program runs
  std::string said;     // what it says then: the file's name, or the program's own fixed message ("" for nothing)
  bool own = false;     // the program's own output: a huge one is written over, silently
};

// The files kv reads from the sample disc at its start, after their
// location code: the bank list and its banks with their colour tables, the
// panels' banks and layouts, the map, the inventions, the start state, the
// advisers' scripts and phrases, the splash picture and the first music.
const char* const kDisc[] = {
    "banque.txt",      "Isosol.hif",      "Isosol.P16",        "Isorivage.hif",   "Isorivage.P16",
    "Isodecor.hif",    "Isodecor.P16",    "Isoexplo.hif",      "Isoexplo.P16",    "Isoville.hif",
    "Isoville.P16",    "Isobanlieue.hif", "Isobanlieue.P16",   "Isochantier.hif", "Isochantier.P16",
    "Isoanim.hif",     "Isoanim.P16",     "atlas.hif",         "points.hif",      "zoom2.hif",
    "theme3.hif",      "thermometre5.hif", "info6.hif",        "prodnrj1.hif",    "rechdef1.hif",
    "infra1.hif",      "resnat1.hif",     "invent1.hif",       "transparence1.hif", "statistique4.hif",
    "Interco.hif",     "journal41.hif",   "hcmaxi.bin",        "zoom2.bin",       "theme3.bin",
    "thermometre5.bin", "info6.bin",      "transparence1.bin", "HCGChant.bin",    "HCElec.bin",
    "hcregla.bin",     "hcvisio.bin",     "map.dat",           "couche2.dat",     "atlasgui.tga",
    "inventi.txt",     "init.dat",        "scr_fra/gouver.scr", "scr_fra/gouver.phr", "scr_fra/presid.scr",
    "scr_fra/presid.phr", "scr_fra/repres.scr", "scr_fra/repres.phr", "scr_fra/patron.scr", "scr_fra/patron.phr",
    "scr_fra/espion.scr", "scr_fra/espion.phr", "Musiques/Music1.apc",
};

class NonRegularFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<kvtest::TempDir>("speciaux");
    ok_ = kvtest::sample_disc(*dir_ / "disc", *dir_ / "install");
  }
  static void TearDownTestSuite() { dir_.reset(); }
  void SetUp() override { ASSERT_TRUE(ok_); }

  static std::string Path(const std::string& rel) { return *dir_ / rel; }

  // Each row, with each kind of special file in turn; the file is put back
  // after each run.
  void Check(const std::vector<Row>& rows) {
    kvtest::TempDir dir;
    for (const Row& r : rows) {
      const std::string saved = r.file + ".kvtest";
      const bool there = fs::exists(r.file);
      if (there) fs::rename(r.file, saved);
      for (Kind k : kKinds) {
        SCOPED_TRACE(std::string(r.prog) + " " + r.file + ": " + Name(k));
        Make(r.file, k);
        const Sortie run = Execute(r.prog, r.args, r.env, r.folder, dir);
        EXPECT_TRUE(run.code >= 0 && run.code != 124 && run.code != 137) << run.code << "\n" << run.said;
        if (r.said.empty()) {
          EXPECT_EQ(run.said, "");
        } else if (!(r.own && k == Kind::Huge)) {  // a huge output is written over
          EXPECT_NE(run.said.find(r.said), std::string::npos) << run.said;
        }
        if (r.own && k == Kind::Huge) {
          EXPECT_LT(fs::file_size(r.file), kHuge);
        } else {
          EXPECT_TRUE(Still(r.file, k));
        }
        fs::remove(r.file);
      }
      if (there) fs::rename(saved, r.file);
    }
  }

  static inline std::unique_ptr<kvtest::TempDir> dir_;
  static inline bool ok_ = false;
};

// The game on the sample disc, its run bounded on the virtual clock.  A
// file of the bank list, a panel or the map stops its start with the
// file's message; the inventions' file, the start state and the music are
// told and the game goes on; the splash picture has its own box; the
// private font falls back to the free one, as a missing one does.
TEST_F(NonRegularFiles, TheGame) {
  const std::string env = "COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_RUN_MS=3000 COMPAT_MSGBOX=log "
                          "COMPAT_DRIVE_D='" + Path("disc") + "' KV_INSTALL_DIR='" + Path("install") + "'";
  std::vector<Row> rows;
  for (const std::string f : kDisc)
    rows.push_back({"/game/shell/kv", Path("disc/" + f), "", env, Path("install"), fs::path(f).filename().string()});
  rows.push_back({"/game/shell/kv", Path("disc/kvF1024.bmp"), "", env, Path("install"), "Dans cbitmap !!!!!: readfile"});
  rows.push_back({"/game/shell/kv", Path("install/arialalt.ttf"), "", env, Path("install"), ""});
  Check(rows);
}

// The players on their command line's files, kvrun on a start state and
// the disc's map, the installer on its description file and on a file it
// copies (the copy is undone: nothing stays in the install folder).
TEST_F(NonRegularFiles, ThePlayersKvrunAndTheInstaller) {
  const std::string fenetre = "COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_RUN_MS=20000 COMPAT_MSGBOX=log";
  const std::string demos = Path("disc/Demos");
  const std::string kvrun = "--load '" + Path("disc/init.dat") + "' --disc '" + Path("disc") + "' --days 1 --quiet";
  std::vector<Row> rows = {
      {"/players/ubbplayer", demos + "/Kalvenor.rvf", "Kalvenor.rvf", fenetre, demos,
       "ERREUR OpenFile lecture: Sur le fichier : Kalvenor.rvf"},
      {"/players/tgaplayer", demos + "/Diapo01.tga", "Diapo01.tga Diapo02.tga", fenetre, demos,
       "ERREUR OpenFile lecture: Sur le fichier : Diapo01.tga"},
      {"/players/tgaplayer", demos + "/Diapo02.tga", "Diapo01.tga Diapo02.tga", fenetre, demos,
       "ERREUR OpenFile lecture: Sur le fichier : Diapo02.tga"},
  };
  for (const char* f : {"init.dat", "map.dat", "couche2.dat"})
    rows.push_back({"/tools/kvrun/kvrun", Path(std::string("disc/") + f), kvrun, "COMPAT_MSGBOX=log", Path("disc"), f});
  // The flooded map is read when it is there, as a help (without it the
  // land records are placed anywhere): one that cannot be read is left.
  rows.push_back({"/tools/kvrun/kvrun", Path("disc/map2.dat"), kvrun, "COMPAT_MSGBOX=log", Path("disc"), ""});
  // The installer as a player starts it from the disc: the options taken
  // as they come.  A fresh data folder for each run.
  kvtest::TempDir script;
  kvtest::write_file(script / "installer.txt", std::string("0 wait-window Kalvenor Setup\n500 key Enter\n"));
  const std::string donnees = script / "donnees";
  const std::string installer = fenetre + " COMPAT_CDROM=D COMPAT_DRIVE_D='" + Path("disc") + "' COMPAT_INPUT='" +
                                (script / "installer.txt") + ";' XDG_DATA_HOME='" + donnees + "'";
  rows.push_back({"/setup/setup", Path("disc/Setup.ini"), "", installer, Path("disc"), "Setup.ini"});
  rows.push_back({"/setup/setup", Path("disc/kv.png"), "", installer, Path("disc"), "kv.png cannot be read"});
  Check(rows);
  // The copies of the installer were undone.
  std::vector<std::string> left;
  if (fs::exists(donnees))
    for (const auto& e : fs::recursive_directory_iterator(donnees))
      if (!e.is_directory()) left.push_back(e.path().string());
  EXPECT_EQ(left, std::vector<std::string>{});
}

// The tools: mkdata on its stamp (its own note of what it wrote: it goes)
// and on a file it writes, scrasm on its source and on what it writes.
TEST_F(NonRegularFiles, TheTools) {
  kvtest::TempDir dir;
  const std::string mkdata = "--disc '" + (dir / "d") + "' --install '" + (dir / "i") + "' --quiet";
  ASSERT_EQ(Execute("/tools/mkdata/mkdata", mkdata + " --only 20-inventions", "", dir.path(), dir).code, 0);
  kvtest::write_file(dir / "a.dlg", std::string("dialogue 1 { fin }\n"));
  const std::string scrasm = "a.dlg -o x";
  ASSERT_EQ(Execute("/tools/scrasm/scrasm", scrasm, "", dir.path(), dir).code, 0);
  // An output in the place of a FIFO or a device is refused in the file
  // layer's words (a huge one is written over; but for scrasm's script,
  // kept until its phrases are written, so that a failure puts it back:
  // a huge one cannot be kept, and is refused).
  const std::string pas_un_fichier = " (it is not a regular file (a device, a FIFO or a socket))";
  std::vector<Row> rows = {
      {"/tools/mkdata/mkdata", dir / "d/inventi.txt", mkdata + " --only 20-inventions", "", dir.path(),
       "mkdata: cannot write " + (dir / "d/inventi.txt") + pas_un_fichier, true},
      {"/tools/scrasm/scrasm", dir / "a.dlg", scrasm, "", dir.path(), "cannot read a.dlg"},
      {"/tools/scrasm/scrasm", dir / "x.scr", scrasm, "", dir.path(), "scrasm: cannot write x.scr"},
      {"/tools/scrasm/scrasm", dir / "x.phr", scrasm, "", dir.path(), "scrasm: cannot write x.phr" + pas_un_fichier,
       true},
  };
  Check(rows);
  // The stamp is mkdata's own: a special one is taken away, not read.
  for (Kind k : kKinds) {
    SCOPED_TRACE(Name(k));
    Make(dir / "d/.mkdata-stamp", k);
    const Sortie run = Execute("/tools/mkdata/mkdata", mkdata + " --only 20-inventions", "", dir.path(), dir);
    EXPECT_EQ(run.code, 0) << run.said;
    EXPECT_FALSE(Still(dir / "d/.mkdata-stamp", k));
  }
}

}  // namespace
