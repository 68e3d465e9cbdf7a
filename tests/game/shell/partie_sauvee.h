// A saved game written by the model in the test process, as the game
// would save it: the sample start state, changed by `regler`, saved as
// install/saves/<nom>.sav.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/host.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"

// A player's clicks on the options page (opened by the information panel's
// button kBoutonOptions): the save under a name typed (nullptr: the name,
// then Enter) and the load of the first save of the list; each with the
// time the game takes over it, in ms.
struct Geste {
  const char* action;
  int argument;
  int duree;
};
inline constexpr int kBoutonOptions = 10;
inline constexpr Geste kSauver[] = {{"S_insert", 0, 500}, {nullptr, 0, 0}, {"Valider", 0, 2000}};
inline constexpr Geste kCharger[] = {{"Confirmer", 2, 600}, {"Valider", 0, 3000}};

struct PartieASauver {
  std::string nom;
  std::function<void()> regler;
};

// Several games saved from the sample start state, each changed by its
// own `regler`.
inline void SauverParties(const std::string& disque, const std::string& install,
                          const std::vector<PartieASauver>& parties) {
  char ancien[sizeof _txtExtCD];
  std::memcpy(ancien, _txtExtCD, sizeof ancien);
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disque.c_str());
  IModelHost hote;  // no window: nothing shown
  IModelHost* ancienHote = SetModelHost(&hote);
  CreerPartieExemple(true);
  std::filesystem::create_directories(install + "/saves");
  for (const PartieASauver& p : parties) {
    const bool charge = LoadGame(GetExtNameFile("CINIT.dat"));
    EXPECT_TRUE(charge);
    if (!charge) break;
    p.regler();
    EXPECT_TRUE(SaveGame((install + "/saves/" + p.nom + ".sav").c_str()));
  }
  DetruireModele();
  SetModelHost(ancienHote);
  std::memcpy(_txtExtCD, ancien, sizeof ancien);
}

inline void SauverPartie(const std::string& disque, const std::string& install, const std::string& nom,
                         const std::function<void()>& regler) {
  SauverParties(disque, install, {{nom, regler}});
}
