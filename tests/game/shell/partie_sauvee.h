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

#include "model/host.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"

inline void SauverPartie(const std::string& disque, const std::string& install, const std::string& nom,
                         const std::function<void()>& regler) {
  char ancien[sizeof _txtExtCD];
  std::memcpy(ancien, _txtExtCD, sizeof ancien);
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disque.c_str());
  IModelHost hote;  // no window: nothing shown
  IModelHost* ancienHote = SetModelHost(&hote);
  CreerPartieExemple(true);
  const bool charge = LoadGame(GetExtNameFile("CINIT.dat"));
  EXPECT_TRUE(charge);
  if (charge) {
    regler();
    std::filesystem::create_directories(install + "/saves");
    EXPECT_TRUE(SaveGame((install + "/saves/" + nom + ".sav").c_str()));
  }
  DetruireModele();
  SetModelHost(ancienHote);
  std::memcpy(_txtExtCD, ancien, sizeof ancien);
}
