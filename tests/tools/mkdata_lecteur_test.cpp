// mkdata --map-drive records the disc's drive in the user's drives.ini:
// the user's other lines stay, and a write the system refuses is told, the
// file left as it was and the exit code not 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "testutil.h"

namespace {

struct Resultat {
  int code = -1;
  std::string sortie;  // standard output and error
};

// mkdata making only the folders, then recording drive D:; `avant` runs in
// the shell first (a limit on the size of the files it may write).
Resultat Mkdata(const kvtest::TempDir& dir, const std::string& avant = "") {
  const std::string mkdata = std::string(std::getenv("KV_BINARY_DIR")) + "/tools/mkdata/mkdata";
  const std::string cmd = "sh -c \"" + avant + " exec '" + mkdata + "' --quiet --only 00-layout --disc '" +
                          (dir / "disc") + "' --install '" + (dir / "install") + "' --map-drive D\" 2>&1";
  Resultat r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char b[512];
  while (size_t n = std::fread(b, 1, sizeof b, p)) r.sortie.append(b, n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(MkdataLecteur, TheDriveIsRecordedAmongTheUsersLinesOrTheFailureTold) {
  kvtest::TempDir dir;
  const std::string ini = std::string(std::getenv("XDG_CONFIG_HOME")) + "/kalvenor/drives.ini";
  std::filesystem::create_directories(std::filesystem::path(ini).parent_path());
  const std::string avant = "; le CD de Kalvenor\nD: = /media/ancien\n\n; mes autres lecteurs\nE: = /e\n";
  kvtest::write_file(ini, avant);
  // No file may grow by a byte: the new drives file cannot be written.
  const Resultat refuse = Mkdata(dir, "trap '' XFSZ; ulimit -f 0;");
  EXPECT_NE(refuse.code, 0) << refuse.sortie;
  EXPECT_NE(refuse.sortie.find("cannot write " + ini), std::string::npos) << refuse.sortie;
  EXPECT_NE(refuse.sortie.find("drive D: is not recorded and the file is as it was"), std::string::npos)
      << refuse.sortie;
  EXPECT_EQ(refuse.sortie.find("is the disc"), std::string::npos) << refuse.sortie;
  EXPECT_EQ(kvtest::read_text(ini), avant);
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ini).parent_path()))
    EXPECT_EQ(e.path().filename(), "drives.ini");
  // With room, only the drive's own line changes.
  const Resultat fait = Mkdata(dir);
  ASSERT_EQ(fait.code, 0) << fait.sortie;
  const std::string disque = std::filesystem::absolute(dir / "disc").lexically_normal().string();
  EXPECT_EQ(kvtest::read_text(ini),
            "; le CD de Kalvenor\nD: = " + disque + "\n\n; mes autres lecteurs\nE: = /e\n");
}

}  // namespace
