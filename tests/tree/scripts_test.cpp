// The player's scripts, run on a copy of them with stand-ins for the
// package manager and the build (commands of the same names first on the
// PATH, which note how they were called): scripts/deps.sh asks dpkg once
// for every package and installs exactly the missing ones; ./play.sh
// configures the release tree only when it was not configured from this
// folder with these presets, and each time reaches the game; its build
// and disc show a line a tenth of the way and a line a step, every one
// with --verbose; --help, a wrong argument or setting stop every script
// before it does anything.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testutil.h"

namespace fs = std::filesystem;

namespace {

std::string Source() { return std::getenv("KV_SOURCE_DIR"); }

void Executable(const std::string& path, const std::string& text) {
  kvtest::write_file(path, text);
  ::chmod(path.c_str(), 0755);
}

// The lines of the stand-ins' log, each "command arguments...".
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(kvtest::file_exists(path) ? kvtest::read_text(path) : "");
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& command) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(command + " ", 0) == 0 || l == command) out.push_back(l);
  return out;
}

// A folder of stand-ins: dpkg-query answers from KV_FAKE_MISSING (known,
// not installed) and KV_FAKE_UNKNOWN (unknown to it), every other package
// installed, in the format asked; apt-get and sudo only note their call;
// cmake configures a tree by writing its cache and build file, and builds
// nothing, printing a build's 20 steps and a warning as ninja prints them
// off a terminal.  Each notes its arguments in $KV_FAKE_LOG.
struct StandIns {
  kvtest::TempDir dir{"kv-scripts"};
  std::string log = dir / "log";
  StandIns() {
    fs::create_directories(dir / "bin");
    Executable(dir / "bin/dpkg-query", R"sh(#!/usr/bin/env bash
echo "dpkg-query $*" >> "$KV_FAKE_LOG"
[ "$1" = -W ] || exit 2
format=${2#-f=}
shift 2
for p in "$@"; do
  case " $KV_FAKE_UNKNOWN " in *" $p "*) echo "dpkg-query: no packages found matching $p" >&2; continue ;; esac
  status="install ok installed"
  case " $KV_FAKE_MISSING " in *" $p "*) status="unknown ok not-installed" ;; esac
  line=${format//'${Package}'/$p}
  printf '%b' "${line//'${Status}'/$status}"
done
)sh");
    Executable(dir / "bin/apt-get", "#!/usr/bin/env bash\necho \"apt-get $*\" >> \"$KV_FAKE_LOG\"\n");
    Executable(dir / "bin/sudo", "#!/usr/bin/env bash\nexec \"$@\"\n");
    Executable(dir / "bin/cmake", R"sh(#!/usr/bin/env bash
echo "cmake $*" >> "$KV_FAKE_LOG"
if [ "$1" = --preset ]; then
  mkdir -p "build/$2"
  : > "build/$2/build.ninja"
  echo "CMAKE_HOME_DIRECTORY:INTERNAL=$(pwd -P)" > "build/$2/CMakeCache.txt"
fi
if [ "$1" = --build ]; then
  for i in $(seq 1 20); do
    echo "[$i/20] Building CXX object step$i.o"
    if [ "$i" = 7 ]; then echo "step7.cpp:1: warning: a warning"; fi
  done
fi
)sh");
  }
  // Runs the command line in `folder` with the stand-ins first on the PATH;
  // its exit code.
  int Run(const std::string& folder, const std::string& command, const std::string& env = "") const {
    const std::string line = "cd '" + folder + "' && PATH='" + (dir / "bin") + ":" + std::getenv("PATH") +
                             "' KV_FAKE_LOG='" + log + "' " + env + " " + command + " > '" + (dir / "out") +
                             "' 2> '" + (dir / "err") + "' < /dev/null";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // What the command wrote on its standard output, and on its error output.
  std::string Output() const { return kvtest::read_text(dir / "out"); }
  std::string Errors() const { return kvtest::read_text(dir / "err"); }
};

std::vector<std::string> Packages(const std::string& flags) {
  const kvtest::TempDir dir("kv-list");
  const std::string line = "'" + Source() + "/scripts/deps.sh' --list " + flags + " > '" + (dir / "list") + "'";
  if (std::system(line.c_str()) != 0) return {};
  return Lines(dir / "list");
}

TEST(DepsScript, AsksDpkgOnceForEveryPackageAndInstallsOnlyTheMissingOnes) {
  struct Cas {
    const char* flags;
    std::string missing, unknown;
    std::vector<std::string> installs;  // the apt-get install line's packages, none when empty
  };
  const Cas cas[] = {
      {"--runtime", "", "", {}},
      {"", "", "", {}},
      {"--runtime", "ccache", "libespeak-ng-dev", {"ccache", "libespeak-ng-dev"}},
      {"", "sox lhasa", "", {"lhasa", "sox"}},
  };
  for (const Cas& c : cas) {
    StandIns s;
    const std::vector<std::string> packages = Packages(c.flags);
    ASSERT_FALSE(packages.empty()) << c.flags;
    // The desktop's opener (xdg-open), which shows the game's help and the
    // disc menu's documents, even on a machine with only what playing needs.
    EXPECT_NE(std::find(packages.begin(), packages.end(), "xdg-utils"), packages.end()) << c.flags;
    ASSERT_EQ(s.Run(Source(), "scripts/deps.sh " + std::string(c.flags),
                    "KV_FAKE_MISSING='" + c.missing + "' KV_FAKE_UNKNOWN='" + c.unknown + "'"),
              0)
        << s.Output() << s.Errors();
    const std::vector<std::string> log = Lines(s.log);
    const std::vector<std::string> asked = Starting(log, "dpkg-query");
    ASSERT_EQ(asked.size(), 1u) << c.flags;
    for (const std::string& p : packages) EXPECT_NE(asked[0].find(" " + p), std::string::npos) << p;
    const std::vector<std::string> installs = Starting(log, "apt-get");
    if (c.installs.empty()) {
      EXPECT_TRUE(installs.empty()) << c.flags << ": " << s.Output();
      continue;
    }
    ASSERT_EQ(installs.size(), 2u) << s.Output();  // update, then install
    EXPECT_EQ(installs[0].rfind("apt-get update", 0), 0u);
    std::string want = "apt-get install -y -qq";
    for (const std::string& p : packages)
      for (const std::string& m : c.installs)
        if (p == m) want += " " + p;
    EXPECT_EQ(installs[1], want);
  }
}

// A copy of the scripts play.sh runs, with a release tree whose mkdata
// (which makes the install folder) and game only note that they ran.
struct Clone {
  kvtest::TempDir dir{"kv-clone"};
  std::string root = dir / "src";
  explicit Clone(const std::string& log) {
    fs::create_directories(root + "/scripts");
    for (const char* f : {"play.sh", "setup.sh", "test.sh", "CMakePresets.json", "scripts/player.sh", "scripts/deps.sh"})
      fs::copy_file(Source() + "/" + f, root + "/" + f);
    const std::string bin = root + "/build/release/";
    fs::create_directories(bin + "tools/mkdata");
    fs::create_directories(bin + "game/shell");
    Executable(bin + "tools/mkdata/mkdata", "#!/usr/bin/env bash\necho \"mkdata $*\" >> '" + log +
                                                "'\nwhile [ $# -gt 0 ]; do [ \"$1\" = --install ] && mkdir -p \"$2\"; shift; done\n");
    Executable(bin + "game/shell/kv", "#!/usr/bin/env bash\necho \"kv $*\" >> '" + log + "'\n");
  }
};

TEST(PlayScript, ConfiguresTheReleaseTreeOnlyWhenItWasNotForThisFolderAndThesePresets) {
  StandIns s;
  Clone clone(s.log);
  // Each start: whether it configured, and that it reached the game.
  auto start = [&](const std::string& folder) {
    fs::remove(s.log);
    EXPECT_EQ(s.Run(folder, "./play.sh"), 0) << s.Output() << s.Errors();
    const std::vector<std::string> log = Lines(s.log);
    EXPECT_EQ(Starting(log, "kv").size(), 1u) << s.Output();
    EXPECT_EQ(Starting(log, "cmake --build").size(), 1u);
    return Starting(log, "cmake --preset release").size();
  };
  EXPECT_EQ(start(clone.root), 1u) << "a new tree";
  EXPECT_EQ(start(clone.root), 0u) << "the same tree again";
  EXPECT_EQ(start(clone.root), 0u) << "and again";
  kvtest::write_file(clone.root + "/CMakePresets.json", kvtest::read_text(clone.root + "/CMakePresets.json") + "\n");
  EXPECT_EQ(start(clone.root), 1u) << "the presets changed";
  EXPECT_EQ(start(clone.root), 0u);
  // The clone moved: its tree was configured for the old folder.
  const std::string moved = clone.dir / "moved";
  fs::rename(clone.root, moved);
  EXPECT_EQ(start(moved), 1u) << "a moved clone";
  EXPECT_EQ(start(moved), 0u);
  // A tree whose configuration did not end has no build file.
  fs::remove(moved + "/build/release/build.ninja");
  EXPECT_EQ(start(moved), 1u) << "an unfinished configuration";
}

// The three scripts' command lines: --help prints the usage and ends; a
// wrong argument is said with the usage (exit code 2); a COMPAT_HOST no
// host answers, or a drive that is no letter, is refused (exit code 2).
// None of them asks for a package or builds anything.
TEST(PlayerScripts, HelpAndWrongArgumentsEndBeforeAnythingIsDone) {
  StandIns s;
  Clone clone(s.log);
  struct Cas {
    const char* script;
    const char* args;
    const char* env;
    int code;
    std::string out, err;  // what each begins with ("" for nothing at all)
  };
  const Cas cas[] = {
      {"play.sh", "--help", "", 0, "usage: ./play.sh [--verbose]\n", ""},
      {"setup.sh", "--help", "", 0, "usage: ./setup.sh [--verbose]\n", ""},
      {"test.sh", "--help", "", 0, "usage: ./test.sh [all | dev]\n", ""},
      {"play.sh", "-h", "COMPAT_HOST=bogus", 0, "usage: ./play.sh", ""},
      {"play.sh", "--bogus", "", 2, "", "./play.sh: unknown option --bogus\nusage: ./play.sh [--verbose]\n"},
      {"setup.sh", "dev", "", 2, "", "./setup.sh: unknown option dev\nusage: ./setup.sh [--verbose]\n"},
      {"test.sh", "--verbose", "", 2, "", "./test.sh: unknown option --verbose\nusage: ./test.sh [all | dev]\n"},
      {"test.sh", "dev --bogus", "", 2, "", "./test.sh: unknown option --bogus\n"},
      {"play.sh", "", "COMPAT_HOST=bogus", 2, "", "./play.sh: COMPAT_HOST is \"bogus\" (it takes headless or sdl2)\n"},
      {"setup.sh", "--verbose", "COMPAT_HOST=Headless", 2, "",
       "./setup.sh: COMPAT_HOST is \"Headless\" (it takes headless or sdl2)\n"},
      {"play.sh", "", "COMPAT_HOST=headless KV_DISC_DRIVE=12", 2, "",
       "./play.sh: KV_DISC_DRIVE is \"12\" (it takes a drive letter, A to Z)\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.env) + " ./" + c.script + " " + c.args);
    fs::remove(s.log);
    EXPECT_EQ(s.Run(clone.root, "./" + std::string(c.script) + " " + c.args, c.env), c.code);
    const std::string out = s.Output(), erreurs = s.Errors();
    if (c.out.empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(out.rfind(c.out, 0), 0u) << out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(erreurs, "");
    } else {
      EXPECT_EQ(erreurs.rfind(c.err, 0), 0u) << erreurs;
    }
    const std::vector<std::string> ran = Lines(s.log);
    EXPECT_TRUE(ran.empty()) << "ran " << ran[0];
  }
}

// Off a terminal, ./play.sh shows the build a tenth of the way at a time
// with its warnings, and mkdata a line a step; --verbose shows every step
// of the build and has mkdata list every file.
TEST(PlayScript, ShowsHowFarItIsAndEveryStepOnlyWhenAsked) {
  StandIns s;
  Clone clone(s.log);
  ASSERT_EQ(s.Run(clone.root, "./play.sh"), 0) << s.Errors();
  std::string out = s.Output();
  for (const char* ligne : {"./play.sh: building, 10 % (2/20)\n", "./play.sh: building, 50 % (10/20)\n",
                            "step7.cpp:1: warning: a warning\n", "./play.sh: building, 100 % (20/20)\n"})
    EXPECT_NE(out.find(ligne), std::string::npos) << ligne << "\n" << out;
  EXPECT_EQ(out.find("] Building"), std::string::npos) << out;
  EXPECT_EQ(Starting(Lines(s.log), "mkdata").at(0).find("--verbose"), std::string::npos);
  fs::remove(s.log);
  ASSERT_EQ(s.Run(clone.root, "./play.sh --verbose"), 0) << s.Errors();
  out = s.Output();
  EXPECT_NE(out.find("[7/20] Building CXX object step7.o\nstep7.cpp:1: warning"), std::string::npos) << out;
  EXPECT_NE(out.find("[20/20] Building CXX object step20.o\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("% ("), std::string::npos) << out;
  EXPECT_NE(Starting(Lines(s.log), "mkdata").at(0).find(" --verbose"), std::string::npos);
}

}  // namespace
