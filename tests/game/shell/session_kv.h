// The program run as a child process on the sample disc with an input
// script built from the layouts, on the virtual clock: the script's steps,
// the run, and kvrun reading what it saved.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "panneaux_ecran.h"
#include "testutil.h"

// The input script, step by step on the program's clock.
struct Script {
  std::ostringstream texte;
  int t = 4000;  // the start: the frame, the game built
  std::vector<std::string> images;
  std::string dossier;
  void Attendre(int ms) { t += ms; }
  void Clic(int x, int y, int pause = 1000) {
    texte << t << " click " << x << " " << y << "\n";
    Attendre(pause);
  }
  bool Clic(const Panneau& p, int page, const char* action, int argument, int pause = 1000, int dedans = 12) {
    int x = 0, y = 0;
    if (!Point(p, page, action, argument, &x, &y, dedans)) return false;
    Clic(x, y, pause);
    return true;
  }
  // Typed as a player types (the game's entry polls the keys).
  void Taper(const std::string& lettres) {
    texte << t << " text " << lettres << "\n";
    Attendre(50 * static_cast<int>(lettres.size()) + 100);
  }
  void Touche(const char* nom, int pause = 800) {
    texte << t << " key " << nom << "\n";
    Attendre(pause);
  }
  void Bouger(int x, int y, int pause = 100) {
    texte << t << " move " << x << " " << y << "\n";
    Attendre(pause);
  }
  // A screenshot, PNG or BMP (which picture.h reads back).
  void Image(const std::string& nom, const char* format = ".png") {
    images.push_back(dossier + "/" + nom + format);
    texte << t << " screenshot " << images.back() << "\n";
    Attendre(200);
  }
};

// The panels a script clicks in, read from the disc and placed as on a
// 1024 x 768 screen: the election window and start pages, the zoom bar,
// the information panel, the pages over the map and the gauges.
struct PanneauxKv {
  KvLayout l = ComputeLayout(1024, 768);
  Panneau elec, zoom, info, pages, jauges;
  explicit PanneauxKv(const std::string& disque)
      : elec(Charger(disque, "HCElec.bin", 801, 396, l.elec)),
        zoom(Charger(disque, "zoom2.bin", 527, 40, l.zoom2)),
        info(Charger(disque, "info6.bin", 273, 167, l.info6)),
        pages(Charger(disque, "transparence1.bin", 479, 393, l.transparance1)),
        jauges(Charger(disque, "thermometre5.bin", 60, 167, l.thermometre5)) {}
};

// The script's screenshots (BMP) read back, in order.
inline void LireImages(const Script& s, std::vector<kvtest::Picture>* vues) {
  vues->resize(s.images.size());
  for (size_t i = 0; i < s.images.size(); ++i) ASSERT_TRUE(kvtest::read_bmp(s.images[i], &(*vues)[i])) << s.images[i];
}

// kvrun with `arguments` (quoted as they must be); its output, which a
// failure shows.
inline std::string Kvrun(const std::string& arguments, const std::string& sortie) {
  const std::string cmd = "'" + build_dir() + "/tools/kvrun/kvrun' " + arguments + " > '" + sortie + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << kvtest::read_text(sortie);
  return kvtest::read_text(sortie);
}

// A saved game read by the model without a window and saved again as
// `copie`: the report, the date first (dd/mm/yyyy).
inline std::string Relire(const std::string& sauvegarde, const std::string& disque, const std::string& copie) {
  return Kvrun("--load '" + sauvegarde + "' --disc '" + disque + "' --days 0 --save '" + copie + "' --report",
               copie + ".txt");
}

// Closes the program at the end of the script and runs it in the install
// folder, bounded `marge` ms after that; it must end cleanly, without a
// message box.  The times are the program's own on the virtual clock: the
// same script gives the same run at any load and in any build.
inline void Jouer(Script& s, const kvtest::TempDir& dir, const std::string& install, int marge) {
  s.texte << s.t << " close\n";
  kvtest::write_file(dir / "script.txt", s.texte.str());
  const std::string cmd = "cd '" + install + "' && COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_MSGBOX=log COMPAT_RUN_MS=" +
                          std::to_string(s.t + marge) + " COMPAT_INPUT='" + (dir / "script.txt") + "' '" +
                          build_dir() + "/game/shell/kv' 2> '" + (dir / "stderr.txt") + "'";
  const int status = std::system(cmd.c_str());
  const std::string erreurs = kvtest::read_text(dir / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << erreurs;
  EXPECT_EQ(erreurs.find("[message box]"), std::string::npos) << erreurs;
  // Closed, the program ends on its own: the bound is never what ends it.
  EXPECT_EQ(erreurs.find("COMPAT_RUN_MS is over"), std::string::npos) << erreurs;
}
