// The start state "Cinit.dat": the sample world built with the model's own
// classes, run through the year 1999 and written with SaveGame, so that it
// always matches the code.
// It runs after the world map, so the states sit on the map's land.  While
// a block's class is missing the save fails with that block's message and
// no file is written.
#include <cstdio>
#include <filesystem>
#include <string>

#include <compat/cp1252.h>

#include "mkdata/mkdata.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/map.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "shell/cinema.h"
#include "shell/evenements.h"
#include "world_map.h"

namespace {

struct HoteMkdata : IModelHost {
  void MessageErreur(const char* titre, const char* texte) override {
    std::fprintf(stderr, "mkdata: %s: %s\n", compat::cp1252_to_utf8(titre).c_str(),
                 compat::cp1252_to_utf8(texte).c_str());
  }
};

}  // namespace

static mkdata::Step start_state("60-start-state", [](const mkdata::Context& c) {
  HoteMkdata hote;
  IModelHost* ancien = SetModelHost(&hote);
  char ancienCD[sizeof _txtExtCD];
  std::snprintf(ancienCD, sizeof ancienCD, "%s", _txtExtCD);
  // The model names its files as the program does (CP1252): the disc's
  // host name, taken without loss.
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", compat::host_to_cp1252(c.disc).c_str());
  CreerPartieExemple(true);
  if (pMap) {  // the sample deposits, on the same continents as the map
    const auto nappes = mkdata::monde::Nappes();
    for (size_t i = 0; i < nappes.size() && i < NB_NAPPES; ++i)
      pMap->tNappe[i] = SNappe{nappes[i].type, nappes[i].premiere, nappes[i].derniere, nappes[i].quantite};
  }
  // The world has lived through 1999: the year-end balances the panels show
  // in the first year (budgets, wealth of the countries) are its own.
  cHorloge.LoadLigne("0\t4\t1\t0\t1999\t0");  // Friday 1 January 1999
  while (cHorloge.Annee == 1999) cHorloge.Run(MINUTES_JOUR);
  // A new game: no clip played yet, the story's kinds not yet available,
  // and a clock that has counted no day yet (the date stays 1 January 2000,
  // the accounts keep the year 1999).
  cHorloge.Chrono = cHorloge.ChronoJour = cHorloge.NbJours = 0;
  ViderArchiveFli();
  RetirerTypesDates();
  const std::string chemin = c.disc + "/init.dat";
  const bool ok = SaveGame(compat::host_to_cp1252(chemin).c_str());
  DetruireModele();
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s", ancienCD);
  SetModelHost(ancien);
  if (ok) {
    std::error_code ec;
    c.wrote(chemin, static_cast<size_t>(std::filesystem::file_size(chemin, ec)));
  } else {
    std::fprintf(stderr, "mkdata: cannot write the start state %s\n", chemin.c_str());
  }
  return ok;
});
