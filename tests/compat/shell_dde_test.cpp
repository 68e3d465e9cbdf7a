// Program Manager items become desktop entries whose values stay on their
// own line: names and commands are escaped per the desktop-entry format.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compat/cp1252.h"
#include "compat/paths.h"
#include "progman_client.h"
#include "testutil.h"

namespace {

// The value of a key of the entry, unescaped as a string ("" when absent).
std::string Valeur(const std::string& entree, const std::string& cle) {
  const size_t at = entree.find("\n" + cle + "=");
  if (at == std::string::npos) return "";
  const size_t from = at + cle.size() + 2;
  const std::string brut = entree.substr(from, entree.find('\n', from) - from);
  std::string out;
  for (size_t i = 0; i < brut.size(); ++i) {
    if (brut[i] != '\\' || i + 1 == brut.size()) {
      out += brut[i];
      continue;
    }
    const char c = brut[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

// The arguments of an Exec value as a desktop reads them: double quotes
// group, a backslash inside them takes the next character, "%%" is '%'.
std::vector<std::string> Arguments(const std::string& exec) {
  std::vector<std::string> args;
  std::string cur;
  bool quoted = false, any = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (quoted && c == '\\' && i + 1 < exec.size()) {
      cur += exec[++i];
    } else if (!quoted && c == ' ') {
      if (any) args.push_back(cur);
      cur.clear();
      any = false;
    } else {
      if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') ++i;
      cur += c;
      any = true;
    }
  }
  if (any) args.push_back(cur);
  return args;
}

bool Valide(const std::string& fichier, std::string* sortie) {
  std::string cite;
  for (char c : fichier) cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
  FILE* f = popen(("desktop-file-validate '" + cite + "' 2>&1").c_str(), "r");
  if (!f) return false;
  char buf[2048];
  const size_t n = fread(buf, 1, sizeof buf, f);
  const int status = pclose(f);
  sortie->assign(buf, n);
  return status == 0 && sortie->find("error") == std::string::npos;
}

}  // namespace

TEST(ShellDde, AProgramFolderWithBlanksQuotesAndAccentsStartsFromItsEntry) {
  // The installer names the program unquoted, as the Program Manager takes
  // it; the entry must start exactly that program, in its folder.
  kvtest::TempDir base;
  struct Case {
    std::string folder;  // below the temporary folder
    std::string name;    // the item's name
  } cases[] = {
      {"Mes Jeux/KALVENOR/INSTALL", "Kalvenor"},
      {"Jeux d'Anne", "L'Île de Kalvenor"},
      {"a $HOME `x` (1)", "Kalvenor $deux"},
      {"100% sûr;&|<>~*?#", "100% Kalvenor"},
      {"Été  deux blancs", "Été"},
  };
  ASSERT_TRUE(ExecuterProgman("[CreateGroup(Quotes)]"));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string dir = base / compat::cp1252_to_utf8(c.folder);
    std::filesystem::create_directories(dir);
    kvtest::write_file(dir + "/kv", "#!/bin/sh\n");
    kvtest::write_file(dir + "/kv.png", "png");
    ::chmod((dir + "/kv").c_str(), 0755);
    const std::string item = "Item" + std::to_string(++n);
    ASSERT_TRUE(ExecuterProgman("[AddItem(" + compat::utf8_to_cp1252(dir + "/kv") + " -x," + item + ")]"));
    const std::string fichier = compat::desktop_entry_path("Quotes", item);
    const std::string entree = kvtest::read_text(fichier);
    std::string sortie;
    EXPECT_TRUE(Valide(fichier, &sortie)) << sortie << entree;
    EXPECT_EQ(Arguments(Valeur(entree, "Exec")), (std::vector<std::string>{dir + "/kv", "-x"})) << entree;
    EXPECT_EQ(Valeur(entree, "Path"), dir) << entree;
    EXPECT_EQ(Valeur(entree, "Icon"), dir + "/kv.png") << entree;
    // The item's name, as its own entry.
    ASSERT_TRUE(ExecuterProgman("[AddItem(" + compat::utf8_to_cp1252(dir + "/kv") + "," + c.name + ")]"));
    const std::string nomme = compat::desktop_entry_path("Quotes", c.name);
    EXPECT_TRUE(Valide(nomme, &sortie)) << sortie << kvtest::read_text(nomme);
    EXPECT_EQ(Valeur(kvtest::read_text(nomme), "Name"), compat::cp1252_to_utf8(c.name));
  }
}

TEST(ShellDde, AFreshAccountGetsTheMissingFoldersAndAnUnwritableOneFails) {
  kvtest::TempDir base;
  const std::string old = compat::data_home();
  setenv("XDG_DATA_HOME", (base / "nouveau/.local/share").c_str(), 1);
  EXPECT_TRUE(ExecuterProgman("[CreateGroup(Jeux)]"));
  EXPECT_TRUE(ExecuterProgman("[AddItem(/bin/true,Vrai)]"));
  EXPECT_TRUE(kvtest::file_exists(base / "nouveau/.local/share/applications/Jeux/Vrai.desktop"));
  // A file where the folder should be: the entry cannot be written.
  kvtest::write_file(base / "fichier", "x");
  setenv("XDG_DATA_HOME", (base / "fichier/share").c_str(), 1);
  EXPECT_FALSE(ExecuterProgman("[CreateGroup(Jeux)]"));
  EXPECT_FALSE(ExecuterProgman("[AddItem(/bin/true,Vrai)]"));
  setenv("XDG_DATA_HOME", old.c_str(), 1);
}

TEST(ShellDde, DesktopEntryValuesAreEscaped) {
  const std::string dossier = compat::data_home() + "/applications/Jeux";
  ASSERT_TRUE(ExecuterProgman("[CreateGroup(Jeux)]"));
  ASSERT_TRUE(ExecuterProgman("[AddItem(\"/opt/kv/kv 100% sur\",\"Kalvenor\nExec=/bin/evil\")]"));
  // The group holds this one entry, whatever its file name.
  const std::string cmd = "cat '" + dossier + "'/*.desktop";
  FILE* f = popen(cmd.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[1024];
  const size_t n = fread(buf, 1, sizeof buf, f);
  pclose(f);
  const std::string entree(buf, n);
  EXPECT_NE(entree.find("Name=Kalvenor\\nExec=/bin/evil\n"), std::string::npos) << entree;
  EXPECT_EQ(entree.find("\nExec=/bin/evil"), std::string::npos) << entree;
  EXPECT_NE(entree.find("Exec=/opt/kv/kv 100%% sur\n"), std::string::npos) << entree;
  // A command with a line end cannot be written as an Exec line.
  EXPECT_FALSE(ExecuterProgman("[AddItem(\"/opt/kv/kv\n--x\",Autre)]"));
}

TEST(ShellDde, TheEntrysIconIsTheProgramsOwnOrTheOneNamed) {
  kvtest::TempDir dir;
  for (const char* f : {"kv", "autre", "kv.png", "globe.png"}) kvtest::write_file(dir / f, "x");
  ::chmod((dir / "kv").c_str(), 0755);
  ::chmod((dir / "autre").c_str(), 0755);
  struct Case {
    std::string command;  // AddItem's arguments
    std::string icon;     // the Icon line's value, "" for none
  } cases[] = {
      {"\"" + dir / "kv" + "\",Kv1", dir / "kv.png"},                      // the PNG beside the program
      {"\"" + dir / "autre" + "\",Kv2", ""},                               // no picture beside it
      {"\"" + dir / "autre" + "\",Kv3,\"" + dir / "globe.png" + "\"", dir / "globe.png"},  // the one named
      {"\"" + dir / "kv" + "\",Kv4,\"" + dir / "absente.png" + "\"", ""},  // a named file that is not there
      {"\"" + dir / "plus-tard/jeu" + "\",Kv5", dir / "plus-tard/jeu.png"},  // a program not copied yet
  };
  ASSERT_TRUE(ExecuterProgman("[CreateGroup(Icones)]"));
  for (const Case& c : cases) {
    ASSERT_TRUE(ExecuterProgman("[AddItem(" + c.command + ")]")) << c.command;
    const std::string item = c.command.substr(c.command.find(",Kv") + 1, 3);
    const std::string entree =
        kvtest::read_text(compat::data_home() + "/applications/Icones/" + item + ".desktop");
    const size_t at = entree.find("\nIcon=");
    if (c.icon.empty()) {
      EXPECT_EQ(at, std::string::npos) << entree;
    } else {
      EXPECT_NE(entree.find("\nIcon=" + c.icon + "\n"), std::string::npos) << entree;
    }
  }
}
