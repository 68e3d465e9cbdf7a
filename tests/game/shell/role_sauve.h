// Saved games of the roles a career reaches, written by the model without
// a window (kvrun) from the sample world: a president of each country
// after a few idle years, and later stages.  Each goes into the install
// folder's saves as <nom>.sav, the only save there, so that the start
// pages' "Charger une partie" offers it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "session_kv.h"

struct Role {
  const char* nom;        // the save's name, as the options page shows it
  const char* arguments;  // kvrun's, after --sample --disc
};

// The idle president of country `pays` after eight years.
inline Role President(int pays) {
  static const Role roles[] = {{"PRESIDENT0", "--president 0 --years 8"}, {"PRESIDENT1", "--president 1 --years 8"},
                               {"PRESIDENT2", "--president 2 --years 8"}, {"PRESIDENT3", "--president 3 --years 8"},
                               {"PRESIDENT4", "--president 4 --years 8"}};
  return roles[pays];
}

// Writes the role's save into install/saves; false when kvrun fails.
inline bool SauverRole(const Role& r, const std::string& disque, const std::string& install) {
  std::filesystem::create_directories(install + "/saves");
  const std::string sav = install + "/saves/" + r.nom + ".sav";
  Kvrun("--sample --disc '" + disque + "' " + r.arguments + " --quiet --save '" + sav + "'", install + "/" + r.nom + ".txt");
  return kvtest::file_exists(sav);
}
