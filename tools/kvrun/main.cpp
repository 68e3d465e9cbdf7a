// kvrun: the world model without a window.  Builds the sample world or
// loads a start state / saved game, advances the game's clock (CHorloge)
// by days or years, prints a line a year (date, world population, each
// country's treasury) and can save the result.
//
//   kvrun [--sample | --load FILE] [--disc DIR] [--days N | --years N]
//         [--save FILE] [--check] [--quiet]
//
// --check stops with exit code 2 at the first non-finite figure or
// negative population.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <compat/cp1252.h>

#include "model/compta.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays_etats.h"
#include "model/sauvegarde.h"
#include "platform/files.h"

namespace {

// Console texts leave the program in UTF-8.
std::string U(const char* cp1252) { return compat::cp1252_to_utf8(cp1252); }

struct HoteConsole : IModelHost {
  void MessageErreur(const char* titre, const char* texte) override {
    std::fprintf(stderr, "kvrun: %s: %s\n", U(titre).c_str(), U(texte).c_str());
  }
};

const char kUsage[] =
    "usage: kvrun [--sample | --load FILE] [--disc DIR] [--days N | --years N]\n"
    "             [--save FILE] [--check] [--quiet]\n"
    "Runs the world model without a window and prints a line a year.\n"
    "  --sample     the sample world (built in memory, or from --disc)\n"
    "  --load FILE  a start state or saved game\n"
    "  --disc DIR   the data disc folder\n"
    "  --days N     advance N days;  --years N  advance N years (at most 4000)\n"
    "  --save FILE  save the game at the end\n"
    "  --check      exit with code 2 at the first unsound figure\n"
    "  --quiet      print no yearly lines\n";

void Usage() { std::fputs(kUsage, stderr); }

// One line of the year; false when a figure is not sound.
bool Ligne(bool imprimer) {
  IPaysEtats& etats = PaysEtats();
  double monde = 0;
  bool sain = true;
  for (int e = 0; e < NB_ETATS; ++e) {
    double n = etats.Personnes(e);
    if (!std::isfinite(n) || n < 0) {
      std::fprintf(stderr, "%s", U("kvrun: état ").c_str());
      std::fprintf(stderr, "%d: population %g\n", e, n);
      sain = false;
    }
    monde += n;
  }
  double tresor[NB_PAYS] = {};
  for (int p = 0; p < NB_PAYS; ++p)
    for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e) {
      const CCompta* c = etats.Compta(e);
      double t = c ? c->Tresor : 0;
      if (!std::isfinite(t)) {
        std::fprintf(stderr, "%s%d: %s %g\n", U("kvrun: état ").c_str(), e, U("trésor").c_str(), t);
        sain = false;
      }
      tresor[p] += t;
    }
  if (imprimer) {
    std::printf("%02d/%02d/%04d  monde %.0f", cHorloge.Jour, cHorloge.Mois + 1, cHorloge.Annee, monde);
    for (int p = 0; p < NB_PAYS; ++p) std::printf("  pays%d %.0f", p, tresor[p]);
    std::printf("\n");
    std::fflush(stdout);
  }
  return sain;
}

}  // namespace

int main(int argc, char** argv) {
  bool exemple = false, verifier = false, silence = false;
  std::string charger, sauver, disque;
  long jours = 0, annees = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto valeur = [&]() -> const char* {
      if (i + 1 >= argc) {
        Usage();
        std::exit(1);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--sample") exemple = true;
    else if (a == "--load") charger = valeur();
    else if (a == "--save") sauver = valeur();
    else if (a == "--disc") disque = valeur();
    else if (a == "--days") jours = std::strtol(valeur(), nullptr, 10);
    else if (a == "--years") annees = std::strtol(valeur(), nullptr, 10);
    else if (a == "--check") verifier = true;
    else if (a == "--quiet") silence = true;
    else {
      Usage();
      return 1;
    }
  }
  if (exemple == !charger.empty() || jours < 0 || annees < 0 || annees > 4000) {
    Usage();
    return 1;
  }
  HoteConsole hote;
  SetModelHost(&hote);
  if (!disque.empty()) std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disque.c_str());

  if (exemple) {
    CreerPartieExemple(!disque.empty());
  } else {
    CreerPartieExemple(!disque.empty());
    if (!LoadGame(charger.c_str())) {
      std::fprintf(stderr, "kvrun: %s ne se charge pas\n", charger.c_str());
      DetruireModele();
      return 1;
    }
  }
  bool sain = Ligne(!silence);
  if (jours) cHorloge.Run(static_cast<int32_t>(jours) * MINUTES_JOUR);
  int32_t fin = cHorloge.Annee + static_cast<int32_t>(annees);
  while (annees && cHorloge.Annee < fin && (sain || !verifier)) {
    int32_t an = cHorloge.Annee;
    while (cHorloge.Annee == an) cHorloge.Run(MINUTES_JOUR);
    sain = Ligne(!silence) && sain;
  }
  if (jours) sain = Ligne(!silence) && sain;
  int rc = verifier && !sain ? 2 : 0;
  if (!sauver.empty()) {
    if (SaveGame(sauver.c_str())) {
      std::printf("%s %s\n", U("kvrun: partie écrite dans").c_str(), sauver.c_str());
    } else {
      std::fprintf(stderr, "kvrun: %s %s\n", sauver.c_str(), U("n'a pas pu être écrit").c_str());
      rc = rc ? rc : 1;
    }
  }
  DetruireModele();
  SetModelHost(nullptr);
  return rc;
}
