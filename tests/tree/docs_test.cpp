// docs/ARCHITECTURE.md names only folders and files that exist, and the
// README links to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ArchitectureNote, EveryPathItNamesExists) {
  const fs::path src = std::getenv("KV_SOURCE_DIR");
  const std::string note = read(src / "docs/ARCHITECTURE.md");
  ASSERT_FALSE(note.empty());
  // `a/b`, `a/b/`, `a/b.cpp`, and the paths of links (../x/README.md#anchor).
  static const std::regex path(R"(`([A-Za-z0-9_./-]+/[A-Za-z0-9_./*-]*)`|\]\(\.\./([^)#]+))");
  int checked = 0;
  for (std::sregex_iterator it(note.begin(), note.end(), path), end; it != end; ++it) {
    std::string p = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    if (p.find('*') != std::string::npos) p = fs::path(p).parent_path().string();
    EXPECT_TRUE(fs::exists(src / p)) << p;
    ++checked;
  }
  EXPECT_GT(checked, 20);
  EXPECT_NE(read(src / "README.md").find("(docs/ARCHITECTURE.md)"), std::string::npos);
}

}  // namespace
