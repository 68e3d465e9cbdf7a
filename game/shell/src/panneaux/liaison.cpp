// The installed binding callbacks, the text markers and Mille.
#include "shell/liaison.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
ILiaison g_jeu;  // the game's callbacks
ILiaison* g_liaison = &g_jeu;

char g_non_defini[] = "Ref non definie";
char g_redemande[] = "";
}  // namespace

const char* const kTexteNonDefini = g_non_defini;
const char* const kTexteRedemande = g_redemande;

ILiaison& Liaison() { return *g_liaison; }

ILiaison* SetLiaison(ILiaison* liaison) {
  ILiaison* avant = g_liaison;
  g_liaison = liaison ? liaison : &g_jeu;
  return avant == &g_jeu ? nullptr : avant;
}

const char* Mille(double value, int width, int decimals) {
  // Room for the largest double with its separators and 9 decimals, and
  // for the widest padding asked.
  constexpr int kLargeurMax = 64;
  static char texte[512];
  if (!std::isfinite(value)) {
    std::strcpy(texte, "n.d.");
    return texte;
  }
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  if (width < 0) width = 0;
  if (width > kLargeurMax) width = kLargeurMax;

  char chiffres[400];
  auto [fin, err] = std::to_chars(chiffres, chiffres + sizeof chiffres, std::fabs(value),
                                  std::chars_format::fixed, decimals);
  if (err != std::errc()) {
    std::strcpy(texte, "n.d.");
    return texte;
  }
  *fin = 0;
  const char* point = std::strchr(chiffres, '.');
  const size_t n_entier = point ? static_cast<size_t>(point - chiffres) : std::strlen(chiffres);
  // A value that rounds to zero has no sign.
  bool nul = true;
  for (const char* p = chiffres; *p; ++p)
    if (*p >= '1' && *p <= '9') nul = false;
  const bool negatif = value < 0 && !nul;

  // The integer part: sign, digits in groups of three separated by '.'.
  const size_t largeur_entier = n_entier + (n_entier - 1) / 3 + (negatif ? 1 : 0);
  char* o = texte;
  for (size_t i = largeur_entier; i < static_cast<size_t>(width); ++i) *o++ = ' ';
  if (negatif) *o++ = '-';
  for (size_t i = 0; i < n_entier; ++i) {
    if (i > 0 && (n_entier - i) % 3 == 0) *o++ = '.';
    *o++ = chiffres[i];
  }
  if (decimals > 0 && point) {
    *o++ = ',';
    for (const char* p = point + 1; *p; ++p) *o++ = *p;
  }
  *o = 0;
  return texte;
}
