// The layers' includes point one way: compat includes no library or game
// header, gamelib none of the game's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path source_dir() { return fs::path(std::getenv("KV_SOURCE_DIR")); }

// The include roots (model, vorn...) of the libraries under `layer`.
std::set<std::string> include_roots(const std::string& layer) {
  std::set<std::string> roots;
  for (const auto& lib : fs::directory_iterator(source_dir() / layer)) {
    fs::path inc = lib.path() / "include";
    if (!fs::is_directory(inc)) continue;
    for (const auto& root : fs::directory_iterator(inc))
      if (root.is_directory()) roots.insert(root.path().filename().string());
  }
  return roots;
}

// "file:line: #include ..." for every include under `layer` of a header
// found under one of `roots`, or of a path into one of `folders`.
std::vector<std::string> crossings(const std::string& layer, const std::set<std::string>& roots,
                                   const std::vector<std::string>& folders) {
  static const std::regex include(R"(^\s*#\s*include\s*["<]([^/">]+)/)");
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(source_dir() / layer)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string(), name = e.path().filename().string();
    bool source = ext == ".h" || ext == ".cpp" || ext == ".c";
    if (!source && name != "CMakeLists.txt" && ext != ".cmake") continue;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      bool crosses = source && std::regex_search(line, m, include) && roots.count(m[1].str());
      for (const auto& f : folders)
        crosses = crosses || line.find("${CMAKE_SOURCE_DIR}/" + f + "/") != std::string::npos ||
                  line.find("../" + f + "/") != std::string::npos;
      if (crosses)
        found.push_back(fs::relative(e.path(), source_dir()).string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  return found;
}

TEST(Layers, NoIncludeReachesALayerAbove) {
  std::set<std::string> game = include_roots("game"), gamelib = include_roots("gamelib");
  ASSERT_TRUE(game.count("platform") && gamelib.count("vorn"));
  std::set<std::string> above_compat = game;
  above_compat.insert(gamelib.begin(), gamelib.end());
  struct Case {
    std::string layer;
    std::set<std::string> roots;
    std::vector<std::string> folders;
  } cases[] = {
      {"gamelib", game, {"game"}},
      {"compat", above_compat, {"game", "gamelib"}},
  };
  for (const auto& c : cases) {
    auto found = crossings(c.layer, c.roots, c.folders);
    std::string list;
    for (const auto& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << c.layer << " reaches above itself:" << list;
  }
}

}  // namespace
