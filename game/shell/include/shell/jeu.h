// Building and freeing the game: the dialogue driver, the drawing surfaces
// with their sprite banks, the panel layouts and controls, the world map,
// every model object and the start state "Cinit.dat".
#pragma once

#include <cstdint>
#include <span>

#include "shell/layout.h"

// The panels InitGame builds, each on its drawing surface: the panel of the
// layout files, the surface's rectangle in the layout and its depth, the
// panel's design size, the sprite banks the surface loads (in this order,
// each into its slot) and the bank a page of the panel selects (its first
// page's at the start).
struct SBanquePanneau {
  const char* fichier;
  int32_t slot;
};
struct SPanneauJeu {
  const char* nom;
  KvRect KvLayout::*zone;
  uint16_t bits;
  int32_t largeurDessin, hauteurDessin;
  std::span<const SBanquePanneau> banques;
  int32_t (*banquePage)(int page);
};
std::span<const SPanneauJeu> PanneauxJeu();

// 1 when everything is built; 0 with the last error stored, what was built
// left in place for FreeGame.
int InitGame();
// Deletes what exists, in the fixed order, each object once; pointers are
// nulled, so a partial build, a second call or a new InitGame are safe.
void FreeGame();

// Tests: makes the n-th step of InitGame that can fail fail as its real
// failure would (0: none); InitGameEtapes gives the number of such steps
// the last InitGame went through.
void InitGamePanne(int n);
int InitGameEtapes();
