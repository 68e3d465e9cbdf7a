// The layers of the tree, from the bottom: compat <- gamelib <- game/platform
// <- the game's other libraries (model, faces3d, dialogue) <- game/shell <-
// the programs and tools.  A folder's includes and build files reach only
// the layers below it or, within its own layer, folders that do not reach
// back (no cycle); an include of another folder is of its public headers
// (include/), never of its private files; and the model, which never
// draws, includes no window header, not even through another header.
//
// Every library and program folder has its layer below: a new folder fails
// the test until it is given one.  The tests, benchmarks and fuzz targets
// sit above every layer and may look inside the folder they test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path source_dir() { return fs::weakly_canonical(fs::path(std::getenv("KV_SOURCE_DIR"))); }

struct Folder {
  const char* path;
  int layer;
};
// Longest path first where one holds another (game/shell/main, the
// program, inside game/shell).
const Folder kFolders[] = {
    {"compat", 0},
    {"gamelib/adpcm", 1},   {"gamelib/core", 1},    {"gamelib/video", 1},   {"gamelib/streaming", 1},
    {"gamelib", 1},  // vorn.cpp: the shared library of core and video
    {"game/platform", 2},
    {"game/model", 3},      {"game/faces3d", 3},    {"game/dialogue", 3},
    {"game/shell/main", 5}, {"game/shell", 4},
    {"setup", 5},           {"players", 5},         {"tools/kvrun", 5},     {"tools/mkdata", 5},
    {"tools/rvfenc", 5},    {"tools/scrasm", 5},
};
const char* const kLayerNames[] = {"compat", "gamelib", "game/platform", "the game's libraries", "game/shell",
                                   "the programs and tools"};
// Folders that hold libraries or programs, each sub-folder one of them.
const char* const kParents[] = {"gamelib", "game", "tools"};
// Window, drawing and sound headers of the platform layer.
const char* const kWindowHeaders[] = {"win32.h", "winuser.h", "wingdi.h", "ddraw.h", "dsound.h",
                                      "mmsystem.h", "shellapi.h", "ddeml.h"};

std::string Rel(const fs::path& p) { return fs::relative(p, source_dir()).generic_string(); }

// The folder a path of the tree belongs to, or null.
const Folder* FolderOf(const std::string& rel) {
  const Folder* best = nullptr;
  for (const Folder& f : kFolders) {
    const std::string d = f.path;
    if ((rel == d || rel.rfind(d + "/", 0) == 0) && (!best || d.size() > std::string(best->path).size())) best = &f;
  }
  return best;
}

bool Public(const Folder& f, const std::string& rel) { return rel.rfind(std::string(f.path) + "/include/", 0) == 0; }

bool Source(const fs::path& p) {
  const std::string e = p.extension().string();
  return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".c" || e == ".cc" || e == ".inc";
}
bool BuildFile(const fs::path& p) { return p.filename() == "CMakeLists.txt" || p.extension() == ".cmake"; }

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The tree's includes, resolved: a quoted name beside the file, else a
// name under a folder's include/; system headers are left out.
class Includes {
 public:
  Includes() {
    for (const Folder& f : kFolders) {
      const fs::path inc = source_dir() / f.path / "include";
      if (fs::is_directory(inc)) roots_.push_back(inc);
    }
  }
  struct Include {
    int line;
    std::string text;
    fs::path target;  // empty: not in the tree
  };
  const std::vector<Include>& Of(const fs::path& file) {
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    static const std::regex re(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> out;
    std::istringstream in(Read(file));
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, re)) continue;
      fs::path target;
      if (m[1] == "\"" && fs::is_regular_file(file.parent_path() / m[2].str()))
        target = fs::weakly_canonical(file.parent_path() / m[2].str());
      for (const fs::path& r : roots_)
        if (target.empty() && fs::is_regular_file(r / m[2].str())) target = fs::weakly_canonical(r / m[2].str());
      out.push_back({n, line, target});
    }
    return cache_[file] = std::move(out);
  }

 private:
  std::vector<fs::path> roots_;
  std::map<fs::path, std::vector<Include>> cache_;
};

// Every file of the library and program folders.
std::vector<fs::path> TreeFiles() {
  std::vector<fs::path> out;
  std::set<std::string> tops;
  for (const Folder& f : kFolders) tops.insert(std::string(f.path).substr(0, std::string(f.path).find('/')));
  for (const std::string& t : tops)
    for (const auto& e : fs::recursive_directory_iterator(source_dir() / t))
      if (e.is_regular_file()) out.push_back(e.path());
  return out;
}

// A dependency of one folder on another, with where it is written.
struct Edge {
  const Folder* from;
  const Folder* to;
  std::string where;
};

// The references of the build files to other folders: paths under the
// source tree (through the variables set to them) and libraries linked by
// their target names.
std::vector<Edge> BuildEdges(std::vector<std::string>& problems) {
  std::map<std::string, const Folder*> targets;
  std::vector<std::pair<fs::path, const Folder*>> files;
  static const std::regex defines(R"((?:kv_static_library|add_library|add_executable)\(\s*([A-Za-z0-9_]+))");
  for (const fs::path& p : TreeFiles()) {
    if (!BuildFile(p)) continue;
    const Folder* f = FolderOf(Rel(p));
    if (!f) continue;
    files.push_back({p, f});
    const std::string s = Read(p);
    for (std::sregex_iterator it(s.begin(), s.end(), defines), end; it != end; ++it) targets[(*it)[1]] = f;
  }
  std::vector<Edge> edges;
  static const std::regex set(R"(set\(\s*([A-Za-z0-9_]+)\s+\$\{CMAKE_SOURCE_DIR\}/([^\s\)]+))");
  static const std::regex path(R"(\$\{CMAKE_SOURCE_DIR\}/([A-Za-z0-9_./-]+))");
  static const std::regex links(R"((?:target_link_libraries\(\s*[A-Za-z0-9_]+|DEPS)([^\)]*)\))");
  static const std::regex include_dirs(R"(target_include_directories\(([^\)]*)\))");
  for (const auto& [file, f] : files) {
    std::string s = Read(file);
    // Paths held in variables, written out (gathered first: the writing
    // changes the text the search walks).
    std::vector<std::pair<std::string, std::string>> vars;
    for (std::sregex_iterator it(s.begin(), s.end(), set), end; it != end; ++it)
      vars.push_back({"${" + (*it)[1].str() + "}", "${CMAKE_SOURCE_DIR}/" + (*it)[2].str()});
    for (const auto& [var, value] : vars)
      for (size_t at = s.find(var); at != std::string::npos; at = s.find(var, at + value.size()))
        s.replace(at, var.size(), value);
    const std::string where = Rel(file);
    for (std::sregex_iterator it(s.begin(), s.end(), path), end; it != end; ++it) {
      const Folder* to = FolderOf((*it)[1].str());
      if (to && to != f) edges.push_back({f, to, where + ": " + (*it)[0].str()});
    }
    for (std::sregex_iterator it(s.begin(), s.end(), include_dirs), end; it != end; ++it) {
      const std::string args = (*it)[1];
      for (std::sregex_iterator p(args.begin(), args.end(), path), e2; p != e2; ++p) {
        const std::string rel = (*p)[1];
        const Folder* to = FolderOf(rel);
        if (to && to != f && !Public(*to, rel + "/") && rel != std::string(to->path) + "/include")
          problems.push_back(where + ": takes the private folder " + rel + " of " + to->path + " as an include folder");
      }
    }
    for (std::sregex_iterator it(s.begin(), s.end(), links), end; it != end; ++it) {
      std::istringstream words((*it)[1].str());
      for (std::string w; words >> w;) {
        auto t = targets.find(w);
        if (t != targets.end() && t->second != f) edges.push_back({f, t->second, where + ": links " + w});
      }
    }
  }
  return edges;
}

struct Scan {
  std::vector<Edge> edges;
  std::vector<std::string> problems;
};

Scan ScanTree() {
  Scan scan;
  Includes includes;
  for (const fs::path& p : TreeFiles()) {
    if (!Source(p)) continue;
    const fs::path file = fs::weakly_canonical(p);
    const Folder* from = FolderOf(Rel(file));
    if (!from) continue;
    for (const auto& inc : includes.Of(file)) {
      if (inc.target.empty()) continue;
      const std::string rel = Rel(inc.target);
      const Folder* to = FolderOf(rel);
      if (!to || to == from) continue;
      const std::string where = Rel(file) + ":" + std::to_string(inc.line) + ": " + inc.text;
      if (!Public(*to, rel)) scan.problems.push_back(where + "  (a private file of " + to->path + ")");
      scan.edges.push_back({from, to, where});
    }
  }
  std::vector<Edge> build = BuildEdges(scan.problems);
  scan.edges.insert(scan.edges.end(), build.begin(), build.end());
  return scan;
}

std::string List(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

}  // namespace

TEST(Layers, EveryLibraryAndProgramFolderHasItsLayer) {
  std::vector<std::string> missing;
  std::vector<fs::path> folders = {source_dir() / "compat", source_dir() / "setup", source_dir() / "players"};
  for (const char* parent : kParents)
    for (const auto& e : fs::directory_iterator(source_dir() / parent))
      if (e.is_directory()) folders.push_back(e.path());
  for (const fs::path& d : folders) {
    const Folder* f = FolderOf(Rel(d));
    if (!f || Rel(d) != f->path) missing.push_back(Rel(d));
  }
  EXPECT_TRUE(missing.empty()) << "folders without a layer (kFolders):" << List(missing);
  for (const Folder& f : kFolders) EXPECT_TRUE(fs::is_directory(source_dir() / f.path)) << f.path;
}

TEST(Layers, IncludesAndBuildFilesReachOnlyTheLayersBelow) {
  const Scan scan = ScanTree();
  std::vector<std::string> upward;
  for (const Edge& e : scan.edges)
    if (e.to->layer > e.from->layer)
      upward.push_back(std::string(e.from->path) + " (" + kLayerNames[e.from->layer] + ") reaches " + e.to->path +
                       " (" + kLayerNames[e.to->layer] + "): " + e.where);
  EXPECT_TRUE(upward.empty()) << "dependencies on a layer above:" << List(upward);
}

TEST(Layers, NoCycleBetweenTheFoldersOfALayer) {
  const Scan scan = ScanTree();
  std::map<const Folder*, std::map<const Folder*, std::string>> graph;
  for (const Edge& e : scan.edges)
    if (e.to->layer == e.from->layer) graph[e.from].emplace(e.to, e.where);
  // A folder that reaches itself through others of its layer.
  std::vector<std::string> cycles;
  for (const auto& entry : graph) {
    const Folder* start = entry.first;
    std::vector<std::string> path;
    std::set<const Folder*> seen;
    std::function<bool(const Folder*)> back = [&](const Folder* f) -> bool {
      if (!seen.insert(f).second) return false;
      for (const auto& [to, where] : graph[f]) {
        path.push_back(where);
        if (to == start || back(to)) return true;
        path.pop_back();
      }
      return false;
    };
    if (back(start)) {
      std::string c = std::string(start->path) + ":";
      for (const auto& w : path) c += "\n      " + w;
      cycles.push_back(c);
    }
  }
  EXPECT_TRUE(cycles.empty()) << "folders of one layer that depend on each other:" << List(cycles);
}

TEST(Layers, NoFolderIncludesAnotherFoldersPrivateFiles) {
  const Scan scan = ScanTree();
  EXPECT_TRUE(scan.problems.empty()) << "private files reached from another folder:" << List(scan.problems);
}

// Through every header it includes, however deep.
TEST(Layers, TheModelIncludesNoWindowHeader) {
  Includes includes;
  const fs::path compat = fs::weakly_canonical(source_dir() / "compat/include/compat");
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(source_dir() / "game/model")) {
    if (!e.is_regular_file() || !Source(e.path())) continue;
    std::set<fs::path> seen;
    std::vector<std::string> chain;
    std::function<void(const fs::path&)> walk = [&](const fs::path& f) {
      if (!seen.insert(f).second) return;
      for (const auto& inc : includes.Of(f)) {
        if (inc.target.empty()) continue;
        chain.push_back(Rel(f) + ":" + std::to_string(inc.line) + ": " + inc.text);
        const bool window = inc.target.parent_path() == compat &&
                            std::find_if(std::begin(kWindowHeaders), std::end(kWindowHeaders), [&](const char* h) {
                              return inc.target.filename() == h;
                            }) != std::end(kWindowHeaders);
        if (window) {
          std::string c;
          for (const auto& w : chain) c += "\n      " + w;
          found.push_back(Rel(e.path()) + ":" + c);
        } else {
          walk(inc.target);
        }
        chain.pop_back();
      }
    };
    walk(fs::weakly_canonical(e.path()));
  }
  EXPECT_TRUE(found.empty()) << "window headers in the model:" << List(found);
}

// The shell's sources stand in rooms (src/<room>/), each with its line in
// the shell's README; no source sits loose in src/.
TEST(Layers, TheShellsSourcesStandInRoomsItsReadmeNames) {
  const fs::path src = source_dir() / "game/shell/src";
  const std::string readme = Read(source_dir() / "game/shell/README.md");
  std::vector<std::string> loose, unnamed;
  std::set<std::string> rooms;
  for (const auto& e : fs::directory_iterator(src)) {
    if (e.is_directory()) rooms.insert(e.path().filename().string());
    else loose.push_back(Rel(e.path()));
  }
  for (const std::string& r : rooms)
    if (readme.find("- `src/" + r + "/`:") == std::string::npos) unnamed.push_back(r);
  EXPECT_TRUE(loose.empty()) << "shell sources outside a room:" << List(loose);
  EXPECT_TRUE(unnamed.empty()) << "rooms without their line in game/shell/README.md:" << List(unnamed);
  EXPECT_GE(rooms.size(), 5u);
}
