// Program Manager items become desktop entries whose values stay on their
// own line: names and commands are escaped per the desktop-entry format.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "compat/ddeml.h"
#include "compat/paths.h"
#include "testutil.h"

namespace {

bool Executer(const std::string& commande) {
  DWORD instance = 0;
  if (DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return false;
  HSZ service = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
  HCONV conv = DdeConnect(instance, service, service, nullptr);
  DWORD resultat = 0;
  std::string texte = commande;
  DdeClientTransaction(reinterpret_cast<LPBYTE>(texte.data()), static_cast<DWORD>(texte.size() + 1), conv, nullptr, 0,
                       XTYP_EXECUTE, 1000, &resultat);
  DdeDisconnect(conv);
  DdeFreeStringHandle(instance, service);
  DdeUninitialize(instance);
  return resultat != 0;
}

}  // namespace

TEST(ShellDde, DesktopEntryValuesAreEscaped) {
  const std::string dossier = compat::data_home() + "/applications/Jeux";
  ASSERT_TRUE(Executer("[CreateGroup(Jeux)]"));
  ASSERT_TRUE(Executer("[AddItem(\"/opt/kv/kv 100% sur\",\"Kalvenor\nExec=/bin/evil\")]"));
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
  EXPECT_FALSE(Executer("[AddItem(\"/opt/kv/kv\n--x\",Autre)]"));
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
  ASSERT_TRUE(Executer("[CreateGroup(Icones)]"));
  for (const Case& c : cases) {
    ASSERT_TRUE(Executer("[AddItem(" + c.command + ")]")) << c.command;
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
