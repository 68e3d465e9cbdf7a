// Saved games of the roles a career reaches, written by the model without
// a window (kvrun) from the sample world, once per build tree (again when
// kvrun or mkdata is rebuilt), and the steps that load one from the start
// pages in a played run (or start a new game there).  Each save goes into the install folder's saves
// as <role>.sav, the only save there, so that "Charger une partie" on the
// start pages offers it.
//   PRESIDENT0-4  the idle president of each country after eight years (2008)
//   GUERRE        president of the first country in 2003, a war against it under way
//   VEILLE        a president on the eve (31 December) of an election he loses
//   DERNIERES     a president in 2496: the world played 490 years without a
//                 player, then six with him
//   SCRUTIN0, SCRUTIN4  the president of country 0 or 4 on 31 December 2009,
//                 the eve of his first election
//   GOUVSCRUT0-4  the governor of country 0-4 on the same eve of his first
//                 state election (SauverGouverneur)
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "model/election.h"
#include "session_kv.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"

inline const std::vector<std::string>& Roles() {
  static const std::vector<std::string> roles = {"PRESIDENT0", "PRESIDENT1", "PRESIDENT2", "PRESIDENT3",
                                                 "PRESIDENT4", "GUERRE",     "VEILLE",     "DERNIERES",
                                                 "SCRUTIN0",   "SCRUTIN4"};
  return roles;
}

inline std::string President(int pays) { return "PRESIDENT" + std::to_string(pays); }

namespace rolesauve {

// Days from 1 January 2000 (the sample world's start) to a date dd/mm/yyyy.
inline long JoursDepuis2000(const std::string& date) {
  int j = 0, m = 0, a = 0;
  if (std::sscanf(date.c_str(), "%d/%d/%d", &j, &m, &a) != 3) return -1;
  auto bissextile = [](int an) { return (an % 4 == 0 && an % 100 != 0) || an % 400 == 0; };
  static const int mois[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long n = 0;
  for (int an = 2000; an < a; ++an) n += bissextile(an) ? 366 : 365;
  for (int k = 0; k < m - 1; ++k) n += mois[k] + (k == 1 && bissextile(a));
  return n + j - 1;
}

// kvrun on the sample world of `disque`; its output.
inline std::string Kvrun(const std::string& disque, const std::string& arguments, const std::string& dossier) {
  return ::Kvrun("--disc '" + disque + "' " + arguments + " --quiet", dossier + "/kvrun.txt");
}

// Writes the role's save as `sav`; false when it cannot be had.
inline bool Ecrire(const std::string& role, const std::string& disque, const std::string& dossier,
                   const std::string& sav) {
  const std::string vers = " --save '" + sav + "'";
  if (role.rfind("PRESIDENT", 0) == 0)
    Kvrun(disque, "--sample --president " + role.substr(9) + " --years 8" + vers, dossier);
  else if (role.rfind("SCRUTIN", 0) == 0)
    Kvrun(disque, "--sample --president " + role.substr(7) + " --days 3652" + vers, dossier);
  else if (role.rfind("GOUVSCRUT", 0) == 0)
    Kvrun(disque, "--sample --governor " + role.substr(9) + " --days 3652" + vers, dossier);
  else if (role == "GUERRE")
    Kvrun(disque, "--sample --president 0 --years 3" + vers, dossier);
  else if (role == "DERNIERES") {
    const std::string monde = dossier + "/monde.sav";
    Kvrun(disque, "--sample --years 490 --save '" + monde + "'", dossier);
    Kvrun(disque, "--load '" + monde + "' --president 0 --years 6" + vers, dossier);
  } else if (role == "VEILLE") {
    // The first president who loses an election, saved on its eve.
    for (int pays = 0; pays < 5; ++pays) {
      const std::string p = std::to_string(pays);
      const std::string rapport = Kvrun(disque, "--sample --president " + p + " --years 20 --report", dossier);
      const size_t v = rapport.find("eves ");
      const long jours = v == std::string::npos ? -1 : JoursDepuis2000(rapport.substr(v + 5, 10));
      if (jours < 0) continue;
      Kvrun(disque, "--sample --president " + p + " --days " + std::to_string(jours) + vers, dossier);
      break;
    }
  }
  return kvtest::file_exists(sav);
}

}  // namespace rolesauve

// Puts the role's save into install/saves; false when kvrun could not
// write it.
inline bool SauverRole(const std::string& role, const std::string& disque, const std::string& install) {
  std::filesystem::create_directories(install + "/saves");
  const bool ok = kvtest::with_shared_folder(
      "roles/" + role, {"tools/kvrun/kvrun", "tools/mkdata/mkdata"},
      [&](const std::string& dossier) { return rolesauve::Ecrire(role, disque, dossier, dossier + "/" + role + ".sav"); },
      [&](const std::string& dossier) {
        std::error_code ec;
        std::filesystem::copy_file(dossier + "/" + role + ".sav", install + "/saves/" + role + ".sav",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
      });
  EXPECT_TRUE(ok) << role;
  return ok;
}

// The governor of country `pays` on the eve of his first state election
// (31 December 2009), as the only save of the install folder: the third
// country's wins it, the first's loses it.
inline bool SauverGouverneur(int pays, const std::string& disque, const std::string& install) {
  return SauverRole("GOUVSCRUT" + std::to_string(pays), disque, install);
}

// The steps of a played run that load the save offered on the start
// pages (the last one written: a role's) with "Charger une partie" and
// "Oui"; the last step waits until the game plays.
inline void ChargerAuDepart(jeurun::Parcours& p) {
  p.pas.push_back({"depart", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "Passage_X_480", 37); }});
  p.pas.push_back({"charger", [] {
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Options");
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Confirmer", 2);
                   }});
  p.pas.push_back({"oui", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Valider", 0); }});
  p.pas.push_back({"chargee",
                   [] {
                     return !dial_ouvert && !Election_On && !DepartJeuEnCours && (RunFlags & RF_MAP);
                   },
                   10});
}

// The same, the run's screenshots going to the folder `nom` of the test's.
inline void ChargerAuDepart(jeurun::Parcours& p, const kvtest::TempDir& dir, const std::string& nom) {
  p.dossier = jeurun::DossierImages(dir) + "/" + nom;
  std::filesystem::create_directories(p.dossier);
  ChargerAuDepart(p);
}

// From the start pages into a new game as governor of the first country;
// the steps' names begin with `nom`.
inline void CommencerAuDepart(jeurun::Parcours& p, const std::string& nom) {
  p.pas.push_back({nom + "depart", [] {
                     EXPECT_EQ(jeurun::Titre(pHCElec), "Une carrière en Ardanie");
                     // The font of the install folder, not of the current one.
                     EXPECT_NE(std::filesystem::current_path(), std::filesystem::path(std::getenv(kInstallEnv)));
                     EXPECT_TRUE(bFontLoaded);
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsDepartJeu", 1);
                   }});
  p.pas.push_back({nom + "commencer", [] {
                     std::strcpy(txtNomJoueur, "JEAN");
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsDepartJeu", 200);
                   }});
}
