// The installer's journal on arbitrary bytes: read, then judged (does it
// name only what an attempt of the installer makes?), then, when every
// path it names lies in this run's scratch folder, recovered there as at
// a start: the attempt's files undone, a commit finished, or the journal
// set aside.  "~" in the input stands for the scratch folder, so that the
// seeds (journals the installer's own writer wrote there) reach the
// roll-back.  Whatever the journal says, the recovery leaves no journal
// to act on again, touches no file that the journal does not name, and
// leaves everything as it was when it sets the journal aside.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <compat/paths.h>
#include <compat/testing.h>

#include "fuzz_commun.h"
#include "setup/setup.h"

namespace {

namespace fs = std::filesystem;
using setup::Journal;

std::string g_bac;  // the scratch folder; the configuration and the data below it

std::string Remplacer(std::string octets, const std::string& de, const std::string& par) {
  for (size_t at = 0; (at = octets.find(de, at)) != std::string::npos; at += par.size()) octets.replace(at, de.size(), par);
  return octets;
}

// A path that the recovery may act on here: inside the scratch folder,
// written plainly (no "." or ".." that could lead elsewhere).
bool DansLeBac(const std::string& p) {
  return p.rfind(g_bac + "/", 0) == 0 && fs::path(p).lexically_normal().string() == p;
}

// The files of the scratch folder with their sizes (the configuration
// apart: the journal and the registry live there).
std::map<std::string, uintmax_t> Fichiers() {
  std::map<std::string, uintmax_t> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(g_bac, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->path().string().rfind(g_bac + "/config", 0) == 0) continue;
    out[it->path().string()] = it->is_regular_file() ? it->file_size() : UINTMAX_MAX;
  }
  return out;
}

// An install folder as an interrupted attempt leaves it: the files it
// copied, one kept aside, the files of another program beside it.
void Preparer() {
  std::error_code ec;
  for (const char* d : {"jeux", "data", "config"}) fs::remove_all(g_bac + "/" + d, ec);
  fs::create_directories(g_bac, ec);
  fs::create_directories(g_bac + "/jeux/kv/Aide", ec);
  fs::create_directories(g_bac + "/jeux/autre", ec);
  fs::create_directories(g_bac + "/config/kalvenor", ec);
  fs::create_directories(g_bac + "/data/applications/Kalvenor", ec);
  for (const char* f : {"jeux/kv/KV.EXE", "jeux/kv/A.DAT", "jeux/kv/.A.DAT.kept", "jeux/kv/Aide/kv00.html",
                        "jeux/autre/GARDE.TXT", "data/applications/Kalvenor/Kalvenor.desktop"})
    fuzz::Ecrire(f, reinterpret_cast<const uint8_t*>(f), std::char_traits<char>::length(f));
}

// Journals that the installer's writer writes for the attempts of an
// installation into ~/jeux/kv, cut after each change, and committed.
void Graines(const fuzz::Graine& graine) {
  Preparer();
  const std::string kv = g_bac + "/jeux/kv", entree = g_bac + "/data/applications/Kalvenor/Kalvenor.desktop";
  const std::vector<Journal::Change> changes = {
      {Journal::Kind::Folder, g_bac + "/jeux", "", false},
      {Journal::Kind::Folder, kv, "", false},
      {Journal::Kind::Folder, kv + "/Aide", "", false},
      {Journal::Kind::File, kv + "/KV.EXE", "", false},
      {Journal::Kind::Aside, kv + "/A.DAT", kv + "/.A.DAT.kept", false},
      {Journal::Kind::File, kv + "/Aide/kv00.html", "", false},
      {Journal::Kind::Key, "Vorn", "", false},
      {Journal::Kind::Key, "Vorn\\Kalvenor", "", false},
      {Journal::Kind::Key, "Vorn\\Kalvenor\\GameDirectory", "", false},
      {Journal::Kind::Value, "Vorn\\Kalvenor\\GameDirectory", "C:\\JEUX\\ANCIEN", true},
      {Journal::Kind::Aside, entree, g_bac + "/data/applications/Kalvenor/.Kalvenor.desktop.kept", false},
      {Journal::Kind::File, entree + ".tmp", "", false},
  };
  auto ecrit = [&](size_t n, const std::string& fin) {
    std::error_code ec;
    fs::remove(Journal::path(), ec);
    {
      Journal j;
      j.begin(kv, "Kalvenor");
      for (size_t i = 0; i < n; ++i)
        if (!j.note(changes[i])) std::abort();
      const std::vector<uint8_t> ecrits = fuzz::Lire(Journal::path());
      const std::string octets = Remplacer(std::string(ecrits.begin(), ecrits.end()), g_bac, "~") + fin;
      graine(std::vector<uint8_t>(octets.begin(), octets.end()));
    }
    fs::remove(Journal::path(), ec);
  };
  for (size_t n = 1; n <= changes.size(); ++n) ecrit(n, "");
  ecrit(changes.size(), "commit\n");
  ecrit(4, "file\t~/jeux/autre/GARDE.TXT\n");  // outside the install folder
  ecrit(4, "folder\t~/jeux/kv/../autre\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("COMPAT_HOST", "headless", 0);
  setenv("COMPAT_MSGBOX", "log", 1);
  g_bac = fuzz::DossierDeTravail();
  setenv("XDG_CONFIG_HOME", (g_bac + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (g_bac + "/data").c_str(), 1);
  fuzz::Graines(Graines);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) return 0;
  const std::string octets = Remplacer(std::string(reinterpret_cast<const char*>(data), size), "~", g_bac);
  Journal lu;
  lu.read(octets);
  for (const Journal::Change& c : lu.changes())
    if (c.path.empty() || (c.kind == Journal::Kind::Aside && c.other.empty())) __builtin_trap();
  const std::string dehors = lu.outside();
  for (const Journal::Change& c : lu.changes()) {
    const bool registre = c.kind == Journal::Kind::Key || c.kind == Journal::Kind::Value;
    if ((!registre && !DansLeBac(c.path)) || (c.kind == Journal::Kind::Aside && !DansLeBac(c.other))) return 0;
  }
  Preparer();
  if (fuzz::Ecrire("config/kalvenor/install-journal.txt", reinterpret_cast<const uint8_t*>(octets.data()), octets.size())
          .empty())
    std::abort();
  const std::map<std::string, uintmax_t> avant = Fichiers();
  // The files the journal names, as the file layer finds them (without
  // regard to case).
  std::set<std::string> nommes;
  for (const Journal::Change& c : lu.changes())
    for (const std::string* p : {&c.path, &c.other})
      if (!p->empty() && (p == &c.path || c.kind == Journal::Kind::Aside))
        if (const auto r = compat::resolve_path(p->c_str())) nommes.insert(r->path);
  Journal().recover({g_bac + "/jeux/kv"}, "Kalvenor");
  compat::testing::clear_message_boxes();
  std::error_code ec;
  if (fs::exists(Journal::path(), ec)) __builtin_trap();  // it would be acted on again
  const std::map<std::string, uintmax_t> apres = Fichiers();
  if (!dehors.empty() && (apres != avant || !fs::exists(Journal::path() + ".set-aside", ec))) __builtin_trap();
  // A file that no change names stays.
  for (const auto& [f, taille] : avant) {
    if (taille != UINTMAX_MAX && !apres.count(f) && !nommes.count(f)) __builtin_trap();
  }
  return 0;
}
