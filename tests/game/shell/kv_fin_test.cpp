// The game ends when it is asked to, every time: the real program on SDL's
// drivers without a display (video and sound), on the real clock, started
// and ended 205 times in six states (the start page, the name being typed,
// the music turned off until the sound device closes, a career, a
// conversation, a clip) by each way a player ends it: its own Quitter, the
// window's close, SIGINT, SIGTERM and SIGHUP.  Every run ends with exit
// code 0, leaving no process behind.  An input script takes each run to
// its state, waiting at every step on what the screen shows; the test
// sends a signal once the script has shown the state (a screenshot of it).
// The limits are of the machine's time and generous: a run that has not
// ended a minute after it was asked to never will.  A career is ended by
// each signal on the headless host too, as `COMPAT_HOST=headless ./play.sh`
// runs it.  Most runs are of the cheap states; every state meets every
// ending.  KV_FIN_TOURS=n plays the whole plan n times
// (scripts/fin-de-partie.sh).
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "model/horloge.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "panneaux_ecran.h"
#include "partie_sauvee.h"
#include "role_sauve.h"
#include "shell/cinema.h"
#include "shell/layout.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

// These runs are on the real clock: the limits only catch a run that
// hangs, whatever the machine's load (a start beside a loaded machine took
// over two minutes; a conversation under the sanitizers as long).
constexpr int kEtat = 600000;  // ms to reach a state, start included
constexpr int kFin = 300000;   // ms to end once asked

enum class Etat { Depart, Nom, Silence, Carriere, Conversation, Clip };
enum class Fin { Quitter, Fermer, Sigint, Sigterm, Sighup };

const char* Nom(Etat e) {
  static const char* const n[] = {"depart", "nom", "silence", "carriere", "conversation", "clip"};
  return n[static_cast<int>(e)];
}
const char* Nom(Fin f) {
  static const char* const n[] = {"quitter", "fermer", "SIGINT", "SIGTERM", "SIGHUP"};
  return n[static_cast<int>(f)];
}
int Signal(Fin f) {
  return f == Fin::Sigint ? SIGINT : f == Fin::Sigterm ? SIGTERM : f == Fin::Sighup ? SIGHUP : 0;
}

struct Cas {
  Etat etat;
  Fin fin;
  bool sdl = true;  // else the headless host, on the real clock as a player runs it
};

// Every ending of every state on SDL's drivers (Quitter is not within reach
// while a conversation or a clip holds the screen: a click ends a clip),
// and each signal in a career on the headless host; the runs of each
// state: the cheap ones most often.  Under the sanitizers, where the
// program runs several times slower, each case runs once.
struct Lot {
  Cas cas;
  int fois;
};
std::vector<Lot> LePlan() {
  std::vector<Lot> plan;
  auto fois = [](Etat e) {
    if (kvtest::kSanitizers) return 1;
    switch (e) {
      case Etat::Depart: return 21;
      case Etat::Nom: return 10;
      case Etat::Silence: return 5;
      case Etat::Carriere:
      case Etat::Clip: return 2;
      case Etat::Conversation: return 1;
    }
    return 1;
  };
  for (Etat e : {Etat::Conversation, Etat::Carriere, Etat::Clip, Etat::Silence, Etat::Nom, Etat::Depart})
    for (Fin f : {Fin::Quitter, Fin::Fermer, Fin::Sigint, Fin::Sigterm, Fin::Sighup})
      if (f != Fin::Quitter || (e != Etat::Conversation && e != Etat::Clip))
        plan.push_back({{e, f}, fois(e)});
  for (Fin f : {Fin::Sigint, Fin::Sigterm, Fin::Sighup}) plan.push_back({{Etat::Carriere, f, false}, 1});
  return plan;
}

// The script of a run: each step a click, then a wait until the part of
// the screen it changes has changed (the picture as it was when the click
// came is the reference).  A step comes a short while after the last wait
// was met, or after a pause asked for.
class Parcours {
 public:
  // A click on the record, then the wait on `change` (none when empty: the
  // step that ends the game).
  void Clic(const Panneau& p, int page, const char* action, int argument, KvRect change, int dedans = 12) {
    int x = 0, y = 0;
    ok_ = Point(p, page, action, argument, &x, &y, dedans) && ok_;
    EXPECT_TRUE(ok_) << action << " " << argument;
    Pas("click " + std::to_string(x) + " " + std::to_string(y));
    if (change.w > 0) Changement(change);
  }
  void Changement(KvRect r) {
    Pas("wait-change " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
        std::to_string(r.h));
    pause_ms_ = 0;  // the lines after a wait count from when it is met
  }
  // A line that comes after the pause.
  void Pas(const std::string& commande) { texte_ << pause_ms_ + 100 << " " << commande << "\n"; }
  // The steps until the next wait come `ms` later.
  void Pause(int ms) { pause_ms_ = ms; }
  void Ligne(const std::string& l) { texte_ << l << "\n"; }
  std::string Texte() const { return texte_.str(); }
  bool ok() const { return ok_; }

 private:
  std::ostringstream texte_;
  bool ok_ = true;
  int pause_ms_ = 0;
};

class KvFin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<kvtest::TempDir>("kvfin");
    const std::string disque = Chemin("disc"), install = Chemin("install");
    if (!kvtest::sample_disc(disque, install)) return;
    // The clip of the archive lasts four seconds (the demo's film), time
    // enough to be ended while it plays.
    fs::copy_file(disque + "/Demos/Kalvenor.rvf", disque + "/rvf/EFS01fr.rvf",
                  fs::copy_options::overwrite_existing);
    // A president's game (his advisers' page holds the treaties), and a
    // governor's game whose archive holds that clip: each the only save of
    // its install folder, which the start pages offer.
    for (const char* i : {"install-president", "install-clip"})
      fs::copy(install, Chemin(i), fs::copy_options::recursive);
    if (!SauverRole(President(0), disque, Chemin("install-president"))) return;
    SauverParties(disque, Chemin("install-clip"), {{"CLIP", [] {
                                                      std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
                                                      tEtatJoueur[3] = 1;
                                                      FirstPaysJoueur = 0;
                                                      std::snprintf(PlayerName, sizeof PlayerName, "%s",
                                                                    "JEAN");
                                                      for (int n = 0; n < NB_FLI; ++n)
                                                        if (std::string(TableDesFli[n].Nom) == "EFS01")
                                                          PlayFli(static_cast<short>(n));
                                                    }}});
    prets_ = !::testing::Test::HasFailure();
  }
  static void TearDownTestSuite() { dir_.reset(); }
  void SetUp() override { ASSERT_TRUE(prets_); }

  static std::string Chemin(const std::string& rel) { return *dir_ / rel; }

  // The script of a run: the state, its screenshot, then the ending when
  // the script gives it (Quitter: a second screenshot, `demande`, when the
  // last click is due, the moment the end is asked).
  static std::string Script(Etat etat, Fin fin, const std::string& marque, const std::string& demande) {
    const std::string disque = Chemin("disc");
    const KvLayout l = ComputeLayout(1024, 768);
    const Panneau elec = Charger(disque, "HCElec.bin", 801, 396, l.elec);
    const Panneau info = Charger(disque, "info6.bin", 273, 167, l.info6);
    const Panneau pages = Charger(disque, "transparence1.bin", 479, 393, l.transparance1);
    constexpr int kDepart = 2, kOptions = 37, kTraites = 11, kArchives = 36, kBoutonArchives = 8;
    Parcours p;
    // Each wait of the way fails after two minutes.
    p.Ligne("0 wait-limit 120000");
    // The start page: the first country's tab underlined.
    p.Ligne("0 wait-pixel 100 122 FFCE00");
    auto charger = [&] {
      p.Clic(elec, kDepart, "Passage_X_480", kOptions, l.transparance1);  // "Charger une partie"
      p.Clic(pages, kOptions, "Confirmer", 2, l.transparance1);
      p.Clic(pages, kOptions, "Valider", 0, l.map);
    };
    switch (etat) {
      case Etat::Depart:
        break;
      case Etat::Silence: {
        // The music off on the options page, and a second and a half of
        // silence: the sound device closes after a second of it.
        p.Clic(elec, kDepart, "Passage_X_480", kOptions, l.transparance1);  // "Charger une partie"
        p.Clic(pages, kOptions, "Options", 0, Ecran(pages, 16, 66, 24, 12), 6);
        p.Pause(1500);
        break;
      }
      case Etat::Nom:
      case Etat::Carriere: {
        // The first country's career, as the start page offers it: its
        // name's field takes the caret, then the name.
        KvRect champ;
        EXPECT_TRUE(Aire(elec, kDepart, "BoutonsDepartJeu", 101, &champ));
        p.Clic(elec, kDepart, "BoutonsDepartJeu", 101, champ);
        p.Pas("text Jean");
        p.Changement(champ);
        // Enter ends the entry (its caret goes; the clicks that came
        // meanwhile are dropped): the player does so before he quits.
        if (etat == Etat::Nom && fin != Fin::Quitter) break;
        p.Pas("key Enter");
        p.Changement(champ);
        if (etat == Etat::Nom) break;
        // "Commencer" plays the career's first clip, then the map takes the
        // start page's place, its title first.
        p.Clic(elec, kDepart, "BoutonsDepartJeu", 200, Ecran(elec, 10, 5, 200, 30));
        break;
      }
      case Etat::Conversation:
        charger();
        p.Clic(info, 0, "gotoinfo6", 0, l.transparance1);                  // the treaties
        p.Clic(pages, kTraites, "TraiteProposition", 0, l.transparance1);  // the partner speaks
        break;
      case Etat::Clip:
        charger();
        p.Clic(info, 0, "gotoinfo6", kBoutonArchives, l.transparance1);
        p.Clic(pages, kArchives, "ArchiveLireFli", 0, KvRect{400, 300, 200, 150});  // the film's middle
        break;
    }
    p.Pas("screenshot " + marque);
    if (fin == Fin::Quitter) {
      // The options page: from the start pages by "Charger une partie",
      // in a career by the information panel's button.
      if (etat == Etat::Carriere)
        p.Clic(info, 0, "gotoinfo6", kBoutonOptions, l.transparance1);
      else if (etat != Etat::Silence)
        p.Clic(elec, kDepart, "Passage_X_480", kOptions, l.transparance1);
      p.Clic(pages, kOptions, "Confirmer", 3, l.transparance1);  // "Quitter"
      p.Pas("screenshot " + demande);
      p.Clic(pages, kOptions, "Valider", 0, {});  // "Oui": the game ends
    } else if (fin == Fin::Fermer) {
      p.Pas("close");
    }
    // A run the test left (killed itself) ends ten minutes later.
    p.Ligne("0 wait-limit 600000");
    p.Ligne("0 wait-window (aucune)");
    EXPECT_TRUE(p.ok());
    return p.Texte();
  }

  // One run: its outcome in words ("exit 0" when all went well), and the
  // seconds it took to reach its state and then to end (for the log).
  struct Issue {
    std::string mots;
    double etat_s = 0, fin_s = 0;
  };
  static Issue Run(const Cas& c, int n) {
    using Horloge = std::chrono::steady_clock;
    const auto depuis = [](Horloge::time_point t) {
      return std::chrono::duration<double>(Horloge::now() - t).count();
    };
    const Etat etat = c.etat;
    const Fin fin = c.fin;
    const std::string base = Chemin("run-" + std::to_string(n));
    const std::string marque = base + "-etat.bmp", demande = base + "-fin.bmp", erreurs = base + "-err.txt";
    kvtest::write_file(base + ".txt", Script(etat, fin, marque, demande));
    const std::string install = Chemin(etat == Etat::Conversation ? "install-president"
                                       : etat == Etat::Clip       ? "install-clip"
                                                                  : "install");
    std::vector<std::string> env = {"COMPAT_MSGBOX=log",
                                    "COMPAT_INPUT=" + base + ".txt",
                                    "COMPAT_DRIVE_D=" + Chemin("disc"),
                                    "KV_INSTALL_DIR=" + install,
                                    "COMPAT_CLOCK=real",
                                    "-COMPAT_RUN_MS",
                                    "-DISPLAY",
                                    "-WAYLAND_DISPLAY"};
    if (c.sdl) {
      for (const char* v : {"COMPAT_HOST=sdl2", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"})
        env.push_back(v);
    } else {
      env.push_back("COMPAT_HOST=headless");
    }
    Issue issue;
    const auto debut = Horloge::now();
    kvtest::Child kv({build_dir() + "/game/shell/kv"}, env, install, erreurs);
    if (!kv.started()) return {"not started"};
    // Quitter's clicks on the options page belong to the way there: the
    // end is asked with the last one.
    for (const auto& [fichier, quoi] : {std::pair{marque, "state"}, std::pair{demande, "the options page's question"}}) {
      if (fichier == demande && fin != Fin::Quitter) continue;
      if (kv.wait_file(fichier, kEtat)) continue;
      const auto s = kv.wait_end(0);
      issue.mots = std::string(quoi) + " not reached: " + (s ? kvtest::describe_status(*s) : "still running") +
                   "\n" + kvtest::read_text(erreurs);
      issue.etat_s = depuis(debut);
      return issue;
    }
    issue.etat_s = depuis(debut);
    const auto etat_atteint = Horloge::now();
    if (const int sig = Signal(fin)) kv.signal(sig);
    const auto status = kv.wait_end(kFin);
    issue.fin_s = depuis(etat_atteint);
    if (!status) {
      issue.mots = "still running five minutes after the end was asked, threads: " + kv.threads();
      return issue;
    }
    issue.mots = kvtest::describe_status(*status);
    if (kv.group_left()) issue.mots += ", a process of its group left";
    const std::string err = kvtest::read_text(erreurs);
    if (err.find("[message box]") != std::string::npos || err.find("compat:") != std::string::npos)
      issue.mots += ", said: " + err;
    return issue;
  }

  static inline std::unique_ptr<kvtest::TempDir> dir_;
  static inline bool prets_ = false;
};

TEST_F(KvFin, EveryRunEndsWhenAskedWithCodeZero) {
  const char* t = std::getenv("KV_FIN_TOURS");
  const int tours = std::max(1, t ? std::atoi(t) : 1);
  // The costly states first, so that the pool ends together.
  std::vector<Cas> runs;
  for (int i = 0; i < tours; ++i)
    for (const Lot& l : LePlan())
      for (int n = 0; n < l.fois; ++n) runs.push_back(l.cas);
  if (!kvtest::kSanitizers) {
    EXPECT_GE(runs.size(), 200u);
  }
  // A few runs at a time: most of a run waits on the real clock (its
  // start, a clip), and each has the others' load beside it.
  std::atomic<size_t> next{0};
  std::mutex mu;
  std::vector<std::string> failures;
  auto worker = [&] {
    for (size_t i; (i = next++) < runs.size();) {
      const Cas& c = runs[i];
      const Issue issue = Run(c, static_cast<int>(i));
      const std::string quoi = std::string(Nom(c.etat)) + " " + Nom(c.fin) + (c.sdl ? "" : " headless");
      std::lock_guard l(mu);
      // A line a run, as it ends: a long series shows how it goes.
      std::printf("run %zu, %s: %s (%.1f s to the state, %.1f s to the end)\n", i, quoi.c_str(),
                  issue.mots.c_str(), issue.etat_s, issue.fin_s);
      std::fflush(stdout);
      if (issue.mots != "exit 0") failures.push_back(quoi + ": " + issue.mots);
    }
  };
  std::vector<std::thread> pool;
  for (int n = 0; n < 4; ++n) pool.emplace_back(worker);
  for (std::thread& w : pool) w.join();
  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::printf("%zu runs, %zu failed\n", runs.size(), failures.size());
}

}  // namespace
