// kvrun: the world model without a window.  Builds the sample world or
// loads a start state / saved game, advances the game's clock (CHorloge)
// by days or years, prints a line a year (date, world population, each
// country's treasury) and can save the result.
//
//   kvrun [--sample | --load FILE] [--disc DIR] [--president N | --governor N] [--coup]
//         [--days N | --years N] [--save FILE] [--check] [--report]
//         [--band MIN:MAX] [--freeze YEARS] [--quiet]
//
// --president N: the player is president of country N (0-4) and idle: the
// election windows are answered with the programme as it stands and a
// lost re-election is ignored (he keeps what he holds); after a game over
// the world goes on without a player: what he held goes back to the world.
// --governor N: the player is the idle governor of the state a new game
// of country N starts in (the start page's choice of that country), and
// votes at each of its elections as the idle president does.
// --save FILE: the game at the end, under a name the game's list of saves
// offers (NAME.sav, NAME of at most 10 characters); any other is refused.
// --coup: the idle president answers a lost re-election with a coup
// ("Tenter un coup d'état"); a failed one takes his country.
// --check stops with exit code 3 at the first non-finite figure or
// negative population, and fails (exit code 3) when the world population
// leaves the band (--band, default 1e9:1e11) or a country's population,
// treasury, debt or fertility keeps one non-zero value for --freeze years
// (default 50), when a state holds more than 15 % of the world's people,
// keeps more than half its labour force unemployed for more than 20 years
// in a row, or has cash, prices and wages all near zero, when a year
// passes without trade between countries, or when a country's debt
// reaches 5 years of its receipts (for a country the player has held,
// that is only reported), or when the world's money (every
// state's cash, its households' money and savings) is no longer what it
// was at the start: money only moves.  Every 10 years and at the end the game
// is saved, loaded back and saved again: a load refused or a second file
// that differs from the first fails the check.
// --report prints, at the end, per country: population, treasury, debt,
// fertility (mean over its states, weighted by their persons), elections
// held, wars fought, households' money and savings, and the world's
// money; then the population and the year's production value of each
// state the player held at the start, each war (its years, attacker and
// target), the coups tried and those that succeeded, and the elections the
// player lost (the date of the eve of each: a save of that day is the eve
// of a lost election).
// A wrong command line ends with exit code 2, a file that cannot be read or
// written with 1.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <compat/cp1252.h>
#include <compat/host_files.h>

#include "kv_version.h"

#include "model/banque.h"
#include "model/compta.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/evenements.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays_etats.h"
#include "model/sauvegarde.h"
#include "platform/files.h"

namespace {

// Console texts leave the program in UTF-8.
std::string U(const char* cp1252) { return compat::cp1252_to_utf8(cp1252); }

// The console as the model's host; an idle player behind the election
// window.
struct HoteConsole : IModelHost {
  int32_t runFlags = 0;
  SFenetreElection fenetre;  // the election window the idle player answers
  bool electionOuverte = false;
  int elections[NB_PAYS] = {};
  bool coup = false;  // a lost re-election is answered with a coup
  std::vector<int> coupsTentes, coupsReussis;  // their years
  std::vector<std::string> veillesPerdues;      // the eve of each election the player lost

  void MessageErreur(const char* titre, const char* texte) override {
    std::fprintf(stderr, "kvrun: %s: %s\n", U(titre).c_str(), U(texte).c_str());
  }
  int32_t GetRunFlags() override { return runFlags; }
  SFenetreElection& FenetreElection() override { return fenetre; }
  void SetRunFlags(int32_t flags) override { runFlags = flags; }
  void CreateElecWin() override {
    electionOuverte = true;
    const int pays = fenetre.NiveauElec == 1 ? fenetre.NumPaysSelect
                                             : GetPaysEtat(static_cast<unsigned char>(fenetre.NumEtatSelect));
    if (pays >= 0 && pays < NB_PAYS) ++elections[pays];
  }
  // The world's dated script (kinds opened, the sea's rise); the year 2500,
  // two ruined states of the player or a crushing tax end the game.
  void RunEventAn() override {
    const int32_t annee = cHorloge.Annee;
    if (EvenementsDatesAn(annee)) return;
    const SFinAnnee f = BilanEtatsJoueur();
    if (annee == ANNEE_FIN || f.ruines >= 2 || f.impots) runFlags |= RF_FIN_PARTIE;
  }
  int RunEventMois() override {
    EvenementJour();
    return 0;
  }
  // The player answers the open election window: the vote on the
  // programme as it stands; a lost re-election is ignored (the idle
  // player keeps what he holds, so that the run goes on) or, with --coup,
  // answered with a coup, as the window's "Tenter un coup d'état" does.
  // `veille`: the date of the day before, kept when the vote is lost.
  void Voter(const std::string& veille) {
    if (!electionOuverte) return;
    electionOuverte = false;
    CEtat* e = ptEtat[0];
    SFenetreElection& f = fenetre;
    if (!e || !f.Election_On) return;
    e->Election();
    if (!f.Election_On) return;
    veillesPerdues.push_back(veille);
    if (coup) {
      const bool pays = f.NiveauElec == 1;
      const int cible = pays ? f.NumPaysSelect : f.NumEtatSelect;
      e->CoupEtatOui();
      coupsTentes.push_back(cHorloge.Annee);
      if (pays ? tPaysJoueur[cible] : tEtatJoueur[cible]) coupsReussis.push_back(cHorloge.Annee);
    } else if (f.NiveauElec == 1) {
      f.NumPaysSelect = f.OldSelection;
    } else {
      f.NumEtatSelect = f.OldSelection;
    }
    f.Election_On = 0;
  }
};

const char kUsage[] =
    "usage: kvrun [--sample | --load FILE] [--disc DIR] [--president N | --governor N] [--coup]\n"
    "             [--days N | --years N] [--save FILE] [--check] [--report]\n"
    "             [--band MIN:MAX] [--freeze YEARS] [--quiet]\n"
    "Runs the world model without a window and prints a line a year.\n"
    "  --sample        the sample world (built in memory, or from --disc)\n"
    "  --load FILE     a start state or saved game (with --disc for a game played on the disc's map)\n"
    "  --disc DIR      the data disc folder\n"
    "  --president N   the player is the idle president of country N (0-4)\n"
    "  --governor N    the player is the idle governor of the state a new game of\n"
    "                  country N (0-4) starts in\n"
    "  --coup          the idle president answers a lost re-election with a coup\n"
    "  --days N        advance N days (at most 1464000, 4000 years);  --years N  advance N years\n"
    "                  (at most 4000)\n"
    "  --save FILE     save the game at the end, as NAME.sav (NAME: at most 10\n"
    "                  characters, as the game's list of saves takes them)\n"
    "  --check         exit with code 3 at the first unsound figure, or when the world\n"
    "                  population leaves the band, a country figure stands still, a\n"
    "                  state holds over 15 % of the people, stays half unemployed for\n"
    "                  20 years or loses its money, a year sees no trade, a country's\n"
    "                  debt reaches 5 years of receipts, the world's money changes,\n"
    "                  or a save does not load back\n"
    "  --report        print each country's figures (with its households' money and\n"
    "                  savings), the world's money, the player's start states, the\n"
    "                  wars, the coups and the eve of each election the player lost\n"
    "                  at the end\n"
    "  --band MIN:MAX  the world population's band (default 1e9:1e11)\n"
    "  --freeze YEARS  years a country figure may keep one value (default 50)\n"
    "  --quiet         print no yearly lines\n";

// A wrong command line: what is wrong, then the usage; exit code 2.
int Usage(const std::string& quoi) {
  std::fprintf(stderr, "kvrun: %s\n", quoi.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// The figures of a country that the long-run check follows.
struct SPays {
  double population = 0, tresor = 0, dette = 0, fecondite = 0;
  double menages = 0, epargne = 0;  // households' money and savings
  double Monnaie() const { return tresor + menages + epargne; }
};
constexpr int NB_FIGURES = 4;
const char* const kFigures[NB_FIGURES] = {"population", "treasury", "debt", "fertility"};
double Figure(const SPays& p, int k) {
  const double v[NB_FIGURES] = {p.population, p.tresor, p.dette, p.fecondite};
  return v[k];
}

SPays Releve(int pays) {
  IPaysEtats& etats = PaysEtats();
  SPays r;
  for (int e = tNumEtat[pays][0]; e <= tNumEtat[pays][1]; ++e) {
    const double n = etats.Personnes(e);
    r.population += n;
    r.fecondite += n * etats.GetFecondite(e);
    if (const CCompta* c = etats.Compta(e)) {
      r.tresor += c->Tresor;
      r.dette += c->Dette;
    }
    if (const CGens* g = ptEtat[e] ? ptEtat[e]->Gens() : nullptr) {
      r.menages += g->Argent;
      r.epargne += g->Epargne;
    }
  }
  r.fecondite = r.population > 0 ? r.fecondite / r.population : 0;
  return r;
}

// The clock's date, dd/mm/yyyy.
std::string Date() {
  char d[40];
  std::snprintf(d, sizeof d, "%02d/%02d/%04d", cHorloge.Jour, cHorloge.Mois + 1, cHorloge.Annee);
  return d;
}

// One line of the year; false when a figure is not sound.
bool Ligne(bool imprimer) {
  IPaysEtats& etats = PaysEtats();
  double monde = 0;
  bool sain = true;
  for (int e = 0; e < NB_ETATS; ++e) {
    double n = etats.Personnes(e);
    if (!std::isfinite(n) || n < 0) {
      std::fprintf(stderr, "kvrun: state %d: population %g\n", e, n);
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
        std::fprintf(stderr, "kvrun: state %d: treasury %g\n", e, t);
        sain = false;
      }
      tresor[p] += t;
    }
  if (imprimer) {
    std::printf("%s  world %.0f", Date().c_str(), monde);
    for (int p = 0; p < NB_PAYS; ++p) std::printf("  country%d %.0f", p, tresor[p]);
    std::printf("\n");
    std::fflush(stdout);
  }
  return sain;
}

// The long-run check: the world population within its band, no figure
// of a country stuck on one non-zero value for too long, wars counted.
struct SSuivi {
  double bandeMin = 1e9, bandeMax = 1e11;
  int gel = 50;
  bool echec = false;
  SPays dernier[NB_PAYS];
  int depuis[NB_PAYS][NB_FIGURES] = {};  // years the figure has not moved
  bool signale[NB_PAYS][NB_FIGURES] = {};
  int guerres[NB_PAYS] = {};
  struct SGuerre {
    int debut, fin, attaquant, cible;  // fin 0: still running
  };
  std::vector<SGuerre> listeGuerres;
  bool guerre = false;
  int attaquant = -1, cible = -1;
  bool premier = true;
  int chomageLong[NB_ETATS] = {};  // years in a row above half unemployed
  bool etatSignale[NB_ETATS][3] = {};  // share, unemployment, money: once each
  bool detteSignalee[NB_PAYS] = {};
  bool tenuParJoueur[NB_PAYS] = {};  // held by the player at some time of the run
  double monnaieDepart = 0;  // the world's money at the start
  std::vector<int> etatsJoueur;  // the states the player held at the start
  bool monnaieSignalee = false;

  void Echec(const char* texte, int etat, double valeur) {
    std::fprintf(stderr, "kvrun: %04d: ", cHorloge.Annee);
    if (etat >= 0) std::fprintf(stderr, "state %d: ", etat);
    std::fprintf(stderr, "%s %g\n", texte, valeur);
    echec = true;
  }

  // The bands of each state, of each country's debt and of the trade.
  void Bandes(double monde) {
    for (int e = 0; e < NB_ETATS; ++e) {
      const CEtat* etat = ptEtat[e];
      const CGens* g = etat ? etat->Gens() : nullptr;
      const CCompta* c = etat ? etat->Compta() : nullptr;
      if (!g || !c) continue;
      const double part = monde > 0 ? g->NbPersTot / monde : 0;
      if (part > 0.15 && !etatSignale[e][0]) {
        Echec("share of the world population:", e, part);
        etatSignale[e][0] = true;
      }
      chomageLong[e] = g->GetFCChomage() > 0.5f ? chomageLong[e] + 1 : 0;
      if (chomageLong[e] > 20 && !etatSignale[e][1]) {
        Echec("years in a row over half unemployed:", e, chomageLong[e]);
        etatSignale[e][1] = true;
      }
      // A monetary death: cash, prices and the wages paid last year all
      // near zero (per person for the money, on the mean for the prices).
      double prix = 0;
      for (float p : c->tPrix) prix += p / NB_PRODUITS;
      const double personnes = std::max(g->NbPersTot, 1.0);
      if (c->Tresor / personnes < 0.01 && prix < 0.01 && g->SalairesAnPasse / personnes < 0.01 &&
          !etatSignale[e][2]) {
        Echec("cash, prices and wages all near zero; cash:", e, c->Tresor);
        etatSignale[e][2] = true;
      }
    }
    for (int p = 0; p < NB_PAYS; ++p) {
      double dette = 0, recettes = 0;
      for (int e = tNumEtat[p][0]; e <= tNumEtat[p][1]; ++e)
        if (const CCompta* c = PaysEtats().Compta(e)) {
          dette += c->Dette;
          recettes += c->Recettes;
        }
      // The player's own country is the player's doing: the computer
      // upgrades its own exploitations each June, never the player's, so
      // an idle president's states fall behind and borrow.  Its debt is
      // shown, and fails nothing.
      if (tPaysJoueur[p]) tenuParJoueur[p] = true;
      if (dette > 5 * recettes && dette > 0 && !detteSignalee[p]) {
        std::fprintf(stderr, "kvrun: %04d: country%d: debt %g, receipts %g%s\n", cHorloge.Annee, p, dette, recettes,
                     tenuParJoueur[p] ? " (the player's country)" : "");
        detteSignalee[p] = true;
        if (!tenuParJoueur[p]) echec = true;
      }
    }
    if (!(cBanque.VolumeEchanges > 0)) Echec("no trade between countries:", -1, cBanque.VolumeEchanges);
  }

  void Annee() {
    double monde = 0, monnaie = 0;
    for (int p = 0; p < NB_PAYS; ++p) {
      const SPays r = Releve(p);
      monde += r.population;
      monnaie += r.Monnaie();
      for (int k = 0; k < NB_FIGURES; ++k) {
        const double v = Figure(r, k);
        if (premier || v != Figure(dernier[p], k) || v == 0) {
          depuis[p][k] = 0;
        } else if (++depuis[p][k] >= gel && !signale[p][k]) {
          std::fprintf(stderr, "kvrun: %04d: country%d: %s fixed at %g for %d years\n", cHorloge.Annee, p, kFigures[k], v,
                       depuis[p][k]);
          signale[p][k] = true;
          echec = true;
        }
      }
      dernier[p] = r;
    }
    if (!(monde >= bandeMin && monde <= bandeMax)) {
      std::fprintf(stderr, "kvrun: %04d: world population %.0f out of [%g, %g]\n", cHorloge.Annee, monde,
                   bandeMin, bandeMax);
      echec = true;
    }
    if (!premier) Bandes(monde);
    // Money moves between cash, households and countries; only the
    // rounding of a share may make or lose any.
    if (premier) monnaieDepart = monnaie;
    else if (!(std::fabs(monnaie - monnaieDepart) <= 1e-6 * monnaieDepart) && !monnaieSignalee) {
      Echec("the world's money changed by", -1, monnaie - monnaieDepart);
      monnaieSignalee = true;
    }
    premier = false;
  }

  // Follows the wars, after each day: a war is listed from the year it is
  // first seen to the year it is seen over.
  void Guerres() {
    const bool enCours = GuerreEnCours != 0;
    const bool nouvelle = enCours && (!guerre || Pays_Attaquant != attaquant || Pays_Cible != cible);
    if (guerre && (!enCours || nouvelle) && !listeGuerres.empty()) listeGuerres.back().fin = cHorloge.Annee;
    if (nouvelle) {
      if (Pays_Attaquant >= 0 && Pays_Attaquant < NB_PAYS) ++guerres[Pays_Attaquant];
      if (Pays_Cible >= 0 && Pays_Cible < NB_PAYS && Pays_Cible != Pays_Attaquant) ++guerres[Pays_Cible];
      listeGuerres.push_back({cHorloge.Annee, 0, Pays_Attaquant, Pays_Cible});
    }
    guerre = enCours;
    attaquant = Pays_Attaquant;
    cible = Pays_Cible;
  }

  void Bilan(const HoteConsole& hote) const {
    double monde = 0, monnaie = 0;
    for (int p = 0; p < NB_PAYS; ++p) {
      const SPays r = Releve(p);
      monde += r.population;
      monnaie += r.Monnaie();
      std::printf("country%d  population %.0f  treasury %.0f  debt %.0f  fertility %.3f  elections %d  wars %d  "
                  "households %.0f  savings %.0f\n",
                  p, r.population, r.tresor, r.dette, r.fecondite, hote.elections[p], guerres[p], r.menages, r.epargne);
    }
    std::printf("world  population %.0f  money %.0f  at the start %.0f\n", monde, monnaie, monnaieDepart);
    for (int e : etatsJoueur)
      if (const CCompta* c = PaysEtats().Compta(e))
        std::printf("player state %d  population %.0f  production %.0f\n", e, PaysEtats().Personnes(e),
                    c->ValeurProduction);
    for (const SGuerre& g : listeGuerres) {
      std::printf("war  %04d-", g.debut);
      if (g.fin) std::printf("%04d", g.fin);
      std::printf("  country%d against country%d\n", g.attaquant, g.cible);
    }
    auto annees = [](const std::vector<int>& v) {
      for (int a : v) std::printf(" %04d", a);
    };
    std::printf("coups tried %zu", hote.coupsTentes.size());
    annees(hote.coupsTentes);
    std::printf("  succeeded %zu", hote.coupsReussis.size());
    annees(hote.coupsReussis);
    std::printf("\nelections lost %zu  eves", hote.veillesPerdues.size());
    for (const std::string& v : hote.veillesPerdues) std::printf(" %s", v.c_str());
    std::printf("\n");
  }
};

std::string LireFichier(const std::string& chemin) {
  return compat::read_host_file(chemin, compat::kLargestFile).bytes;
}

// Saves the game, loads it back and saves it again: false (with a line on
// the error output) when a save fails, the load is refused or the two
// files differ.  The game goes on from the loaded copy.
bool SauverRecharger(const std::string& dossier) {
  const std::string a = dossier + "/a.sav", b = dossier + "/b.sav";
  const std::string a1252 = compat::host_to_cp1252(a), b1252 = compat::host_to_cp1252(b);
  bool bon = SaveGame(a1252.c_str()) && LoadGame(a1252.c_str()) && SaveGame(b1252.c_str());
  if (!bon) {
    std::fprintf(stderr, "kvrun: %04d: the saved game does not load back\n", cHorloge.Annee);
  } else if (LireFichier(a) != LireFichier(b)) {
    std::fprintf(stderr, "kvrun: %04d: the game loaded back differs from the game saved\n", cHorloge.Annee);
    bon = false;
  }
  std::remove(a.c_str());
  std::remove(b.c_str());
  return bon;
}

// The player's countries and states go back to the world, as when he
// loses them in the game.
void RendreAuMonde() {
  for (int p = 0; p < NB_PAYS; ++p)
    if (tPaysJoueur[p]) pMonde->PerdrePays(p);
  for (int e = 0; e < NB_ETATS; ++e)
    if (tEtatJoueur[e]) pMonde->PerdreEtat(e);
}

bool LireBande(const char* texte, double& min, double& max) {
  char* fin = nullptr;
  min = std::strtod(texte, &fin);
  if (!fin || *fin != ':') return false;
  const char* suite = fin + 1;
  max = std::strtod(suite, &fin);
  return fin != suite && *fin == 0 && min >= 0 && max > min;
}

}  // namespace

int main(int argc, char** argv) {
  bool exemple = false, verifier = false, silence = false, bilan = false, coup = false;
  bool a_charger = false, a_sauver = false, a_disque = false;
  std::string charger, sauver, disque;
  long jours = 0, annees = 0, president = -1, gouverneur = -1;  // -1: not given
  SSuivi suivi;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto valeur = [&]() -> const char* {
      if (i + 1 >= argc) std::exit(Usage(a + " needs a value"));
      return argv[++i];
    };
    // A whole number within what the usage says: "--days 1x" and
    // "--president -1" are refused.
    auto nombre = [&](long min, long max, const char* domaine) -> long {
      const char* v = valeur();
      char* fin = nullptr;
      errno = 0;
      const long n = std::strtol(v, &fin, 10);
      if (fin == v || *fin || errno) std::exit(Usage(a + " needs a whole number, not \"" + v + "\""));
      if (n < min || n > max) std::exit(Usage(a + " takes " + domaine + ", not " + v));
      return n;
    };
    constexpr long kToujours = std::numeric_limits<long>::max();
    constexpr long kJoursMax = 4000L * 366;  // as many days as --years takes years
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("kvrun (Kalvenor) %s\n", KV_VERSION);
      return 0;
    }
    if (a == "--sample") exemple = true;
    else if (a == "--load") charger = valeur(), a_charger = true;
    else if (a == "--save") sauver = valeur(), a_sauver = true;
    else if (a == "--disc") disque = valeur(), a_disque = true;
    else if (a == "--days") jours = nombre(0, kJoursMax, "0 to 1464000");
    else if (a == "--years") annees = nombre(0, 4000, "0 to 4000");
    else if (a == "--president") president = nombre(0, NB_PAYS - 1, "a country from 0 to 4");
    else if (a == "--governor") gouverneur = nombre(0, NB_PAYS - 1, "a country from 0 to 4");
    else if (a == "--coup") coup = true;
    else if (a == "--check") verifier = true;
    else if (a == "--report") bilan = true;
    else if (a == "--quiet") silence = true;
    else if (a == "--freeze") suivi.gel = static_cast<int>(std::min<long>(nombre(1, kToujours, "1 or more"), 1 << 20));
    else if (a == "--band") {
      if (!LireBande(valeur(), suivi.bandeMin, suivi.bandeMax))
        return Usage("--band needs MIN:MAX, with 0 <= MIN < MAX");
    } else {
      return Usage("unknown option " + a);
    }
  }
  // What the command line lacks or holds wrong, one thing at a time.
  const char* faute = nullptr;
  if ((a_charger && charger.empty()) || (a_sauver && sauver.empty()) || (a_disque && disque.empty()))
    faute = "--load, --save and --disc need a file or folder";
  else if (exemple == !charger.empty()) faute = "give either --sample or --load FILE";
  else if (president >= 0 && gouverneur >= 0) faute = "give --president or --governor, not both";
  else if (coup && president < 0) faute = "--coup needs --president N";
  if (faute) return Usage(faute);
  // The file layer takes a backslash for a folder separator, as in the
  // game's own names: a name holding one would name another file.
  for (const auto& [option, nom] : {std::pair<const char*, const std::string*>{"--load", &charger},
                                    {"--save", &sauver}, {"--disc", &disque}})
    if (nom->find('\\') != std::string::npos)
      return Usage(std::string(option) + " " + *nom +
                   ": a name with a backslash cannot be given (the game's files take it for a folder separator)");
  // A save the game's list would pass over is refused: the game offers only
  // the names a player can type.
  if (!sauver.empty() && NomOffert(compat::host_to_cp1252(sauver.substr(sauver.rfind('/') + 1))).empty())
    return Usage("--save " + sauver + ": the game offers only saves named NAME.sav, with a NAME of at most " +
                 std::to_string(kMaxNomSauvegarde) + " characters, none of \\ / : * ? \" < > |");
  // The file to save is refused now, not after the run, when it is no file
  // (a device, a FIFO, a folder: the save would replace it); what a save
  // of it left when its program was killed goes, as the game's own saves'.
  if (!sauver.empty()) {
    const int e = compat::host_file_error(sauver, UINT64_MAX);
    if (e && e != ENOENT && e != EACCES) {
      std::fprintf(stderr, "kvrun: %s cannot be written: %s\n", sauver.c_str(), compat::host_file_error_text(e, compat::HostFileAct::Write));
      return 1;
    }
    compat::clear_stale_temporaries(sauver);
  }
  HoteConsole hote;
  hote.coup = coup;
  SetModelHost(&hote);
  // The file layer takes CP1252 names; the arguments are UTF-8.
  const std::string disque1252 = compat::host_to_cp1252(disque), charger1252 = compat::host_to_cp1252(charger),
                    sauver1252 = compat::host_to_cp1252(sauver);
  if (!disque.empty()) std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", disque1252.c_str());

  // A file of the disc that could not be read (a missing or damaged map)
  // stops the run: no other world is played in its place.
  _pLastError = nullptr;
  _pLastFile = nullptr;
  CreerPartieExemple(!disque.empty());
  if (_pLastError) {
    char texte[2048];
    if (_pLastFile) std::snprintf(texte, sizeof texte, _pLastError, _pLastFile);
    else std::snprintf(texte, sizeof texte, "%s", _pLastError);
    std::fprintf(stderr, "kvrun: %s\n", U(texte).c_str());
    DetruireModele();
    return 1;
  }
  if (!exemple && !LoadGame(charger1252.c_str())) {
    std::fprintf(stderr, "kvrun: %s does not load\n", charger.c_str());
    DetruireModele();
    return 1;
  }
  // Without the disc the grid is the sample world's own, built by this
  // program: the land of a game played on the disc's map that lies off it
  // is dropped as the game loads.
  if (!exemple && disque.empty())
    std::fprintf(stderr,
                 "kvrun: without --disc, the game is laid on this program's own sample world map: a game "
                 "played on a disc's map loses there the land that map lacks (give --disc)\n");
  if (president >= 0) {
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "Joueur");
    pMonde->GagnePays(static_cast<int>(president));
  }
  if (gouverneur >= 0) {
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "Joueur");
    for (int choix = 1; choix <= 5; ++choix)
      if (DepartJeu(choix).pays == gouverneur) CommencerCarriere(DepartJeu(choix));
  }
  // A private folder for the check's saves.
  std::string dossierControle;
  if (verifier) {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvrun-XXXXXX";
    if (!mkdtemp(modele.data())) {
      std::perror("kvrun: mkdtemp");
      DetruireModele();
      return 1;
    }
    dossierControle = modele;
  }
  for (int e = 0; e < NB_ETATS; ++e)
    if (tEtatJoueur[e]) suivi.etatsJoueur.push_back(e);
  bool sain = Ligne(!silence);
  suivi.Annee();
  suivi.Guerres();
  auto jour = [&] {
    const std::string veille = Date();
    cHorloge.Run(MINUTES_JOUR);
    hote.Voter(veille);
    suivi.Guerres();
  };
  for (long j = 0; j < jours; ++j) jour();
  int32_t fin = cHorloge.Annee + static_cast<int32_t>(annees);
  bool finPartie = false;
  while (annees && cHorloge.Annee < fin && (sain || !verifier)) {
    int32_t an = cHorloge.Annee;
    while (cHorloge.Annee == an) jour();
    sain = Ligne(!silence) && sain;
    suivi.Annee();
    if (verifier && sain && (cHorloge.Annee % 10 == 0 || cHorloge.Annee == fin))
      sain = SauverRecharger(dossierControle);
    // A game over: the world goes on without a player, what he held going
    // back to the computer.
    if (hote.runFlags & RF_FIN_PARTIE) {
      if (!finPartie) {
        std::printf("%04d  game over\n", cHorloge.Annee);
        RendreAuMonde();
      }
      finPartie = true;
      hote.runFlags = 0;
    }
  }
  if (jours) sain = Ligne(!silence) && sain;
  if (verifier && sain && !annees) sain = SauverRecharger(dossierControle);
  if (!dossierControle.empty()) rmdir(dossierControle.c_str());
  if (bilan) suivi.Bilan(hote);
  int rc = verifier && (!sain || suivi.echec) ? 3 : 0;
  if (!sauver.empty()) {
    if (SaveGame(sauver1252.c_str())) {
      std::printf("kvrun: game saved in %s\n", sauver.c_str());
    } else {
      std::fprintf(stderr, "kvrun: %s could not be written\n", sauver.c_str());
      rc = rc ? rc : 1;
    }
  }
  DetruireModele();
  SetModelHost(nullptr);
  return rc;
}
