// The sample disc as mkdata leaves it for play.sh and setup.sh: a whole run
// stamps the disc, and the next whole run of the same build into the same
// folders writes nothing; the disc's install image holds this build's
// programs with the libraries they load beside them, and its file lists
// name each file once, whatever the install folder holds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "testutil.h"

namespace {

namespace fs = std::filesystem;

// Runs mkdata with those arguments: its exit code, its output in *out.
int Mkdata(const std::string& args, const std::string& log, std::string* out) {
  const std::string mkdata = std::string(std::getenv("KV_BINARY_DIR")) + "/tools/mkdata/mkdata";
  const int rc = std::system((mkdata + " " + args + " > '" + log + "' 2>&1").c_str());
  *out = kvtest::read_text(log);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// What follows `key` on its line of the text ("" when no line starts so).
std::string LineAfter(const std::string& text, const std::string& key) {
  size_t at = text.rfind("\n" + key);
  if (at == std::string::npos) return {};
  at += 1 + key.size();
  return text.substr(at, text.find('\n', at) - at);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

// The entries of a list of Setup.ini, in order.
std::vector<std::string> IniList(const std::string& ini, const std::string& header) {
  std::vector<std::string> out;
  size_t at = ini.find(header + "\r\n");
  if (at == std::string::npos) return out;
  at += header.size() + 2;
  for (size_t end; (end = ini.find("\r\n", at)) != std::string::npos && end > at; at = end + 2)
    out.push_back(ini.substr(at, end - at));
  return out;
}

class DiscStamp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kvtest::sample_disc(disc.path(), install.path()));
    // The copy's stamp names the shared set's folders: made this copy's, as
    // if mkdata had written the disc here.
    std::string stamp = kvtest::read_text(disc / ".mkdata-stamp");
    const std::string from_disc = LineAfter(stamp, "disc "), from_install = LineAfter(stamp, "install ");
    ASSERT_FALSE(from_disc.empty()) << stamp.substr(0, 2000);
    ASSERT_FALSE(from_install.empty()) << stamp.substr(0, 2000);
    for (const auto& [from, to] :
         {std::pair{from_disc, disc.path()}, std::pair{from_install, install.path()}}) {
      stamp = ReplaceAll(stamp, " " + from + "\n", " " + to + "\n");
      stamp = ReplaceAll(stamp, " " + from + "/", " " + to + "/");
    }
    good_stamp = stamp;
    kvtest::write_file(disc / ".mkdata-stamp", good_stamp);
    // A file where the install folder's saves folder goes: a run that
    // writes anything fails at its first step, at once.
    fs::remove_all(install / "saves");
    kvtest::write_file(install / "saves", "x");
  }

  std::string Args() const { return "--disc '" + disc.path() + "' --install '" + install.path() + "'"; }

  // Whether the whole run with those arguments found the disc up to date
  // (and wrote nothing), rather than setting out to write it again.
  bool UpToDate(const std::string& args) {
    std::string out;
    const int rc = Mkdata(args, dir / "log", &out);
    const bool stamped = fs::exists(disc / ".mkdata-stamp");
    if (rc == 0 && stamped && out.find("up to date") != std::string::npos &&
        out.find("wrote") == std::string::npos)
      return true;
    EXPECT_TRUE(rc != 0 && !stamped) << "neither up to date nor written again (exit " << rc << "):\n" << out;
    return false;
  }

  kvtest::TempDir disc{"stamp-disc"}, install{"stamp-install"}, dir{"stamp"};
  std::string good_stamp;
};

TEST_F(DiscStamp, AWholeRunWritesAgainOnlyWhenTheBuildTheFoldersOrTheFilesChanged) {
  EXPECT_TRUE(UpToDate(Args()));
  const std::string font = install / "arialalt.ttf";
  const uintmax_t font_size = fs::file_size(font);
  struct Case {
    const char* what;
    std::function<void()> change, undo;
    std::string args;
  };
  const Case cases[] = {
      {"a file it wrote is gone", [&] { fs::rename(disc / "Setup.ini", disc / "Setup.old"); },
       [&] { fs::rename(disc / "Setup.old", disc / "Setup.ini"); }, Args()},
      {"a file it wrote has another size", [&] { fs::resize_file(font, font_size + 1); },
       [&] { fs::resize_file(font, font_size); }, Args()},
      {"another build wrote it (mkdata's time differs)",
       [&] {
         const size_t at = good_stamp.find("\nbuild ");
         ASSERT_NE(at, std::string::npos);
         const size_t time = good_stamp.find(' ', at + 7) + 1;
         std::string other = good_stamp;
         other[time] = other[time] == '1' ? '2' : '1';
         kvtest::write_file(disc / ".mkdata-stamp", other);
       },
       [] {}, Args()},
      {"another install folder", [&] { kvtest::write_file(dir / "other/saves", "x"); }, [] {},
       "--disc '" + disc.path() + "' --install '" + (dir / "other") + "'"},
      {"a partial run came between",
       [&] {
         std::string out;
         ASSERT_EQ(Mkdata(Args() + " --only 95-font", dir / "log", &out), 0) << out;
       },
       [] {}, Args()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_FALSE(UpToDate(c.args));
    c.undo();
    kvtest::write_file(disc / ".mkdata-stamp", good_stamp);
    EXPECT_TRUE(UpToDate(Args()));
  }
}

TEST(InstallImage, HoldsThisBuildsProgramsWithTheirLibrariesEachListedOnce) {
  kvtest::TempDir disc{"image-disc"}, install{"image-install"}, dir{"image"};
  ASSERT_TRUE(kvtest::sample_disc(disc.path(), install.path()));
  // Programs, not scripts; each loads the project's libraries from its own
  // folder, as the loader finds them.
  for (const char* program : {"kv", "setup", "Demos/ubbplayer", "Demos/tgaplayer"}) {
    SCOPED_TRACE(program);
    const std::string path = disc / program;
    EXPECT_EQ(kvtest::read_text(path).substr(0, 4), "\177ELF");
    const std::string log = dir / "ldd.txt";
    ASSERT_EQ(std::system(("ldd '" + path + "' > '" + log + "' 2>&1").c_str()), 0) << kvtest::read_text(log);
    const std::string ldd = kvtest::read_text(log), folder = fs::path(path).parent_path().string();
    for (const char* lib : {"libcompat.so", "libvorn.so"}) {
      if (std::string(program) == "setup" && std::string(lib) == "libvorn.so")
        continue;  // links its own build
      EXPECT_NE(ldd.find(std::string(lib) + " => " + folder + "/" + lib + " "), std::string::npos) << ldd;
    }
    EXPECT_EQ(ldd.find("not found"), std::string::npos) << ldd;
  }

  const std::string ini = kvtest::read_text(disc / "Setup.ini");
  const std::vector<std::string> mini = IniList(ini, "[FILES TO COPY INSTALL MINI]"),
                                 maxi = IniList(ini, "[FILES TO COPY INSTALL MAXI]");
  for (const auto* list : {&mini, &maxi}) {
    const std::set<std::string> once(list->begin(), list->end());
    EXPECT_EQ(once.size(), list->size()) << ini;
    for (const char* f : {"Setup.ini", "kv", "setup", "libvorn.so", "libcompat.so", "kv.png", "arialalt.ttf",
                          "Aide\\kv00.html"})
      EXPECT_EQ(once.count(f), 1u) << f;
    for (const std::string& f : *list) EXPECT_TRUE(fs::is_regular_file(disc / ReplaceAll(f, "\\", "/"))) << f;
  }
  EXPECT_GT(maxi.size(), mini.size());

  // What an installation and a player leave in the install folder is not
  // the disc's: the disc written again over it lists the same files.
  for (const char* f : {"kv", "setup", "Setup.ini", "libcompat.so"}) fs::copy_file(disc / f, install / f);
  kvtest::write_file(install / "notes.txt", "mes notes");
  kvtest::write_file(install / "Musiques/Music1.apc", "VORN_APC");
  // The space figures do not count the Setup.ini an earlier run left.
  kvtest::write_file(disc / "Setup.ini", std::string(3 << 20, 'x'));
  std::string out;
  ASSERT_EQ(Mkdata("--disc '" + disc.path() + "' --install '" + install.path() +
                       "' --only 70-help --only 95-font --only 95-setup",
                   dir / "log", &out),
            0)
      << out;
  EXPECT_EQ(kvtest::read_text(disc / "Setup.ini"), ini);
  EXPECT_FALSE(fs::exists(disc / "notes.txt"));
}

}  // namespace
