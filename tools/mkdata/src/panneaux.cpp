// The panel layout files of the sample disc, compiled from data/panneaux.
#include <cstdio>

#include "mkdata/mkdata.h"
#include "mkdata/panneaux.h"

static mkdata::Step panneaux("30-panneaux", [](const mkdata::Context& ctx) {
  std::vector<mkdata::panneaux::Panneau> liste;
  std::string erreur;
  if (!mkdata::panneaux::ToutCompiler(&liste, &erreur)) {
    std::fprintf(stderr, "mkdata: %s\n", erreur.c_str());
    return false;
  }
  for (const auto& p : liste)
    if (!ctx.write(ctx.disc + "/" + p.fichier, HWIN::Ecrire(p.pages))) return false;
  return true;
});
