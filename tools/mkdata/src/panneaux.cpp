// The panels of the sample disc: their sprite banks (panneaux_art.cpp) and
// their layout files, compiled from data/panneaux.
#include <cstdio>

#include "mkdata/mkdata.h"
#include "mkdata/panneaux.h"
#include "panneaux_art.h"
#include "platform/sprites.h"

// Each bank's sprites are run-encoded with their hot spots, gathered into one bank image and
// written with the panels' palette. The first failed write ends the step with false, and any later
// banks are not written.
static mkdata::Step banques("22-panneaux-banques", [](const mkdata::Context& ctx) {
  const auto palette = art::panneaux::Palette();
  for (const auto& b : art::panneaux::Banques()) {
    std::vector<std::vector<uint8_t>> sprites;
    for (size_t i = 0; i < b.sprites.size(); ++i) {
      const art::Canvas& c = b.sprites[i];
      int hx = 0, hy = 0;
      // A sprite with no entry in `points` keeps the hot spot (0, 0). If several entries name the
      // same sprite, the last one wins. For example, sprite 13 of thermometre5.hif gets (0, 104).
      for (const auto& p : b.points)
        if (p[0] == static_cast<int>(i)) hx = p[1], hy = p[2];
      sprites.push_back(sprites::EncodeRunSprite(c.w, c.h, hx, hy, c.px.data()));
    }
    if (!ctx.write(ctx.disc + "/" + b.file, sprites::BuildBankFile(palette.data(), sprites::BuildBankImage(sprites))))
      return false;
  }
  return true;
});

static mkdata::Step panneaux("30-panneaux", [](const mkdata::Context& ctx) {
  std::vector<mkdata::panneaux::Panneau> liste;
  std::string erreur;
  // All layouts are compiled before anything is written, so a compile error is reported and no
  // layout file is produced.
  if (!mkdata::panneaux::ToutCompiler(&liste, &erreur)) {
    std::fprintf(stderr, "mkdata: %s\n", erreur.c_str());
    return false;
  }
  for (const auto& p : liste)
    if (!ctx.write(ctx.disc + "/" + p.fichier, HWIN::Ecrire(p.pages))) return false;
  return true;
});
